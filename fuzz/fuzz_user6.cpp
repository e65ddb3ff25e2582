// User6 from arbitrary host states and texts of any code units: the host
// operations it makes, the values it writes and where it stops, and for texts
// of codes 1 to 255 the way back through User5.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "fuzz_host.h"
#include "user_functions.h"

namespace {

constexpr size_t MAX_TEXT_UNITS = 1100;
constexpr int32_t TEXT_BUFFER_CHARS = 1025;
constexpr int32_t MAX_WRITES = 512;

// What the host holds: the source text ends at its first NUL.
std::u16string SourceText(const FuzzHost& host) {
  std::u16string text(host.units.begin(), host.units.end());
  return text.substr(0, text.find(u'\0'));
}

// The stand-in host's unterminated fill: the text, then '#' to the end of the
// buffer, with no NUL.
std::u16string FilledText(const std::u16string& source, size_t units) {
  std::u16string filled = source.substr(0, units);
  filled.resize(units, u'#');
  return filled;
}

// The text the function packs: what QVReadString left in its buffer, at most
// the buffer's 1024 units before the NUL. A host that writes nothing leaves
// the cleared buffer, the empty text.
std::u16string PackedText(const FuzzHost& host, const std::u16string& source) {
  switch (host.readStringMode) {
    case QVX_READSTRING_UNTOUCHED:
      return u"";
    case QVX_READSTRING_FILL_NO_NUL:
      return FilledText(source, TEXT_BUFFER_CHARS - 1);
    default:  // normally, and with junk behind the NUL: the text alone
      return source.substr(0, TEXT_BUFFER_CHARS - 1);
  }
}

size_t LookupsBeforeRun(const FuzzHost& host) {
  if (!ArgumentsPass(host, TYPE_STRING, TYPE_STRING)) return 0;
  if (host.unknownSource) return 1;
  if (host.unknownArray) return 2;
  if (!host.hasDefinition) return 3;
  return host.indexVariable ? 5 : 4;
}

void CheckLookups(const FuzzHost& host, std::span<const QvxCall> log, size_t lookups) {
  if (lookups >= 1) {
    FUZZ_CHECK(log[0].op == QVX_OP_DBGETVAR);
    FUZZ_CHECK((log[0].result != 0) == !host.unknownSource);
  }
  if (lookups >= 2) {
    FUZZ_CHECK(log[1].op == QVX_OP_DBGETVAR);
    FUZZ_CHECK((log[1].result != 0) == !host.unknownArray);
  }
  if (lookups >= 3) {
    FUZZ_CHECK(log[2].op == QVX_OP_QVFINDVAR);
    FUZZ_CHECK(log[2].args[0] == 0 && log[2].args[1] == 1);
    FUZZ_CHECK(std::memcmp(log[2].ref, log[1].ref, sizeof log[1].ref) == 0);
    FUZZ_CHECK((log[2].result != 0) == host.hasDefinition);
  }
  if (lookups == 5) {
    FUZZ_CHECK(log[3].op == QVX_OP_QVREADINT);
    FUZZ_CHECK(VarNumber(log[3]) == QvxVarNumber(u"I"));
    FUZZ_CHECK(IndexWord(log[3]) == 0 && HostBytesZero(log[3]));
    FUZZ_CHECK(log[3].result == host.start);
  }
  if (lookups >= 4) {
    const QvxCall& read = log[lookups - 1];
    FUZZ_CHECK(read.op == QVX_OP_QVREADSTRING);
    FUZZ_CHECK(std::memcmp(read.ref, log[0].ref, sizeof log[0].ref) == 0);
    FUZZ_CHECK(read.args[0] == TEXT_BUFFER_CHARS);
  }
}

// Element start + k gets units 2k and 2k + 1 of the text, the second 0 past
// its end, packed unmasked, through the array's own reference.
void CheckWrites(const FuzzHost& host, std::span<const QvxCall> log, size_t lookups,
                 const std::u16string& packed, int32_t n) {
  // The array as the host holds it afterwards, read in one piece.
  int32_t stored[MAX_WRITES];
  FUZZ_CHECK(n == 0 || QvxGetElements(u"A", host.start, n, stored) != 0);
  for (int32_t k = 0; k < n; ++k) {
    const QvxCall& write = log[lookups + static_cast<size_t>(k)];
    const size_t at = 2 * static_cast<size_t>(k);
    const uint32_t first = packed[at];
    const uint32_t second = at + 1 < packed.size() ? packed[at + 1] : 0;
    FUZZ_CHECK(write.op == QVX_OP_QVWRITEINT2);
    FUZZ_CHECK(VarNumber(write) == VarNumber(log[1]) && SameHostBytes(write, log[1]));
    FUZZ_CHECK(IndexWord(write) == static_cast<int16_t>(-(host.start + k)));
    FUZZ_CHECK(write.args[0] == static_cast<int32_t>(first + 256 * second));
    FUZZ_CHECK(write.args[1] == -1 && write.args[2] == -1 && write.args[3] == -1);
    FUZZ_CHECK(write.args[4] == 0);
    FUZZ_CHECK(stored[k] == write.args[0]);
  }
}

bool ByteText(const std::u16string& text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= 1 && c <= 255; });
}

// User5 with the same array name and the count User6 gave reads the text back.
void CheckRoundTrip(const FuzzHost& host, const std::u16string& written, int32_t n) {
  const HostCall back(User5, 2, TextArg(ArrayName(host), TYPE_STRING), IntArg(n, TYPE_INTEGER));
  FUZZ_CHECK(back.Result().type == TYPE_STRING);
  FUZZ_CHECK(std::u16string_view(back.Result().text) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FuzzHost host = DecodeFuzzHost(data, size, TYPE_STRING, TYPE_STRING, MAX_TEXT_UNITS);
  const std::u16string source = SourceText(host);
  DefineHost(host);
  QvxDefineText(u"S", source.c_str());
  QvxSetReadStringMode(host.readStringMode);
  const HostCall call(User6, host.argc, TextArg(host.unknownSource ? u"Q" : u"S", host.type0),
                      TextArg(ArrayName(host), host.type1));

  FUZZ_CHECK(call.Result().type == TYPE_INTEGER);
  FUZZ_CHECK(call.UntouchedFrom(2));
  FUZZ_CHECK(call.ArgumentsUnchanged());
  FUZZ_CHECK(QvxFaultCount() == 0);
  const size_t lookups = LookupsBeforeRun(host);
  const std::u16string packed = PackedText(host, source);
  const int64_t pairs = (static_cast<int64_t>(packed.size()) + 1) / 2;
  const int32_t n = lookups >= 4 ? RunLength(host.start, pairs, host.highest) : 0;
  FUZZ_CHECK(n >= 0 && n <= MAX_WRITES);
  FUZZ_CHECK(call.Result().integer == n);
  FUZZ_CHECK(call.Log().size() == lookups + static_cast<size_t>(n));
  CheckLookups(host, call.Log(), lookups);
  CheckWrites(host, call.Log(), lookups, packed, n);
  const std::u16string written = packed.substr(0, 2 * static_cast<size_t>(n));
  if (n > 0 && host.readStringMode == QVX_READSTRING_NORMAL && ByteText(written)) {
    CheckRoundTrip(host, written, n);
  }
  return 0;
}
