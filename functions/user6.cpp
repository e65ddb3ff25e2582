// User6: packs a text variable into a run of array elements, two code units
// per element (first + 256 * second, unmasked, so a unit above 255 carries
// into the higher bits), and returns the number of elements written. The run
// ends with the text or at the array's highest index, whichever comes first.
#include <string>

#include "element_addressing.h"
#include "host_operations.h"
#include "user_functions.h"

namespace {

// 1024 units of text and the NUL: at most 512 elements per call.
constexpr int32_t TEXT_BUFFER_CHARS = 1025;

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
  char16_t text[TEXT_BUFFER_CHARS] = {};
  QVReadString(&source, text, TEXT_BUFFER_CHARS);
  text[TEXT_BUFFER_CHARS - 1] = 0;
  const auto length = static_cast<int32_t>(std::char_traits<char16_t>::length(text));

  // One element per pair; the unit behind an odd text's last character is its
  // NUL, which packs as a second character of 0.
  const int32_t count = AddressableCount(start, (length + 1) / 2);
  const VarDef& definition = *def;
  int32_t k = 0;
  for (; k < count && start + k <= ArrayHighestIndex(definition); ++k) {
    SetElementIndex(array, start + k);
    const int32_t first = text[2 * k];
    const int32_t second = text[2 * k + 1];
    QVWriteInt2(&array, first + 256 * second, -1, -1, -1, 0);
  }
  result->integer = k;
}
