// User5: reads a run of array elements and returns their characters as text,
// two per element: bits 0-7, then bits 8-15, each as the code unit of that
// value. A zero byte ends the text as the host reads it, but the run goes on:
// every element is still read and its two units written.
#include "element_addressing.h"
#include "host_operations.h"
#include "user_functions.h"
#include "zeltext_limits.h"

void User5(HostValue* result, int32_t argc, HostValue** argv) {
  result->type = TYPE_STRING;
  result->text[0] = 0;
  if (argc < 2 || argv[0]->type != TYPE_STRING || argv[1]->type != TYPE_INTEGER) return;

  VarRef array;
  VarDef* def = nullptr;
  if (!DBGetVar(&array, argv[0]->text)) return;
  if (!QVFindVar(&array, &def, 0, 1)) return;
  const int32_t start = ResolveArrayStart(array);

  int32_t count = argv[1]->integer;
  if (count > MAX_ELEMENTS) count = MAX_ELEMENTS;
  count = AddressableCount(start, count);

  // The index word itself counts the run, and the text is walked with a
  // pointer. The highest index is read afresh before every element: the host
  // may change the definition while the run reads.
  const VarDef& definition = *def;
  char16_t* text = result->text;
  char16_t* const end = text + 2 * count;
  int32_t word = IndexWordOf(start);
  for (; text != end && WordWithinArray(word, definition); --word) {
    SetIndexWord(array, word);
    const int32_t value = QVReadInt(&array);
    *text++ = static_cast<char16_t>(value & 0xFF);
    *text++ = static_cast<char16_t>((value >> 8) & 0xFF);
  }
  *text = 0;
}
