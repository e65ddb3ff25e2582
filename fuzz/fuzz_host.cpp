// Decodes a fuzz input into a host state, makes the one call it asks for and
// reads back what the host sees afterwards.
#include "fuzz_host.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "byte_reader.h"

namespace {

// Bits of the input's first byte. With none set the call is a regular one: known names, a
// definition, a literal index and two arguments of the required types.
enum : uint8_t {
  INDEX_VARIABLE = 1 << 0,
  PLAIN_NAME = 1 << 1,
  NO_DEFINITION = 1 << 2,
  UNKNOWN_ARRAY = 1 << 3,
  UNKNOWN_SOURCE = 1 << 4,
  OTHER_ARGC = 1 << 5,
  OTHER_TYPES = 1 << 6,
};

// Log buffers outlive the calls that fill them: a buffer for a long run is
// too large for the allocator to recycle, and mapping it afresh for every
// input cost more than the call itself.
std::vector<std::vector<QvxCall>>& SpareLogs() {
  static std::vector<std::vector<QvxCall>> spare;
  return spare;
}

}  // namespace

// The order of the reads is the input format, so changing it gives saved inputs another meaning.
// The fixed fields take 14 bytes, argc 4 more and the types 8 more if their flags are set; the
// rest is text units.
FuzzHost DecodeFuzzHost(const uint8_t* data, size_t size, int32_t type0, int32_t type1,
                        size_t max_units) {
  ByteReader in(data, size);
  FuzzHost host;
  const uint8_t flags = in.U8();
  host.index_variable = (flags & INDEX_VARIABLE) != 0;
  host.plain_name = !host.index_variable && (flags & PLAIN_NAME) != 0;
  host.has_definition = (flags & NO_DEFINITION) == 0;
  host.unknown_array = (flags & UNKNOWN_ARRAY) != 0;
  host.unknown_source = (flags & UNKNOWN_SOURCE) != 0;
  host.read_string_mode = in.U8() % 4;  // any QVX_READSTRING_ mode
  host.highest = static_cast<int32_t>(in.U32() % (QVX_HIGHEST_MAX + 1));
  // Read even for a plain name, which ignores it, so that the fields behind it keep their place.
  const uint32_t start = in.U32();
  if (host.index_variable) {
    host.start = static_cast<int32_t>(start);
  } else if (!host.plain_name) {
    // A literal index stays within what the index word can address; only a start from the variable
    // may be negative or larger.
    host.start = static_cast<int32_t>(start % (ADDRESSABLE_HIGHEST + 1));
  }
  host.count = in.I32();
  host.argc = (flags & OTHER_ARGC) != 0 ? in.I32() : 2;
  host.type0 = (flags & OTHER_TYPES) != 0 ? in.I32() : type0;
  host.type1 = (flags & OTHER_TYPES) != 0 ? in.I32() : type1;
  // The units as they lie in the input, little-endian like the host.
  static_assert(std::endian::native == std::endian::little);
  // An odd last byte is dropped: 7 bytes left give 3 units.
  host.units.resize(std::min(in.Left() / 2, max_units));
  if (!host.units.empty()) std::memcpy(host.units.data(), in.Rest(), 2 * host.units.size());
  return host;
}

void DefineHost(const FuzzHost& host) {
  QvxReset();
  QvxDefineArray(u"A", host.highest, host.has_definition ? 1 : 0);
  QvxDefineInt(u"I", host.start);
}

std::u16string ArrayName(const FuzzHost& host) {
  if (host.unknown_array) return u"Z";
  if (host.index_variable) return u"A[I]";
  if (host.plain_name) return u"A";
  std::u16string name = u"A[";
  for (char c : std::to_string(host.start)) name += static_cast<char16_t>(c);
  return name + u"]";
}

bool ArgumentsPass(const FuzzHost& host, int32_t type0, int32_t type1) {
  return host.argc >= 2 && host.type0 == type0 && host.type1 == type1;
}

// Start 5, limit 10 and highest 7 give three elements, 5 to 7. Start 9 would give -1, which is
// raised to 0, as is a negative limit.
int32_t RunLength(int32_t start, int64_t limit, int32_t highest) {
  if (start < 0) return 0;
  int64_t n = std::min<int64_t>(limit, int64_t{highest} - start + 1);
  n = std::min<int64_t>(n, int64_t{ADDRESSABLE_HIGHEST} - start + 1);
  return static_cast<int32_t>(std::max<int64_t>(n, 0));
}

HostValue TextArg(std::u16string_view text, int32_t type) {
  HostValue value;
  // The view need not end in a NUL, so QvxMakeText gets a terminated copy.
  const std::u16string terminated(text);
  QvxMakeText(&value, terminated.c_str());
  value.type = type;
  return value;
}

HostValue IntArg(int32_t integer, int32_t type) {
  HostValue value;
  QvxMakeInt(&value, integer);
  value.type = type;
  return value;
}

uint16_t VarNumber(const QvxCall& call) {
  return static_cast<uint16_t>(call.ref[0] | (call.ref[1] << 8));
}

// Signed, low byte first: FD FF reads as -3, the word for element 3.
int16_t IndexWord(const QvxCall& call) {
  return static_cast<int16_t>(call.ref[2] | (call.ref[3] << 8));
}

// Leaves out the variable number and the index word, which changes from element to element.
bool SameHostBytes(const QvxCall& a, const QvxCall& b) {
  return std::memcmp(a.ref + 4, b.ref + 4, 6) == 0;
}

bool HostBytesZero(const QvxCall& call) {
  return std::all_of(call.ref + 4, call.ref + 10, [](uint8_t b) { return b == 0; });
}

HostCall::HostCall(UserFunction fn, int32_t argc, const HostValue& arg0, const HostValue& arg1)
    : result_(std::make_unique<QvxGuardedResult>()) {
  copies_[0] = arg0;
  copies_[1] = arg1;
  // The function gets argc as given, but the array holds only real records: 7 gives two, 1 gives
  // one, -3 none.
  const int32_t readable = std::clamp(argc, 0, 2);
  std::unique_ptr<HostValue*[]> argv(new HostValue*[readable]);
  for (int32_t i = 0; i < readable; ++i) {
    args_[i] = std::make_unique<HostValue>(copies_[i]);
    argv[i] = args_[i].get();
  }
  QvxPrepareResult(result_.get());
  if (!SpareLogs().empty()) {
    log_ = std::move(SpareLogs().back());
    SpareLogs().pop_back();
  }
  // Cleared right before the call, so that the log holds none of the setup's operations.
  QvxLogClear();
  fn(&result_->value, argc, argv.get());
  logged_ = static_cast<size_t>(QvxLogCount());
  // Entries past logged_ may be left from an earlier call; Log() ends before them.
  if (log_.size() < logged_) log_.resize(logged_);
  QvxLogCopy(0, static_cast<int32_t>(logged_), log_.data());
}

// Hands the buffer on to a later HostCall, so a span from Log() must not outlive this object.
HostCall::~HostCall() {
  SpareLogs().push_back(std::move(log_));
}

bool HostCall::ArgumentsUnchanged() const {
  for (int i = 0; i < 2; ++i) {
    // A record beyond argc was never allocated, so there is nothing to compare.
    if (!args_[i]) continue;
    const HostValue& now = *args_[i];
    const HostValue& before = copies_[i];
    if (now.type != before.type || now.host != before.host) return false;
    if (std::memcmp(now.text, before.text, sizeof now.text) != 0) return false;
  }
  return true;
}

bool HostCall::UntouchedFrom(int32_t unit) const {
  if (QvxResultGuardIntact(result_.get()) == 0) return false;
  static const QvxGuardedResult UNTOUCHED = [] {
    QvxGuardedResult fill;
    QvxPrepareResult(&fill);
    return fill;
  }();
  const size_t from = offsetof(HostValue, text) + 2 * static_cast<size_t>(unit);
  // No byte is left to compare, and past the end the subtraction below would wrap round.
  if (from >= sizeof(HostValue)) return true;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&result_->value);
  const auto* fill = reinterpret_cast<const uint8_t*>(&UNTOUCHED.value);
  return std::memcmp(bytes + from, fill + from, sizeof(HostValue) - from) == 0;
}
