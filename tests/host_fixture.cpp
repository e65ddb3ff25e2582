// The stand-in host each plug-in test starts from, and the assertions on what
// a call did.
#include "host_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t READ_STRING_SIZE = 1025;
constexpr int32_t SHOWN_AROUND = 4;  // log entries shown either side of a difference

// The host functions take NUL-terminated pointers, which a view does not promise. The temporary
// lives to the end of the full expression, so its c_str() is good for the call it is passed to,
// but must not be stored.
std::u16string Z(std::u16string_view text) {
  return std::u16string(text);
}

const char* OpName(int32_t op) {
  switch (op) {
    case QVX_OP_DBGETVAR:
      return "DBGetVar";
    case QVX_OP_QVFINDVAR:
      return "QVFindVar";
    case QVX_OP_QVREADINT:
      return "QVReadInt";
    case QVX_OP_QVREADSTRING:
      return "QVReadString";
    case QVX_OP_QVWRITEINT2:
      return "QVWriteInt2";
  }
  return "op?";
}

// The value is passed as a long long, so the format must use an ll conversion such as %lld or
// %02llx. Anything past 63 characters is cut off.
std::string Format(const char* format, long long value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// ", a, b, ..." for the arguments of an operation.
std::string ArgList(const int32_t* args, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) text += Format(", %lld", args[i]);
  return text;
}

std::string VarName(int32_t number) {
  char16_t name[QVX_NAME_MAX + 1];
  return QvxVarName(number, name, QVX_NAME_MAX + 1) ? Printable(name) : "?";
}

std::string DescribeRef(const uint8_t (&bytes)[10]) {
  std::string text = "ref[";
  for (int32_t i = 0; i < 10; ++i) {
    text += Format(i == 0 ? "%02llx" : (i == 4 ? " | %02llx" : " %02llx"), bytes[i]);
  }
  VarRef ref;
  std::memcpy(&ref, bytes, sizeof ref);
  text += Format("] (var %lld ", ref.number) + VarName(ref.number);
  // A positive index is the number of a variable that holds the element number; zero or below is a
  // fixed element stored negated, so -3 prints as element 3.
  if (ref.index > 0) {
    text += Format(", index var %lld ", ref.index) + VarName(ref.index) + ")";
  } else {
    text += Format(", element %lld)", -static_cast<long long>(ref.index));
  }
  return text;
}

std::string DescribeArgs(const QvxCall& call) {
  switch (call.op) {
    case QVX_OP_DBGETVAR:
      return ", u\"" + Printable(call.name) + "\"";
    case QVX_OP_QVFINDVAR:
      return ArgList(call.args, 2);
    case QVX_OP_QVREADSTRING:
      return Format(", size %lld", call.args[0]);
    case QVX_OP_QVWRITEINT2:
      return ArgList(call.args, 5);
  }
  return "";
}

std::string DescribeCall(const QvxCall& call, const std::string& result) {
  return std::string(OpName(call.op)) + "(" + DescribeRef(call.ref) + DescribeArgs(call) + ") -> " +
         result;
}

bool ResultMatches(const Op& op, int32_t result) {
  switch (op.result) {
    case Op::Expect::Any:
      return true;
    case Op::Expect::Zero:
      return result == 0;
    case Op::Expect::Nonzero:
      return result != 0;
    case Op::Expect::Exactly:
      return result == op.call.result;
  }
  return false;
}

// The reference is compared as raw bytes, so a difference anywhere in it counts. All five argument
// slots are compared whatever the operation, including those a builder leaves at their defaults.
// The name matters for DBGetVar alone, the one operation whose builders fill it in.
bool Matches(const Op& op, const QvxCall& made) {
  const QvxCall& want = op.call;
  return want.op == made.op && std::memcmp(want.ref, made.ref, sizeof want.ref) == 0 &&
         std::equal(want.args, want.args + 5, made.args) &&
         (want.op != QVX_OP_DBGETVAR ||
          std::u16string_view(want.name) == std::u16string_view(made.name)) &&
         ResultMatches(op, made.result);
}

// A reference as DBGetVar fills it for name, or all zero with a problem noted.
Op Referencing(int32_t op_code, std::u16string_view name) {
  Op op;
  op.call.op = op_code;
  VarRef ref{};
  if (QvxResolve(Z(name).c_str(), &ref) == 0) {
    // Kept in the Op instead of failing here; ExpectOps reports it when the list is compared.
    op.problem = "the expected operation's name u\"" + Printable(name) + "\" does not resolve";
  }
  std::memcpy(op.call.ref, &ref, sizeof ref);
  return op;
}

// Overwrites whatever index the name resolved to, which lets ReadInts pass a bare array name.
// Element 5 is stored as -5, the form DescribeRef reads as a fixed element, and the element has to
// fit an int16_t once negated.
Op AtElement(Op op, int32_t element) {
  VarRef ref;
  std::memcpy(&ref, op.call.ref, sizeof ref);
  ref.index = static_cast<int16_t>(-element);
  std::memcpy(op.call.ref, &ref, sizeof ref);
  return op;
}

// Shows the entries near position around. With 50 entries and around 10 it lists 6 to 14, between
// two lines marking what was left out. When around equals the size, because this list ended first,
// the last four entries appear.
template <typename Entry, typename Show>
std::string Listing(const std::vector<Entry>& entries, size_t around, Show show) {
  std::string text;
  // The comparison comes first because the unsigned subtraction would wrap for a difference near
  // the start.
  size_t from = around > SHOWN_AROUND ? around - SHOWN_AROUND : 0;
  size_t to = std::min(entries.size(), around + SHOWN_AROUND + 1);
  if (from > 0) text += "    ...\n";
  for (size_t i = from; i < to; ++i) {
    text += Format("    %lld: ", static_cast<long long>(i)) + show(entries[i]) + "\n";
  }
  if (to < entries.size()) text += "    ... (" + std::to_string(entries.size()) + " in all)\n";
  if (entries.empty()) text += "    (none)\n";
  return text;
}

// Field by field: the record's trailing padding is nobody's.
bool SameRecord(const HostValue& a, const HostValue& b) {
  // The whole text room is compared, past any NUL, so a write into the unused units is noticed
  // too.
  return a.type == b.type && a.host == b.host && std::memcmp(a.text, b.text, sizeof a.text) == 0;
}

}  // namespace

// --- Arguments ----------------------------------------------------------------

Arg Arg::Text(std::u16string_view text) {
  Arg arg;
  QvxMakeText(&arg.value, Z(text).c_str());
  return arg;
}

Arg Arg::Int(int32_t value) {
  Arg arg;
  QvxMakeInt(&arg.value, value);
  return arg;
}

// Only the type is replaced after an integer was made, so the payload stays an integer's even
// under a type that does not match it.
Arg Arg::Typed(int32_t type, int32_t value) {
  Arg arg = Int(value);
  arg.value.type = type;
  return arg;
}

// --- Expected operations --------------------------------------------------------

Op Op::GetVar(std::u16string_view name) {
  Op op = Referencing(QVX_OP_DBGETVAR, name);
  std::copy_n(name.begin(), std::min<size_t>(name.size(), QVX_NAME_LOG - 1), op.call.name);
  op.result = Expect::Nonzero;
  return op;
}

// Does not go through Referencing: the name is meant not to resolve, which would be noted there as
// a problem.
Op Op::GetVarFails(std::u16string_view name) {
  Op op;
  op.call.op = QVX_OP_DBGETVAR;
  std::copy_n(name.begin(), std::min<size_t>(name.size(), QVX_NAME_LOG - 1), op.call.name);
  op.result = Expect::Zero;
  return op;
}

// With found false the name must still resolve; it is the lookup of its definition that is
// expected to give 0, as for an array defined without one.
Op Op::FindVar(std::u16string_view name, bool found) {
  Op op = Referencing(QVX_OP_QVFINDVAR, name);
  op.call.args[1] = 1;
  op.result = found ? Expect::Nonzero : Expect::Zero;
  return op;
}

Op Op::ReadIndex(std::u16string_view index_var) {
  Op op;
  op.call.op = QVX_OP_QVREADINT;
  int32_t number = QvxVarNumber(Z(index_var).c_str());
  if (number == 0) op.problem = "no index variable u\"" + Printable(index_var) + "\"";
  // Built from the variable's number alone, with the other fields zero, instead of resolving the
  // name.
  VarRef ref{};
  ref.number = static_cast<uint16_t>(number);
  std::memcpy(op.call.ref, &ref, sizeof ref);
  return op;
}

Op Op::ReadInt(std::u16string_view name, int32_t element) {
  return AtElement(Referencing(QVX_OP_QVREADINT, name), element);
}

Op Op::ReadString(std::u16string_view name) {
  Op op = Referencing(QVX_OP_QVREADSTRING, name);
  op.call.args[0] = READ_STRING_SIZE;
  return op;
}

Op Op::WriteInt2(std::u16string_view name, int32_t element, int32_t value) {
  Op op = AtElement(Referencing(QVX_OP_QVWRITEINT2, name), element);
  const int32_t args[5] = {value, -1, -1, -1, 0};
  std::copy_n(args, 5, op.call.args);
  return op;
}

// Changes a copy, replacing the builder's looser expectation, such as nonzero, with one exact
// value.
Op Op::Returns(int32_t value) const {
  Op op = *this;
  op.result = Expect::Exactly;
  op.call.result = value;
  return op;
}

// ReadInts(u"A", 2, 3) expects reads of elements 2, 3 and 4, in that order. A negative count gives
// an empty list; it is raised to 0 before the cast, which would otherwise ask reserve for an
// enormous size.
std::vector<Op> ReadInts(std::u16string_view name, int32_t first, int32_t count) {
  std::vector<Op> ops;
  ops.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t k = 0; k < count; ++k) ops.push_back(Op::ReadInt(name, first + k));
  return ops;
}

std::u16string Indexed(std::u16string_view name, int32_t index) {
  std::u16string text(name);
  text += u'[';
  for (char digit : std::to_string(index)) text += static_cast<char16_t>(digit);
  return text + u']';
}

std::vector<Op> operator+(std::vector<Op> left, const std::vector<Op>& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

std::string Describe(const QvxCall& call) {
  return DescribeCall(call, std::to_string(call.result));
}

std::string Describe(const Op& op) {
  switch (op.result) {
    case Op::Expect::Zero:
      return DescribeCall(op.call, "0");
    case Op::Expect::Nonzero:
      return DescribeCall(op.call, "nonzero");
    case Op::Expect::Exactly:
      return DescribeCall(op.call, std::to_string(op.call.result));
    case Op::Expect::Any:
      break;
  }
  return DescribeCall(op.call, "any");
}

std::string Printable(std::u16string_view text) {
  std::string printable;
  for (char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F && unit != u'\\') {
      printable += static_cast<char>(unit);
    } else {
      printable += Format("\\u%04llx", unit);
    }
  }
  return printable;
}

// --- The fixture ------------------------------------------------------------------

void HostTest::SetUp() {
  QvxReset();
}

void HostTest::TearDown() {
  EXPECT_EQ(QvxFaultCount(), 0) << "the host was given what a correct plug-in never passes; "
                                << "first: " << QvxFirstFault();
  // Without a call the result record was never prepared, so its guard would mean nothing.
  if (called_) {
    EXPECT_TRUE(QvxResultGuardIntact(&result_))
        << "the call wrote the result's host word or beyond its text room";
  }
}

int32_t HostTest::DefineInt(std::u16string_view name, int32_t value) {
  int32_t number = QvxDefineInt(Z(name).c_str(), value);
  if (number == 0) ADD_FAILURE() << "could not define integer u\"" << Printable(name) << "\"";
  return number;
}

int32_t HostTest::DefineText(std::u16string_view name, std::u16string_view text) {
  int32_t number = QvxDefineText(Z(name).c_str(), Z(text).c_str());
  if (number == 0) ADD_FAILURE() << "could not define text u\"" << Printable(name) << "\"";
  return number;
}

int32_t HostTest::DefineArray(std::u16string_view name, int32_t highest, bool has_definition) {
  int32_t number = QvxDefineArray(Z(name).c_str(), highest, has_definition ? 1 : 0);
  if (number == 0) {
    ADD_FAILURE() << "could not define array u\"" << Printable(name) << "\" 0.." << highest;
  }
  return number;
}

// Stops at the first missing element, so a wrong range gives one failure instead of one per value;
// the elements before it stay set.
void HostTest::SetElements(std::u16string_view array, int32_t first,
                           const std::vector<int32_t>& values) {
  for (size_t k = 0; k < values.size(); ++k) {
    int32_t index = first + static_cast<int32_t>(k);
    if (QvxSetElement(Z(array).c_str(), index, values[k]) == 0) {
      ADD_FAILURE() << "no element " << index << " in u\"" << Printable(array) << "\"";
      return;
    }
  }
}

std::vector<int32_t> HostTest::Elements(std::u16string_view array, int32_t first, int32_t count) {
  std::vector<int32_t> values;
  for (int32_t k = 0; k < count; ++k) {
    int32_t value = 0;
    if (QvxGetElement(Z(array).c_str(), first + k, &value) == 0) {
      ADD_FAILURE() << "no element " << first + k << " in u\"" << Printable(array) << "\"";
      break;
    }
    values.push_back(value);
  }
  return values;
}

// Asks twice: first without a buffer for the length, where a negative answer means no such text
// variable, then with room for the NUL as well. A text of 3 units gets a buffer of 4, cut back to
// 3 at the end.
std::u16string HostTest::TextOf(std::u16string_view name) {
  int32_t length = QvxGetText(Z(name).c_str(), nullptr, 0);
  if (length < 0) {
    ADD_FAILURE() << "no text variable u\"" << Printable(name) << "\"";
    return u"";
  }
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  QvxGetText(Z(name).c_str(), text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

int32_t HostTest::IntOf(std::u16string_view name) {
  int32_t value = 0;
  if (QvxGetInt(Z(name).c_str(), &value) == 0) {
    ADD_FAILURE() << "no integer variable u\"" << Printable(name) << "\"";
  }
  return value;
}

// A negative argc stands for the number of args. A larger one pads the array with null pointers:
// one argument with argc 3 gives one record and two nulls. A smaller one hides arguments from the
// count while their pointers remain.
const HostValue& HostTest::Call(UserFunction fn, const std::vector<Arg>& args, int32_t argc) {
  if (argc < 0) argc = static_cast<int32_t>(args.size());
  args_.clear();
  for (const Arg& arg : args) args_.push_back(arg.value);
  argv_.assign(std::max(args_.size(), static_cast<size_t>(argc)), nullptr);
  // Pointers are taken only once args_ is complete, since growing the vector could move the
  // records.
  for (size_t k = 0; k < args_.size(); ++k) argv_[k] = &args_[k];
  QvxPrepareResult(&result_);
  called_ = true;
  QvxLogClear();
  fn(&result_.value, argc, argv_.data());
  // The function worked on the copies in args_, so the caller's args still hold the values to
  // compare with.
  for (size_t k = 0; k < args_.size(); ++k) {
    EXPECT_TRUE(SameRecord(args_[k], args[k].value)) << "the call wrote into argument " << k;
  }
  return result_.value;
}

const HostValue& HostTest::CallWithoutArgumentArray(UserFunction fn, int32_t argc) {
  QvxPrepareResult(&result_);
  called_ = true;
  QvxLogClear();
  fn(&result_.value, argc, nullptr);
  return result_.value;
}

const HostValue& HostTest::Result() const {
  return result_.value;
}

// The search is bounded by the text room, so a missing NUL is reported and the full room returned,
// without reading on past the record.
std::u16string HostTest::ResultText() {
  std::u16string_view room(result_.value.text, HOST_TEXT_UNITS);
  size_t end = room.find(u'\0');
  if (end == std::u16string_view::npos) {
    ADD_FAILURE() << "the result text has no NUL in its room";
    end = room.size();
  }
  return std::u16string(room.substr(0, end));
}

// Units are returned as they lie, NULs included, which lets a test check the terminator. Clamping
// keeps a wrong count from reading outside the room.
std::u16string HostTest::ResultUnits(int32_t count) {
  count = std::clamp(count, 0, HOST_TEXT_UNITS);
  return std::u16string(result_.value.text, static_cast<size_t>(count));
}

void HostTest::ExpectUntouchedFrom(int32_t from) {
  // Multiplying by 0x101 repeats the fill byte in both halves of a unit, as 0xAB would become
  // 0xABAB.
  constexpr char16_t FILL_UNIT = static_cast<char16_t>(QVX_FILL * 0x101);
  // Stops at the first changed unit. For a text result the caller passes its length plus one, so
  // that the NUL is allowed: 3 units means from is 4.
  for (int32_t at = std::max(from, 0); at < HOST_TEXT_UNITS; ++at) {
    if (result_.value.text[at] != FILL_UNIT) {
      ADD_FAILURE() << "result text unit " << at << " was written (holds "
                    << Printable(std::u16string_view(&result_.value.text[at], 1))
                    << "); nothing from " << from << " on should be";
      break;
    }
  }
  EXPECT_TRUE(QvxResultGuardIntact(&result_))
      << "the call wrote the result's host word or beyond its text room";
}

std::vector<QvxCall> HostTest::Log() {
  std::vector<QvxCall> calls(static_cast<size_t>(QvxLogCount()));
  calls.resize(
      static_cast<size_t>(QvxLogCopy(0, static_cast<int32_t>(calls.size()), calls.data())));
  return calls;
}

void HostTest::ExpectOps(const std::vector<Op>& expected) {
  // Broken expectations are reported first, but the comparison still runs, so the failure also
  // shows what was made.
  for (size_t i = 0; i < expected.size(); ++i) {
    if (!expected[i].problem.empty()) {
      ADD_FAILURE() << "expected operation " << i << ": " << expected[i].problem;
    }
  }
  EXPECT_EQ(QvxLogDropped(), 0) << "the log overflowed; the comparison is incomplete";
  std::vector<QvxCall> made = Log();
  size_t differs = 0;
  // Leaves differs at the first mismatch or at the end of the shorter list. With 3 expected and 5
  // made, all 3 matching, it stops at 3 and made[3] is named as the first extra.
  while (differs < expected.size() && differs < made.size() &&
         Matches(expected[differs], made[differs])) {
    ++differs;
  }
  if (differs == expected.size() && differs == made.size()) return;
  std::string what;
  if (differs < expected.size() && differs < made.size()) {
    what = "host operation " + std::to_string(differs) + " differs:\n  expected " +
           Describe(expected[differs]) + "\n  made     " + Describe(made[differs]);
  } else if (differs < expected.size()) {
    what = "the call made only " + std::to_string(made.size()) +
           " host operations; next expected " + Describe(expected[differs]);
  } else {
    what = "the call made " + std::to_string(made.size()) + " host operations, " +
           std::to_string(expected.size()) + " expected; first extra " + Describe(made[differs]);
  }
  // Both listings are centred on the same position, so the two sequences can be read against each
  // other.
  ADD_FAILURE() << what << "\nexpected:\n"
                << Listing(expected, differs, [](const Op& op) { return Describe(op); })
                << "made:\n"
                << Listing(made, differs, [](const QvxCall& call) { return Describe(call); });
}
