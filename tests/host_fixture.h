// The fixture every plug-in test uses: a fresh stand-in host per test,
// argument builders, and assertions on the result record, the host operations
// a call made and the variables afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "quorvex_test_api.h"

// An argument record to pass.
struct Arg {
  static Arg Text(std::u16string_view text);          // TYPE_STRING, text in place
  static Arg Int(int32_t value);                      // TYPE_INTEGER
  static Arg Typed(int32_t type, int32_t value = 0);  // any type code, e.g. 0, 2, 7

  HostValue value;
};

// One expected host operation. Refs come from the runtime (QvxResolve), so the
// host bytes are what DBGetVar really fills.
struct Op {
  static Op GetVar(std::u16string_view name);                      // -> nonzero, ref as filled
  static Op GetVarFails(std::u16string_view name);                 // -> 0, ref logged as zeros
  static Op FindVar(std::u16string_view name, bool found = true);  // 0, 1 -> nonzero / 0
  static Op ReadIndex(std::u16string_view index_var);  // fresh ref: number, then 8 zero bytes
  static Op ReadInt(std::u16string_view name, int32_t element);  // index word -element
  static Op ReadString(std::u16string_view name);                // size 1025
  static Op WriteInt2(std::u16string_view name, int32_t element, int32_t value);  // -1,-1,-1,0

  // The same operation, also expected to give exactly this result.
  Op Returns(int32_t value) const;

  enum class Expect { Any, Zero, Nonzero, Exactly };
  QvxCall call{};
  Expect result = Expect::Any;
  std::string problem;  // why the expectation could not be built, if it could not
};

// Runs of element operations, to splice into an expectation.
std::vector<Op> ReadInts(std::u16string_view name, int32_t first, int32_t count);
std::vector<Op> operator+(std::vector<Op> left, const std::vector<Op>& right);

// An array name with a literal start index: u"A[12]" for (u"A", 12).
std::u16string Indexed(std::u16string_view name, int32_t index);

// A host operation in words: name, ref bytes in hex and decoded, arguments.
std::string Describe(const QvxCall& call);
std::string Describe(const Op& op);
// Text for messages: ASCII as is, anything else as \uXXXX.
std::string Printable(std::u16string_view text);

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;     // QvxReset()
  void TearDown() override;  // no runtime faults; the result's guard intact

  // Variables (the runtime database). Each reports a failure when the runtime
  // refuses, and gives the variable number (0 on failure).
  int32_t DefineInt(std::u16string_view name, int32_t value);
  int32_t DefineText(std::u16string_view name, std::u16string_view text);
  int32_t DefineArray(std::u16string_view name, int32_t highest, bool has_definition = true);
  void SetElements(std::u16string_view array, int32_t first, const std::vector<int32_t>& values);
  std::vector<int32_t> Elements(std::u16string_view array, int32_t first, int32_t count);
  std::u16string TextOf(std::u16string_view name);
  int32_t IntOf(std::u16string_view name);

  // Calls: the result record is prepared with QvxPrepareResult (every byte
  // QVX_FILL) and the log cleared just before the call; the argument records
  // are checked unchanged after it. argc defaults to args.size(); entries of
  // argv beyond the given arguments are null.
  const HostValue& Call(UserFunction fn, const std::vector<Arg>& args, int32_t argc = -1);
  // The same with no argument array at all (a null argv), for counts below 0.
  const HostValue& CallWithoutArgumentArray(UserFunction fn, int32_t argc);
  const HostValue& Result() const;
  std::u16string ResultText();                // units up to the first NUL
  std::u16string ResultUnits(int32_t count);  // raw units 0 .. count-1, NULs included
  // Every text unit from position `from` to the end of the room, and the
  // guard, still hold QVX_FILL.
  void ExpectUntouchedFrom(int32_t from);

  // The host operations the last call made, compared in order.
  std::vector<QvxCall> Log();
  void ExpectOps(const std::vector<Op>& expected);

 private:
  QvxGuardedResult result_{};
  std::vector<HostValue> args_;
  std::vector<HostValue*> argv_;
  bool called_ = false;
};
