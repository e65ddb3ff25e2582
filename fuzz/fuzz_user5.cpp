// User5 from arbitrary host states: the host operations it makes, the text it
// writes and where it stops, against what a host relies on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_host.h"
#include "user_functions.h"

namespace {

constexpr int32_t MAX_ELEMENTS = 1025;

// Element values for the run, repeated from the input; all zero without any.
void SetElements(const FuzzHost& host) {
  const size_t values = host.units.size() / 2;
  if (values == 0 || host.start < 0 || host.start > host.highest) return;
  const int32_t last = std::min(host.highest, host.start + MAX_ELEMENTS);
  // Value v is units 2v (low half) and 2v + 1, which is how a little-endian
  // host lays an element out: the values are copied whole, a block at a time.
  // A buffer of the largest run, kept: allocating it for every input cost
  // more than filling it.
  static int32_t run[MAX_ELEMENTS + 1];
  const auto length = static_cast<size_t>(last - host.start) + 1;
  for (size_t k = 0; k < length; k += values) {
    std::memcpy(&run[k], host.units.data(), 4 * std::min(values, length - k));
  }
  QvxSetElements(u"A", host.start, static_cast<int32_t>(length), run);
}

// The host operations a call makes before it fails, or before its run.
size_t LookupsBeforeRun(const FuzzHost& host) {
  if (!ArgumentsPass(host, TYPE_STRING, TYPE_INTEGER)) return 0;
  if (host.unknown_array) return 1;
  if (!host.has_definition) return 2;
  return host.index_variable ? 3 : 2;
}

void CheckLookups(const FuzzHost& host, std::span<const QvxCall> log, size_t lookups) {
  if (lookups >= 1) {
    FUZZ_CHECK(log[0].op == QVX_OP_DBGETVAR);
    FUZZ_CHECK((log[0].result != 0) == !host.unknown_array);
  }
  if (lookups >= 2) {
    FUZZ_CHECK(log[1].op == QVX_OP_QVFINDVAR);
    FUZZ_CHECK(log[1].args[0] == 0 && log[1].args[1] == 1);
    FUZZ_CHECK((log[1].result != 0) == host.has_definition);
    FUZZ_CHECK(std::memcmp(log[1].ref, log[0].ref, sizeof log[0].ref) == 0);
  }
  if (lookups >= 3) {
    FUZZ_CHECK(log[2].op == QVX_OP_QVREADINT);
    FUZZ_CHECK(VarNumber(log[2]) == QvxVarNumber(u"I"));
    FUZZ_CHECK(IndexWord(log[2]) == 0 && HostBytesZero(log[2]));
    FUZZ_CHECK(log[2].result == host.start);
  }
}

// Element start + k is read through the array's own reference, and its two
// low bytes become text units 2k and 2k + 1.
void CheckRun(const FuzzHost& host, const HostCall& call, size_t lookups, int32_t n) {
  const std::span<const QvxCall> log = call.Log();
  const char16_t* text = call.Result().text;
  for (int32_t k = 0; k < n; ++k) {
    const QvxCall& read = log[lookups + static_cast<size_t>(k)];
    FUZZ_CHECK(read.op == QVX_OP_QVREADINT);
    FUZZ_CHECK(VarNumber(read) == VarNumber(log[0]) && SameHostBytes(read, log[0]));
    FUZZ_CHECK(IndexWord(read) == static_cast<int16_t>(-(host.start + k)));
    FUZZ_CHECK(text[2 * k] == (read.result & 0xFF));
    FUZZ_CHECK(text[2 * k + 1] == ((read.result >> 8) & 0xFF));
  }
  FUZZ_CHECK(text[2 * n] == 0);
  FUZZ_CHECK(call.UntouchedFrom(2 * n + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzHost host = DecodeFuzzHost(data, size, TYPE_STRING, TYPE_INTEGER, 2 * MAX_ELEMENTS);
  DefineHost(host);
  SetElements(host);
  const HostCall call(User5, host.argc, TextArg(ArrayName(host), host.type0),
                      IntArg(host.count, host.type1));

  FUZZ_CHECK(call.Result().type == TYPE_STRING);
  FUZZ_CHECK(call.ArgumentsUnchanged());
  FUZZ_CHECK(QvxFaultCount() == 0);
  const size_t lookups = LookupsBeforeRun(host);
  const bool runs = lookups >= 2 && host.has_definition;
  const int32_t n =
      runs ? RunLength(host.start, std::min(host.count, MAX_ELEMENTS), host.highest) : 0;
  FUZZ_CHECK(n >= 0 && n <= MAX_ELEMENTS);
  FUZZ_CHECK(call.Log().size() == lookups + static_cast<size_t>(n));
  CheckLookups(host, call.Log(), lookups);
  CheckRun(host, call, lookups, n);
  return 0;
}
