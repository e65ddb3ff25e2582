// User5 and User6 called from foreign code: through the assembly thunk, with
// markers in EBX, ESI, EDI and EBP, the direction flag clear and ESP at each
// of 0, 4, 8 and 12 mod 16 at the call, against host operations that clobber
// EAX, ECX and EDX and their own argument slots. Each path must keep the
// markers, ESP and the direction flag, and give what any caller sees.
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host_fixture.h"
#include "plugin.h"
#include "run_patterns.h"

extern "C" {
void ZelAbiCall(UserFunction fn, HostValue* result, int32_t argc, HostValue** argv,
                int32_t misalign);
// Frame, expected ESP, then EBX, ESI, EDI, EBP, ESP and EFLAGS after the call.
extern uint32_t zel_abi_seen[8];
}

namespace {

using namespace std::string_literals;

constexpr uint32_t MARKERS[] = {0xB1B2B3B4, 0x51525354, 0xD1D2D3D4, 0xE1E2E3E4};
constexpr const char* REGISTERS[] = {"EBX", "ESI", "EDI", "EBP"};
constexpr uint32_t DIRECTION_FLAG = 0x400;
constexpr int32_t HIGHEST = 2000;

// The thunk's target for the next call: HostTest::Call takes a plain function.
UserFunction g_target = nullptr;
int32_t g_misalign = 0;

void ThroughThunk(HostValue* result, int32_t argc, HostValue** argv) {
  ZelAbiCall(g_target, result, argc, argv, g_misalign);
}

enum class Fn { User5, User6 };

struct Case {
  const char* what;
  Fn fn;
  std::vector<Arg> args;
  std::vector<Op> ops;
  std::u16string text = u"";  // User5: the text before the NUL
  int32_t count = 0;          // User6: the result
  int32_t written_from = 0;   // User6: the elements written, from here
  std::vector<int32_t> written = {};
  bool argument_array = true;  // false: argc -1 and no array at all
};

const std::u16string LONG_TEXT = Letters(1030);

Case Reads(const char* what, std::vector<Arg> args, std::vector<Op> ops,
           std::u16string text = u"") {
  return {what, Fn::User5, std::move(args), std::move(ops), std::move(text)};
}

Case Packs(const char* what, std::vector<Arg> args, std::vector<Op> ops, int32_t from = 0,
           std::vector<int32_t> written = {}) {
  const auto count = static_cast<int32_t>(written.size());
  return {what, Fn::User6, std::move(args), std::move(ops), u"", count, from, std::move(written)};
}

Case WithoutArgumentArray(Case c) {
  c.argument_array = false;
  return c;
}

// Built after the variables are defined: the expected references are theirs.
std::vector<Case> Cases() {
  const auto lookup = [](std::u16string_view name, bool found = true) {
    return std::vector{Op::GetVar(name), Op::FindVar(name, found)};
  };
  const auto source = [](std::u16string_view name) { return std::vector{Op::GetVar(name)}; };
  const std::vector<Op> read_t{Op::ReadString(u"T")};
  const std::vector<Op> read_i{Op::ReadIndex(u"I")};
  const std::vector<int32_t> five = Packed(u"ABCDE", 3);
  const std::vector<int32_t> capped = Packed(LONG_TEXT, 512);
  const Arg t = Arg::Text(u"T");
  return {
      Reads("User5 run", {Arg::Text(u"A[2]"), Arg::Int(3)}, lookup(u"A[2]") + ReadInts(u"A", 2, 3),
            PatternText(2, 3)),
      Reads("User5 index variable", {Arg::Text(u"A[I]"), Arg::Int(4)},
            lookup(u"A[I]") + read_i + ReadInts(u"A", 7, 4), PatternText(7, 4)),
      Reads("User5 1025 elements", {Arg::Text(u"A[3]"), Arg::Int(5000)},
            lookup(u"A[3]") + ReadInts(u"A", 3, 1025), PatternText(3, 1025)),
      Reads("User5 one argument", {Arg::Text(u"A[0]")}, {}),
      WithoutArgumentArray(Reads("User5 no argument array", {}, {})),
      Reads("User5 name not text", {Arg::Int(1), Arg::Int(3)}, {}),
      Reads("User5 count not an integer", {Arg::Text(u"A[0]"), Arg::Text(u"3")}, {}),
      Reads("User5 no such variable", {Arg::Text(u"B[0]"), Arg::Int(3)},
            {Op::GetVarFails(u"B[0]")}),
      Reads("User5 no definition", {Arg::Text(u"N[I]"), Arg::Int(3)}, lookup(u"N[I]", false)),

      Packs("User6 run", {t, Arg::Text(u"A[10]")},
            source(u"T") + lookup(u"A[10]") + read_t + Writes(u"A", 10, five), 10, five),
      Packs("User6 index variable", {t, Arg::Text(u"A[I]")},
            source(u"T") + lookup(u"A[I]") + read_i + read_t + Writes(u"A", 7, five), 7, five),
      Packs("User6 512-element cap", {Arg::Text(u"L"), Arg::Text(u"A[0]")},
            source(u"L") + lookup(u"A[0]") + std::vector{Op::ReadString(u"L")} +
                Writes(u"A", 0, capped),
            0, capped),
      Packs("User6 one argument", {t}, {}),
      WithoutArgumentArray(Packs("User6 no argument array", {}, {})),
      Packs("User6 source name not text", {Arg::Int(1), Arg::Text(u"A[0]")}, {}),
      Packs("User6 array name not text", {t, Arg::Int(3)}, {}),
      Packs("User6 no source variable", {Arg::Text(u"X"), Arg::Text(u"A[0]")},
            {Op::GetVarFails(u"X")}),
      Packs("User6 no array variable", {t, Arg::Text(u"X[0]")},
            source(u"T") + std::vector{Op::GetVarFails(u"X[0]")}),
      Packs("User6 no definition", {t, Arg::Text(u"N[I]")}, source(u"T") + lookup(u"N[I]", false)),
  };
}

class AbiCalls : public HostTest {
 protected:
  void Define() {
    QvxReset();
    DefineArray(u"A", HIGHEST);
    std::vector<int32_t> values;
    for (int32_t i = 0; i <= HIGHEST; ++i) values.push_back(Pattern(i));
    SetElements(u"A", 0, values);
    DefineArray(u"N", 9, false);
    DefineInt(u"I", 7);
    DefineText(u"T", u"ABCDE");
    DefineText(u"L", LONG_TEXT);
  }

  // Through the thunk, then what it saw: the markers, ESP and the direction
  // flag as the function left them.
  void CallThroughThunk(UserFunction fn, const Case& c, int32_t at_misalign) {
    g_target = fn;
    g_misalign = at_misalign;
    if (c.argument_array) {
      Call(ThroughThunk, c.args);
    } else {
      CallWithoutArgumentArray(ThroughThunk, -1);
    }
    ASSERT_EQ((zel_abi_seen[1] - 12) % 16, static_cast<uint32_t>(at_misalign))
        << "the thunk placed ESP wrongly";
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(zel_abi_seen[2 + r], MARKERS[r]) << REGISTERS[r] << " not kept";
    }
    EXPECT_EQ(zel_abi_seen[6], zel_abi_seen[1]) << "ESP not kept";
    EXPECT_EQ(zel_abi_seen[7] & DIRECTION_FLAG, 0u) << "direction flag left set";
  }

  void ExpectOutcome(const Case& c) {
    if (c.fn == Fn::User5) {
      EXPECT_EQ(Result().type, TYPE_STRING);
      const auto length = static_cast<int32_t>(c.text.size());
      EXPECT_EQ(ResultUnits(length + 1), c.text + u'\0');
      ExpectUntouchedFrom(length + 1);
    } else {
      EXPECT_EQ(Result().type, TYPE_INTEGER);
      EXPECT_EQ(Result().integer, c.count);
      ExpectUntouchedFrom(2);
    }
    ExpectOps(c.ops);
    std::vector<int32_t> array;
    for (int32_t i = 0; i <= HIGHEST; ++i) array.push_back(Pattern(i));
    for (size_t k = 0; k < c.written.size(); ++k) {
      array[static_cast<size_t>(c.written_from) + k] = c.written[k];
    }
    EXPECT_EQ(Elements(u"A", 0, HIGHEST + 1), array);
    EXPECT_EQ(TextOf(u"T"), u"ABCDE");
    EXPECT_EQ(IntOf(u"I"), 7);
  }
};

// The operations this program serves are the hostile ones: the stand-in's
// own under other names, wrapped.
TEST_F(AbiCalls, HostOperationsAreTheHostileOnes) {
  HMODULE runtime = GetModuleHandleW(L"QUORVEX.dll");
  ASSERT_NE(runtime, nullptr);
  EXPECT_NE(GetProcAddress(runtime, "QvxServedDBGetVar"), nullptr);
  DefineInt(u"I", 7);
  VarRef ref{};
  EXPECT_EQ(static_cast<uint32_t>(DBGetVar(&ref, u"I")), 0xA5A50000u);
}

TEST_F(AbiCalls, EveryPathKeepsTheCallersRegistersAtEveryAlignment) {
  const PluginLibrary plugin;
  ASSERT_TRUE(plugin.loaded()) << plugin.error();
  const UserFunctions functions = plugin.functions();
  const size_t cases = Cases().size();
  for (size_t i = 0; i < cases; ++i) {
    for (int32_t at : {0, 4, 8, 12}) {
      // The expected references are those of the variables just defined.
      Define();
      const Case c = Cases()[i];
      SCOPED_TRACE(testing::Message() << c.what << ", ESP " << at << " mod 16");
      CallThroughThunk(c.fn == Fn::User5 ? functions.user5 : functions.user6, c, at);
      ExpectOutcome(c);
    }
  }
}

}  // namespace
