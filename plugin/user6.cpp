// User6: packs a text variable into a run of array elements, two code units
// per element (first + 256 * second, unmasked, so a unit above 255 carries
// into the higher bits), and returns the number of elements written. The run
// ends with the text or at the array's highest index, whichever comes first.
#include "element_addressing.h"
#include "host_operations.h"
#include "user_functions.h"
#include "zeltext_limits.h"

namespace {

// The units taken and the NUL.
constexpr int32_t TEXT_BUFFER_CHARS = MAX_SOURCE_UNITS + 1;
constexpr int32_t MAX_PAIRS = MAX_SOURCE_UNITS / 2;

// The packing rule: nothing is masked.
inline int32_t PackedElement(char16_t first, char16_t second) {
  return first + 256 * second;
}

}  // namespace

void User6(HostValue* result, int32_t argc, HostValue** argv) {
  result->type = TYPE_INTEGER;
  result->integer = 0;
  if (argc < 2 || argv[0]->type != TYPE_STRING || argv[1]->type != TYPE_STRING) return;

  VarRef source;
  VarRef array;
  VarDef* def = nullptr;
  if (!DBGetVar(&source, argv[0]->text)) return;
  if (!DBGetVar(&array, argv[1]->text)) return;
  if (!QVFindVar(&array, &def, 0, 1)) return;
  const int32_t start = ResolveArrayStart(array);

  // Cleared before and terminated after: a host that writes nothing gives the
  // empty text, and one that fills every unit without a NUL its first 1024.
  // Then cut where the run must end at the latest, so that the loop needs no
  // count of its own: it ends at the first NUL it meets.
  char16_t text[TEXT_BUFFER_CHARS] = {};
  QVReadString(&source, text, TEXT_BUFFER_CHARS);
  text[TEXT_BUFFER_CHARS - 1] = 0;
  text[2 * AddressableCount(start, MAX_PAIRS)] = 0;

  // The index word itself counts the run, as in User5, and the highest index
  // is read afresh before every element for the same reason: the host may
  // change the definition while the run writes.
  const VarDef& definition = *def;
  const int32_t first_word = IndexWordOf(start);
  int32_t word = first_word;
  for (const char16_t* pair = text; pair[0] != 0 && WordWithinArray(word, definition); pair += 2) {
    SetIndexWord(array, word);
    QVWriteInt2(&array, PackedElement(pair[0], pair[1]), -1, -1, -1, 0);
    --word;
    // An odd text's NUL packed as the second unit; what lies behind it is not
    // the text's.
    if (pair[1] == 0) break;
  }
  result->integer = first_word - word;
}
