// The host side of the User5 and User6 fuzz targets: a host state decoded from
// arbitrary bytes and set up in the stand-in runtime, one call made as a host
// makes it, and what the call did as the host sees it afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "quorvex_test_api.h"

// The elements that the index word can address.
constexpr int32_t ADDRESSABLE_HIGHEST = INDEX_WORD_HIGHEST;

struct FuzzHost {
  int32_t highest = 0;  // highest index of the array A
  bool has_definition = true;
  bool index_variable = false;  // the start comes through I, which may hold any value
  bool plain_name = false;      // A without an index: start 0
  bool unknown_array = false;   // the array argument names no variable
  bool unknown_source = false;  // User6's source argument names no variable
  int32_t start = 0;
  int32_t count = 0;  // User5's element count
  int32_t argc = 2;
  int32_t type0 = 0;
  int32_t type1 = 0;
  int32_t read_string_mode = QVX_READSTRING_NORMAL;
  std::vector<uint16_t> units;  // the rest of the input, at most max_units
};

// type0 and type1 are the codes the function requires; a flag of the input
// puts any other codes in their place.
FuzzHost DecodeFuzzHost(const uint8_t* data, size_t size, int32_t type0, int32_t type1,
                        size_t max_units);
// Resets the runtime and defines the array A and the index variable I.
void DefineHost(const FuzzHost& host);
std::u16string ArrayName(const FuzzHost& host);
bool ArgumentsPass(const FuzzHost& host, int32_t type0, int32_t type1);
// How many elements a run from start processes under the function's own
// limit: it stops at the highest index and where the index word ends.
int32_t RunLength(int32_t start, int64_t limit, int32_t highest);

HostValue TextArg(std::u16string_view text, int32_t type);
HostValue IntArg(int32_t integer, int32_t type);

uint16_t VarNumber(const QvxCall& call);
int16_t IndexWord(const QvxCall& call);
bool SameHostBytes(const QvxCall& a, const QvxCall& b);
bool HostBytesZero(const QvxCall& call);

// One call of a user function with a fresh guarded result record. The
// argument array holds only the two records a function may read (none for a
// count below 2), so that reading any other is an out-of-bounds access.
class HostCall {
 public:
  HostCall(UserFunction fn, int32_t argc, const HostValue& arg0, const HostValue& arg1);
  ~HostCall();
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;

  const HostValue& Result() const { return result_->value; }
  bool ArgumentsUnchanged() const;
  // The host word, the guard and every byte of the text room from this unit
  // on still hold QVX_FILL.
  bool UntouchedFrom(int32_t unit) const;
  std::span<const QvxCall> Log() const { return {log_.data(), logged_}; }

 private:
  std::unique_ptr<QvxGuardedResult> result_;
  std::unique_ptr<HostValue> args_[2];
  HostValue copies_[2];
  // Only grows, so that no input pays for clearing entries it then overwrites.
  std::vector<QvxCall> log_;
  size_t logged_ = 0;
};
