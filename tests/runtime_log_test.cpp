// The call log: what it records, in which order, and when it records nothing.
#include "host_fixture.h"

namespace {

using RuntimeLog = HostTest;

TEST_F(RuntimeLog, RecordsEveryOperationInOrderWithItsArguments) {
  DefineArray(u"A", 9);
  DefineText(u"T", u"hi");
  VarRef array{};
  VarRef text{};
  VarDef* def = nullptr;
  QvxLogClear();
  DBGetVar(&array, u"A[3]");
  QVFindVar(&array, &def, 0, 1);
  DBGetVar(&text, u"T");
  char16_t buffer[1025];
  QVReadString(&text, buffer, 1025);
  array.index = -4;
  QVWriteInt2(&array, 321, -1, -1, -1, 0);
  QVReadInt(&array);
  DBGetVar(&text, u"nope");
  ExpectOps({Op::GetVar(u"A[3]"), Op::FindVar(u"A[3]"), Op::GetVar(u"T"), Op::ReadString(u"T"),
             Op::WriteInt2(u"A", 4, 321), Op::ReadInt(u"A", 4).Returns(321),
             Op::GetVarFails(u"nope")});
}

}  // namespace
