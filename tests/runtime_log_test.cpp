// The call log: what it records, in which order, and when it records nothing.
#include <cstring>
#include <vector>

#include "host_fixture.h"

namespace {

using RuntimeLog = HostTest;

// Plays a plug-in's usual sequence of lookup, definition, index read, text read, write and read
// back, and then compares the whole log. ExpectOps sees a missing, extra or misplaced entry as
// well as a wrong argument.
TEST_F(RuntimeLog, RecordsEveryOperationInOrderWithItsArguments) {
  DefineArray(u"A", 9);
  DefineText(u"T", u"hi");
  DefineInt(u"I", 6);
  VarRef array{};
  VarRef text{};
  VarDef* def = nullptr;
  QvxLogClear();
  DBGetVar(&array, u"A[I]");
  QVFindVar(&array, &def, 0, 1);
  VarRef index{};
  // Only the number is filled in; the index word and the host bytes stay zero. The read still
  // gives 6, and the log is expected to show it as an index read, not as a read through a
  // looked-up reference.
  index.number = static_cast<uint16_t>(QvxVarNumber(u"I"));
  QVReadInt(&index);
  DBGetVar(&text, u"T");
  char16_t buffer[1025];
  QVReadString(&text, buffer, 1025);
  // The lookup of A[I] left I's number in the index word. Overwriting it with -4 turns the same
  // reference into literal element 4, as the next two operations show.
  array.index = -4;
  QVWriteInt2(&array, 321, -1, -1, -1, 0);
  QVReadInt(&array);
  DBGetVar(&text, u"nope");
  ExpectOps({Op::GetVar(u"A[I]"), Op::FindVar(u"A[I]"), Op::ReadIndex(u"I").Returns(6),
             Op::GetVar(u"T"), Op::ReadString(u"T"), Op::WriteInt2(u"A", 4, 321),
             Op::ReadInt(u"A", 4).Returns(321), Op::GetVarFails(u"nope")});
}

// The array has no definition, so QVFindVar fails; its entry must be there all the same, with
// result 0 and the constants 0 and 1 as arguments.
TEST_F(RuntimeLog, EntriesHoldTheRawBytesAndResults) {
  DefineArray(u"A", 9, false);
  VarRef ref{};
  QvxLogClear();
  DBGetVar(&ref, u"A[7]");
  VarDef* def = nullptr;
  QVFindVar(&ref, &def, 0, 1);
  char16_t buffer[4];
  QVReadString(&ref, buffer, 3);
  ASSERT_EQ(QvxLogCount(), 3);
  QvxCall call;
  // Asserted, because call is not initialized and the checks that follow would otherwise read
  // garbage.
  ASSERT_NE(QvxLogGet(0, &call), 0);
  EXPECT_EQ(call.op, QVX_OP_DBGETVAR);
  EXPECT_EQ(call.result, 1);
  // The ten bytes are the whole reference: two of number, two of index word and six of host bytes.
  EXPECT_EQ(std::memcmp(call.ref, &ref, 10), 0);
  EXPECT_EQ(std::u16string_view(call.name), u"A[7]");
  ASSERT_NE(QvxLogGet(1, &call), 0);
  EXPECT_EQ(call.op, QVX_OP_QVFINDVAR);
  EXPECT_EQ(call.result, 0);
  EXPECT_EQ(call.args[0], 0);
  EXPECT_EQ(call.args[1], 1);
  ASSERT_NE(QvxLogGet(2, &call), 0);
  EXPECT_EQ(call.op, QVX_OP_QVREADSTRING);
  EXPECT_EQ(call.args[0], 3);
  // Entries are numbered from 0, so with three of them 3 is the first index past the end.
  EXPECT_EQ(QvxLogGet(3, &call), 0);
  EXPECT_EQ(QvxLogGet(-1, &call), 0);
  EXPECT_EQ(QvxLogGet(0, nullptr), 0);
}

// A window of the log at once: the calls from first on, as many as there
// are up to count; nothing for a window that starts outside the log.
TEST_F(RuntimeLog, CopiesAWindowOfTheLog) {
  QvxLogClear();
  VarRef ref{};
  // The lookups need not resolve; a failed one is logged with its name too, and the names tell the
  // entries apart.
  for (const char16_t* name : {u"a", u"b", u"c"}) DBGetVar(&ref, name);
  const struct {
    int32_t first;
    int32_t count;
    std::u16string names;  // one letter for each call copied
  } cases[] = {
      {0, 3, u"abc"}, {1, 1, u"b"}, {1, 5, u"bc"}, {0, 0, u""},
      {3, 1, u""},    {4, 1, u""},  {-1, 2, u""},  {0, -1, u""},
  };
  for (const auto& c : cases) {
    // One more than the largest count asked for, so that an entry written past the window lands
    // inside the array and is noticed.
    QvxCall calls[6];
    // Entries that are not copied keep an empty name and add nothing to names. Window {1, 5}
    // therefore gives "bc" from the two calls that exist, and a stray third entry would show.
    std::memset(calls, 0, sizeof calls);
    const int32_t copied = QvxLogCopy(c.first, c.count, calls);
    std::u16string names;
    for (const QvxCall& call : calls) names += call.name;
    EXPECT_EQ(copied, static_cast<int32_t>(c.names.size())) << c.first << ", " << c.count;
    EXPECT_EQ(names, c.names) << c.first << ", " << c.count;
  }
  EXPECT_EQ(QvxLogCopy(0, 1, nullptr), 0);
}

TEST_F(RuntimeLog, FailedLookupLogsZeroRefAndTruncatedName) {
  std::u16string name(100, u'n');
  VarRef ref;
  // Marks the caller's reference, so that the zeros expected in the log cannot simply have been
  // copied from it.
  std::memset(&ref, 0x77, sizeof ref);
  EXPECT_EQ(DBGetVar(&ref, name.c_str()), 0);
  std::vector<QvxCall> log = Log();
  ASSERT_EQ(log.size(), 1u);
  const uint8_t zero[10] = {};
  EXPECT_EQ(std::memcmp(log[0].ref, zero, 10), 0);
  // The log keeps one unit for the NUL, so at most QVX_NAME_LOG - 1 units of the name survive.
  EXPECT_EQ(std::u16string_view(log[0].name), name.substr(0, QVX_NAME_LOG - 1));
  // The full name is passed here, so the comparison in ExpectOps has to allow for the cut.
  ExpectOps({Op::GetVarFails(name)});
}

// Why a name did not resolve, as the log gives it; 0 when it did.
TEST_F(RuntimeLog, AFailedLookupSaysWhy) {
  DefineArray(u"A", 9);
  DefineText(u"T", u"hi");
  DefineInt(u"I", 2);
  // J is never defined and T is a text, so A[J] and A[T] tell an unknown index variable from one
  // of the wrong type. A[32769] is just past 32768, the largest literal index.
  const struct {
    std::u16string name;
    int32_t why;
  } cases[] = {
      {u"A[I]", 0},
      {u"", QVX_NAME_SYNTAX},
      {u"A[1]x", QVX_NAME_SYNTAX},
      {u"A B", QVX_NAME_SYNTAX},
      {u"A[-1]", QVX_NAME_BAD_INDEX},
      {u"A[32769]", QVX_NAME_BAD_INDEX},
      {u"A[", QVX_NAME_BAD_INDEX},
      {u"A[1", QVX_NAME_BAD_INDEX},
      {u"NOPE", QVX_NAME_UNKNOWN},
      {u"NOPE[1]", QVX_NAME_UNKNOWN},
      {u"T[1]", QVX_NAME_NOT_ARRAY},
      {u"A[J]", QVX_NAME_UNKNOWN_INDEX},
      {u"A[T]", QVX_NAME_INDEX_NOT_INT},
  };
  for (const auto& c : cases) {
    QvxLogClear();
    VarRef ref{};
    DBGetVar(&ref, c.name.c_str());
    const std::vector<QvxCall> log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].detail, c.why) << Printable(c.name);
  }
}

// QVReadString's entry holds the whole length of the text the host had,
// however much the buffer took.
TEST_F(RuntimeLog, AReadStringSaysHowLongTheTextWas) {
  // 1030 units do not fit the buffer of 1025, which takes 1024 and a NUL. The entry must say 1030,
  // so that a reader of the log can tell that the text was cut.
  DefineText(u"T", std::u16string(1030, u'x'));
  DefineInt(u"N", -123);
  VarRef text{};
  VarRef number{};
  // QvxResolve is not logged, so the two reads are the only entries.
  QvxResolve(u"T", &text);
  QvxResolve(u"N", &number);
  char16_t buffer[1025];
  QVReadString(&text, buffer, 1025);
  QVReadString(&number, buffer, 1025);
  const std::vector<QvxCall> log = Log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].detail, 1030);
  // An integer read as text counts the units of its decimal form: "-123" has 4.
  EXPECT_EQ(log[1].detail, 4);
}

TEST_F(RuntimeLog, OffRecordsNothingButOperationsStillWork) {
  DefineArray(u"A", 3);
  VarRef ref{};
  QvxLogEnable(0);
  ASSERT_NE(DBGetVar(&ref, u"A[2]"), 0);
  QVWriteInt2(&ref, 5, -1, -1, -1, 0);
  EXPECT_EQ(QVReadInt(&ref), 5);
  EXPECT_EQ(QvxLogCount(), 0);
  QvxLogEnable(1);
  QVReadInt(&ref);
  EXPECT_EQ(QvxLogCount(), 1);
  QvxLogClear();
  EXPECT_EQ(QvxLogCount(), 0);
  // Switched off just before the reset, so that the single entry counted at the end can only come
  // from the reset having switched it on again.
  QvxLogEnable(0);
  QvxReset();
  DefineArray(u"A", 3);
  DBGetVar(&ref, u"A");
  EXPECT_EQ(QvxLogCount(), 1) << "reset switches the log back on";
}

TEST_F(RuntimeLog, KeepsAtMostTheCapAndCountsTheRest) {
  DefineInt(u"N", 1);
  VarRef ref{};
  QvxResolve(u"N", &ref);
  // Ten reads more than the log holds: it stays at the cap, and those ten are only counted as
  // dropped.
  for (int32_t k = 0; k < QVX_LOG_CAP + 10; ++k) QVReadInt(&ref);
  EXPECT_EQ(QvxLogCount(), QVX_LOG_CAP);
  EXPECT_EQ(QvxLogDropped(), 10);
  QvxLogClear();
  EXPECT_EQ(QvxLogDropped(), 0);
}

}  // namespace
