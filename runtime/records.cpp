// Argument and result records as the host builds them.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "quorvex_api.h"

namespace {

// The host's own word in the records it makes; a plug-in never touches it.
constexpr int32_t HOST_WORD = 0x51564857;

void Blank(HostValue* value, int32_t type) {
  std::memset(value, 0, sizeof *value);
  value->type = type;
  value->host = HOST_WORD;
}

bool AllFill(const uint8_t* bytes, size_t count) {
  return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == QVX_FILL; });
}

}  // namespace

extern "C" {

QUORVEX_API void QvxMakeInt(HostValue* value, int32_t integer) {
  if (value == nullptr) return;
  Blank(value, TYPE_INTEGER);
  value->integer = integer;
}

QUORVEX_API void QvxMakeText(HostValue* value, const char16_t* text) {
  if (value == nullptr) return;
  Blank(value, TYPE_STRING);
  for (int32_t i = 0; text != nullptr && i < HOST_TEXT_UNITS - 1 && text[i] != u'\0'; ++i) {
    value->text[i] = text[i];
  }
}

QUORVEX_API void QvxPrepareResult(QvxGuardedResult* result) {
  if (result != nullptr) std::memset(result, QVX_FILL, sizeof *result);
}

// The host word, the padding behind the text room and the guard: everything a
// user function must leave alone.
QUORVEX_API int32_t QvxResultGuardIntact(const QvxGuardedResult* result) {
  if (result == nullptr) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(result);
  constexpr size_t TEXT_END = offsetof(HostValue, text) + sizeof(HostValue::text);
  return AllFill(bytes + offsetof(HostValue, host), sizeof(int32_t)) &&
         AllFill(bytes + TEXT_END, sizeof(QvxGuardedResult) - TEXT_END);
}

}  // extern "C"
