// What the host counts as a fault: anything a correct plug-in never passes.
// Each faulting operation does nothing and gives 0.
#include <functional>
#include <string>

#include "host_fixture.h"

namespace {

// One row of the misuse table: the loop below runs call on fresh variables, expects 0 from it, and
// looks for message anywhere inside the text of QvxFirstFault. Rows name only the telling part of
// a description, such as "element 5", so the rest of its wording may change without breaking them.
struct FaultCase {
  const char* what;
  std::function<int32_t()> call;
  const char* message;  // part of the fault's description
};

// Builds a reference as a correct plug-in would hold it, with the variable's own number and host
// bytes, and then sets the index word by hand. That lets a case spoil one thing at a time.
VarRef Ref(const char16_t* name, int16_t index = 0) {
  VarRef ref{};
  // QvxResolve rather than DBGetVar, because it adds no log entry; the loop expects exactly one
  // entry for each case, the faulting operation itself.
  QvxResolve(name, &ref);
  // A negative word is a literal element, so -5 means element 5; 0 is element 0; a positive word
  // is the number of the integer variable that holds the index.
  ref.index = index;
  return ref;
}

// Fresh variables for every case: A[0..4] holding 7s, N = 3, T = "t", I = -1
// and Far = 5, the index variables below and past the array.
void Populate() {
  // The reset also clears the fault count and the log, which the checks for exactly one fault and
  // one entry rely on.
  QvxReset();
  // 4 is the highest index, not the size, so the array has five elements; the 1 gives it a
  // definition for QVFindVar to find.
  QvxDefineArray(u"A", 4, 1);
  for (int32_t k = 0; k <= 4; ++k) QvxSetElement(u"A", k, 7);
  QvxDefineInt(u"N", 3);
  QvxDefineText(u"T", u"t");
  QvxDefineInt(u"I", -1);
  QvxDefineInt(u"Far", 5);
}

TEST(RuntimeFaults, EachMisuseCountsOneFaultAndDoesNothing) {
  // Static, so that the lambdas can use def and buffer without capturing them.
  static VarDef* def;
  static char16_t buffer[8];
  const FaultCase cases[] = {
      {"DBGetVar null ref", [] { return DBGetVar(nullptr, u"A"); }, "null reference"},
      {"DBGetVar null name",
       [] {
         VarRef r{};
         return DBGetVar(&r, nullptr);
       },
       "null name"},
      {"QVFindVar null ref", [] { return QVFindVar(nullptr, &def, 0, 1); }, "null reference"},
      {"QVFindVar null def",
       [] {
         VarRef r = Ref(u"A");
         return QVFindVar(&r, nullptr, 0, 1);
       },
       "null definition"},
      {"QVFindVar constants",
       [] {
         // The right constants are 0, 1; here they are swapped.
         VarRef r = Ref(u"A");
         return QVFindVar(&r, &def, 1, 0);
       },
       "constants 1, 0"},
      {"QVFindVar unknown number",
       [] {
         VarRef r{};
         // Populate defines five variables, and the case relies on 9 being the number of none of
         // them.
         r.number = 9;
         return QVFindVar(&r, &def, 0, 1);
       },
       "unknown variable"},
      {"QVFindVar number 0",
       [] {
         VarRef r{};
         return QVFindVar(&r, &def, 0, 1);
       },
       "unknown variable number 0"},
      {"QVReadInt null ref", [] { return QVReadInt(nullptr); }, "null reference"},
      {"QVReadInt past highest",
       [] {
         // The word -5 asks for element 5, one past the highest index 4.
         VarRef r = Ref(u"A", -5);
         return QVReadInt(&r);
       },
       "element 5 outside 0..4"},
      {"QVReadInt element 32768",
       [] {
         // The most negative word stands for element 32768, which does not fit in 16 bits. The
         // message must show 32768, so the host has to negate the word in a wider type.
         VarRef r = Ref(u"A", INT16_MIN);
         return QVReadInt(&r);
       },
       "element 32768"},
      {"QVReadInt below 0 by index var",
       [] {
         // A literal word cannot express a negative element, so this goes through I, which holds
         // -1.
         VarRef r = Ref(u"A", static_cast<int16_t>(QvxVarNumber(u"I")));
         return QVReadInt(&r);
       },
       "element -1"},
      {"QVReadInt past highest by index var",
       [] {
         // Far holds 5, so the same element as in the literal case is reached through a variable,
         // and the bounds must be checked after the index is fetched.
         VarRef r = Ref(u"A", static_cast<int16_t>(QvxVarNumber(u"Far")));
         return QVReadInt(&r);
       },
       "element 5"},
      {"QVReadInt index word names a text",
       [] {
         // T exists but holds a text, so its number is no valid index word.
         VarRef r = Ref(u"A", static_cast<int16_t>(QvxVarNumber(u"T")));
         return QVReadInt(&r);
       },
       "names no integer variable"},
      {"QVReadInt index word names nothing",
       [] {
         VarRef r = Ref(u"A", 9);
         return QVReadInt(&r);
       },
       "names no integer variable"},
      {"QVReadInt element 1 of a scalar",
       [] {
         // A scalar counts as having the single element 0, hence the range 0..0 in the message.
         VarRef r = Ref(u"N", -1);
         return QVReadInt(&r);
       },
       "element 1 outside 0..0"},
      {"QVReadInt altered host bytes",
       [] {
         VarRef r = Ref(u"A");
         // Flipping one bit is certain to change the byte, whatever value the host gave it.
         r.host[5] ^= 1;
         return QVReadInt(&r);
       },
       "host bytes"},
      {"QVReadInt another variable's host bytes",
       [] {
         VarRef r = Ref(u"A");
         VarRef n = Ref(u"N");
         // These bytes are genuine but belong to N, while the number is still A's. The host must
         // compare them with the variable named, not just check that they look valid.
         std::copy_n(n.host, 6, r.host);
         return QVReadInt(&r);
       },
       "host bytes"},
      {"QVReadString null buffer",
       [] {
         VarRef r = Ref(u"T");
         return QVReadString(&r, nullptr, 8);
       },
       "null buffer"},
      {"QVReadString size 0",
       [] {
         VarRef r = Ref(u"T");
         return QVReadString(&r, buffer, 0);
       },
       "size 0"},
      {"QVReadString size -1",
       [] {
         VarRef r = Ref(u"T");
         return QVReadString(&r, buffer, -1);
       },
       "size -1"},
      {"QVReadString element 1 of text",
       [] {
         VarRef r = Ref(u"T", -1);
         return QVReadString(&r, buffer, 8);
       },
       "outside"},
      {"QVWriteInt2 null ref", [] { return QVWriteInt2(nullptr, 1, -1, -1, -1, 0); },
       "null reference"},
      {"QVWriteInt2 past highest",
       [] {
         VarRef r = Ref(u"A", -5);
         return QVWriteInt2(&r, 1, -1, -1, -1, 0);
       },
       "outside"},
      {"QVWriteInt2 constants",
       [] {
         // Only the last constant is wrong, 1 instead of 0; the test after this one tries every
         // position.
         VarRef r = Ref(u"A");
         return QVWriteInt2(&r, 1, -1, -1, -1, 1);
       },
       "constants -1, -1, -1, 1"},
      {"QVWriteInt2 constants zero",
       [] {
         VarRef r = Ref(u"A");
         return QVWriteInt2(&r, 1, 0, 0, 0, 0);
       },
       "constants 0, 0, 0, 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed for each case, since the counts below are absolute and a write that got through would
    // otherwise spoil the cases after it.
    Populate();
    // The buffer is shared by all cases, so it is marked again each time; a read that copied T
    // would replace the first mark with 't'.
    for (int32_t k = 0; k < 8; ++k) buffer[k] = u'=';
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(QvxFaultCount(), 1);
    EXPECT_NE(std::string(QvxFirstFault()).find(c.message), std::string::npos)
        << "fault: " << QvxFirstFault();
    EXPECT_EQ(QvxLogCount(), 1) << "a faulting operation is still logged";
    // Nothing changed.
    for (int32_t k = 0; k <= 4; ++k) {
      // Starts at 0, not 7, so that a getter that stores nothing cannot pass for an unchanged
      // element.
      int32_t value = 0;
      QvxGetElement(u"A", k, &value);
      EXPECT_EQ(value, 7);
    }
    int32_t n = 0;
    QvxGetInt(u"N", &n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(buffer[0], u'=');
  }
  QvxReset();
}

// QVWriteInt2's constants are -1, -1, -1, 0 in that order: each one wrong by
// itself is a fault, and so are the right ones in every other order, so that
// the host reports a plug-in that passes them shuffled.
TEST(RuntimeFaults, QVWriteInt2TakesItsConstantsOnlyInTheirOrder) {
  struct Constants {
    int32_t a, b, c, d;
  };
  // The correct list holds one 0 and three -1s. The last three rows put that 0 in each of the
  // other places, which covers every wrong order.
  const Constants wrong[] = {
      {0, -1, -1, 0},  {-1, 0, -1, 0},  {-1, -1, 0, 0},  {-1, -1, -1, 1},  // one wrong
      {0, -1, -1, -1}, {-1, 0, -1, -1}, {-1, -1, 0, -1},                   // reordered
  };
  for (const Constants& k : wrong) {
    // Serves both as the trace label and as part of the expected message, which is compared whole
    // here: the first row must give "QVWriteInt2: constants 0, -1, -1, 0 instead of -1, -1, -1,
    // 0".
    const std::string constants = std::to_string(k.a) + ", " + std::to_string(k.b) + ", " +
                                  std::to_string(k.c) + ", " + std::to_string(k.d);
    SCOPED_TRACE(constants);
    Populate();
    VarRef ref = Ref(u"N");
    EXPECT_EQ(QVWriteInt2(&ref, 9, k.a, k.b, k.c, k.d), 0);
    EXPECT_EQ(QvxFaultCount(), 1);
    EXPECT_EQ(std::string(QvxFirstFault()),
              "QVWriteInt2: constants " + constants + " instead of -1, -1, -1, 0");
    int32_t n = 0;
    QvxGetInt(u"N", &n);
    EXPECT_EQ(n, 3);
  }
  // The counterpart to the table: the same call with the right constants must write 9 and count no
  // fault, so the failures above are due to the constants alone.
  Populate();
  VarRef ref = Ref(u"N");
  EXPECT_EQ(QVWriteInt2(&ref, 9, -1, -1, -1, 0), 1);
  EXPECT_EQ(QvxFaultCount(), 0) << QvxFirstFault();
  int32_t n = 0;
  QvxGetInt(u"N", &n);
  EXPECT_EQ(n, 9);
  QvxReset();
}

TEST(RuntimeFaults, OnlyTheFirstIsDescribedAndResetClearsThem) {
  QvxReset();
  EXPECT_STREQ(QvxFirstFault(), "");
  QVReadInt(nullptr);
  VarRef unknown{};
  // A second fault of another kind, so that a host that kept the latest description instead of the
  // first would show it.
  unknown.number = 77;
  QVReadInt(&unknown);
  EXPECT_EQ(QvxFaultCount(), 2);
  EXPECT_STREQ(QvxFirstFault(), "QVReadInt: null reference");
  QvxReset();
  EXPECT_EQ(QvxFaultCount(), 0);
  EXPECT_STREQ(QvxFirstFault(), "");
}

// A lookup that fails is the host's answer, not a fault.
TEST(RuntimeFaults, UnknownNamesAndMissingDefinitionsAreNoFaults) {
  QvxReset();
  // The last argument 0 leaves the array without a definition, so its name resolves but QVFindVar
  // finds nothing.
  QvxDefineArray(u"U", 3, 0);
  VarRef ref{};
  EXPECT_EQ(DBGetVar(&ref, u"nope"), 0);
  EXPECT_EQ(DBGetVar(&ref, u"U[x"), 0);
  // Must succeed before going on: with the reference still zero, QVFindVar would count a fault for
  // variable number 0 and the test would fail for the wrong reason.
  ASSERT_NE(DBGetVar(&ref, u"U"), 0);
  VarDef* def = nullptr;
  EXPECT_EQ(QVFindVar(&ref, &def, 0, 1), 0);
  EXPECT_EQ(QvxFaultCount(), 0) << QvxFirstFault();
}

}  // namespace
