// Argument and result records, the result's guard, and the fixture's calls.
#include <cstddef>
#include <cstring>

#include "host_fixture.h"

namespace {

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
  std::memcpy(units, reinterpret_cast<const uint8_t*>(&value) + 8, sizeof units);
  EXPECT_EQ(std::u16string_view(units, 3), std::u16string_view(u"Ab\0", 3));
}

TEST(RuntimeRecords, TextIsTruncatedToTheRoom) {
  HostValue value;
  std::u16string text(3000, u'x');
  QvxMakeText(&value, text.c_str());
  EXPECT_EQ(std::u16string_view(value.text), text.substr(0, HOST_TEXT_UNITS - 1));
  QvxMakeText(&value, nullptr);
  EXPECT_EQ(value.text[0], u'\0');
}

TEST(RuntimeRecords, GuardNoticesWritesOutsideTheTextRoom) {
  QvxGuardedResult result;
  QvxPrepareResult(&result);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&result);
  for (size_t i = 0; i < sizeof result; ++i) ASSERT_EQ(bytes[i], QVX_FILL) << "byte " << i;
  result.value.type = TYPE_STRING;
  result.value.text[0] = u'a';
  result.value.text[HOST_TEXT_UNITS - 1] = u'\0';
  EXPECT_NE(QvxResultGuardIntact(&result), 0) << "type and text room are the plug-in's";

  const size_t text_end = offsetof(HostValue, text) + sizeof(HostValue::text);
  for (size_t at : {offsetof(HostValue, host), offsetof(HostValue, host) + 3, text_end,
                    sizeof(HostValue), sizeof(QvxGuardedResult) - 1}) {
    SCOPED_TRACE(at);
    QvxPrepareResult(&result);
    reinterpret_cast<uint8_t*>(&result)[at] = 0;
    EXPECT_EQ(QvxResultGuardIntact(&result), 0);
  }
}

// A user function that shows the fixture what it was given.
struct Seen {
  int32_t argc = 0;
  bool extra_is_null = false;
  int32_t first_type = 0;
};
Seen g_seen;

void Probe(HostValue* result, int32_t argc, HostValue** argv) {
  g_seen = {argc, argc > 2 && argv[2] == nullptr, argv[0]->type};
  result->type = TYPE_STRING;
  result->text[0] = u'o';
  result->text[1] = u'k';
  result->text[2] = u'\0';
  VarRef ref;
  DBGetVar(&ref, argv[0]->text);
}

using FixtureCall = HostTest;

TEST_F(FixtureCall, PassesArgumentsAndShowsResultAndOperations) {
  DefineArray(u"A", 3);
  VarRef before{};
  DBGetVar(&before, u"A");  // not part of the call
  const HostValue& result = Call(Probe, {Arg::Text(u"A[2]"), Arg::Int(3)}, 4);
  EXPECT_EQ(g_seen.argc, 4);
  EXPECT_TRUE(g_seen.extra_is_null);
  EXPECT_EQ(g_seen.first_type, TYPE_STRING);
  EXPECT_EQ(&result, &Result());
  EXPECT_EQ(ResultText(), u"ok");
  EXPECT_EQ(ResultUnits(3), std::u16string_view(u"ok\0", 3));
  ExpectUntouchedFrom(3);
  ExpectOps({Op::GetVar(u"A[2]")});
}

TEST_F(FixtureCall, TypedArgumentsCarryAnyTypeCode) {
  Call(Probe, {Arg::Typed(7), Arg::Int(1)});
  EXPECT_EQ(g_seen.first_type, 7);
  EXPECT_EQ(g_seen.argc, 2);
  ExpectOps({Op::GetVarFails(u"")});
}

}  // namespace
