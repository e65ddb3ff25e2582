// Sets up the benchmark's variables in the stand-in host and builds the call
// records that name them.
#include "bench_fixture.h"

#include <string>

#include "quorvex_test_api.h"

namespace bench {
namespace {

char16_t TextUnit(int32_t i) {
  return static_cast<char16_t>(u'a' + i % 26);
}

// Two nonzero bytes, so User5's text runs the whole length of the run.
int32_t ElementValue(int32_t k) {
  return (u'A' + k % 26) | ((u'a' + (k + 7) % 26) << 8);
}

}  // namespace

void SetUpHost(int32_t text_units) {
  QvxReset();
  QvxLogEnable(0);
  QvxDefineArray(PACKED_ARRAY, ARRAY_HIGHEST, 1);
  for (int32_t k = 0; k <= ARRAY_HIGHEST; ++k) QvxSetElement(PACKED_ARRAY, k, ElementValue(k));
  std::u16string text;
  for (int32_t i = 0; i < text_units; ++i) text += TextUnit(i);
  QvxDefineText(SOURCE_TEXT, text.c_str());
  QvxDefineArray(TARGET_ARRAY, ARRAY_HIGHEST, 1);
}

std::vector<int32_t> PackedValues(int32_t units) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < units; i += 2) {
    const int32_t second = i + 1 < units ? TextUnit(i + 1) : 0;
    values.push_back(TextUnit(i) + 256 * second);
  }
  return values;
}

void PrepareUser5(UserCall& call, int32_t count) {
  QvxMakeText(&call.args[0], PACKED_ARRAY);
  QvxMakeInt(&call.args[1], count);
  call.argv[0] = &call.args[0];
  call.argv[1] = &call.args[1];
}

void PrepareUser6(UserCall& call) {
  QvxMakeText(&call.args[0], SOURCE_TEXT);
  QvxMakeText(&call.args[1], TARGET_ARRAY);
  call.argv[0] = &call.args[0];
  call.argv[1] = &call.args[1];
}

int32_t ResultLength(const UserCall& call) {
  return static_cast<int32_t>(std::char_traits<char16_t>::length(call.result.text));
}

}  // namespace bench
