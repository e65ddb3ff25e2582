// Argument and result records, and the result's guard.
#include <cstddef>
#include <cstring>

#include "host_fixture.h"

namespace {

// Reads a word by its byte offset, without the struct's field names, so that the tests check the
// layout itself. The memcpy avoids any demand on alignment or type.
int32_t WordAt(const void* record, size_t offset) {
  int32_t word;
  std::memcpy(&word, static_cast<const uint8_t*>(record) + offset, sizeof word);
  return word;
}

TEST(RuntimeRecords, IntegerAndTextRecordsAreLaidOutAsTheHostLaysThem) {
  HostValue value;
  QvxMakeInt(&value, -5);
  EXPECT_EQ(WordAt(&value, 0), TYPE_INTEGER);
  EXPECT_EQ(WordAt(&value, 8), -5);

  QvxMakeText(&value, u"Ab");
  EXPECT_EQ(WordAt(&value, 0), TYPE_STRING);
  char16_t units[3];
  // The text starts at offset 8, the same place as an integer's value; which of the two is there
  // depends on the type word at 0.
  std::memcpy(units, reinterpret_cast<const uint8_t*>(&value) + 8, sizeof units);
  // The length 3 is given so that the closing NUL is compared as well.
  EXPECT_EQ(std::u16string_view(units, 3), std::u16string_view(u"Ab\0", 3));
}

TEST(RuntimeRecords, TextIsTruncatedToTheRoom) {
  HostValue value;
  std::u16string text(3000, u'x');
  QvxMakeText(&value, text.c_str());
  // The view finds its own end, so this checks both the cut and that the last unit of the room is
  // a NUL.
  EXPECT_EQ(std::u16string_view(value.text), text.substr(0, HOST_TEXT_UNITS - 1));
  QvxMakeText(&value, nullptr);
  EXPECT_EQ(value.text[0], u'\0');
}

TEST(RuntimeRecords, GuardNoticesWritesOutsideTheTextRoom) {
  QvxGuardedResult result;
  QvxPrepareResult(&result);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&result);
  // Stops at the first wrong byte, as the guard check depends on the entire record having been
  // filled beforehand.
  for (size_t i = 0; i < sizeof result; ++i) ASSERT_EQ(bytes[i], QVX_FILL) << "byte " << i;
  result.value.type = TYPE_STRING;
  result.value.text[0] = u'a';
  // The last unit of the room is still allowed; text_end below is the first byte that is not.
  result.value.text[HOST_TEXT_UNITS - 1] = u'\0';
  EXPECT_NE(QvxResultGuardIntact(&result), 0) << "type and text room are the plug-in's";

  const size_t text_end = offsetof(HostValue, text) + sizeof(HostValue::text);
  // Probes the edges of what is off limits: two of the host's bytes, the first byte behind the
  // text, the first behind the value and the very last of the guarded record.
  for (size_t at : {offsetof(HostValue, host), offsetof(HostValue, host) + 3, text_end,
                    sizeof(HostValue), sizeof(QvxGuardedResult) - 1}) {
    SCOPED_TRACE(at);
    // Filled afresh for each offset, so that damage from the previous round cannot trigger the
    // guard.
    QvxPrepareResult(&result);
    reinterpret_cast<uint8_t*>(&result)[at] = 0;
    EXPECT_EQ(QvxResultGuardIntact(&result), 0);
  }
}

}  // namespace
