// CZelString through sequences of texts, with allocations refused at will
// through the native heap seam: every capacity, release and request follows
// the growth rules, the instance never holds two heap buffers, and what it
// returns holds the text (or, after a refused request, the empty text).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "byte_reader.h"
#include "fuzz_check.h"
#include "heap_hooks.h"
#include "zel_string.h"

namespace {

// Texts per input: enough for any path through the growth rules.
constexpr int MAX_TEXTS = 32;
constexpr size_t MAX_TEXT_UNITS = 0x7FF;

// What the heap seam saw since the last look.
struct HeapLog {
  bool refuse_next = false;
  int requests = 0;
  size_t requested_bytes = 0;
  int releases = 0;
  const void* released = nullptr;
  bool released_before_request = true;  // no request came while a buffer was live
  int live = 0;
};

bool OnAlloc(void* context, size_t bytes) {
  auto* log = static_cast<HeapLog*>(context);
  ++log->requests;
  log->requested_bytes = bytes;
  if (log->live != 0) log->released_before_request = false;
  if (log->refuse_next) return false;
  ++log->live;
  return true;
}

void OnFree(void* context, void* block) {
  auto* log = static_cast<HeapLog*>(context);
  ++log->releases;
  log->released = block;
  --log->live;
}

// The capacity rules, kept beside the instance.
struct Model {
  bool heap = false;
  int32_t capacity = 0;
};

// A text of len units, none of them NUL, and its NUL: one unit repeated,
// with other units at both ends, so that a copy cut short or shifted shows.
// Copied from a row made once per unit into a buffer kept from text to text,
// as building or allocating it afresh cost more than the code under test.
std::u16string_view MakeText(size_t len, uint8_t seed) {
  using Row = std::array<char16_t, MAX_TEXT_UNITS>;
  static const std::array<Row, 26> ROWS = [] {
    std::array<Row, 26> made;
    for (size_t r = 0; r < made.size(); ++r) made[r].fill(static_cast<char16_t>(u'a' + r));
    return made;
  }();
  static std::array<char16_t, MAX_TEXT_UNITS + 1> text;
  std::memcpy(text.data(), ROWS[seed % 26].data(), 2 * len);
  if (len > 0) text.front() = static_cast<char16_t>(0xFF00 | seed);
  if (len > 1) text[len - 1] = static_cast<char16_t>(0x0100 | seed);
  text[len] = u'\0';
  return std::u16string_view(text.data(), len);
}

// got holds exactly text: its units, then the NUL. text has no NUL.
bool Holds(const char16_t* got, std::u16string_view text) {
  return got[text.size()] == u'\0' && std::memcmp(got, text.data(), 2 * text.size()) == 0;
}

template <int32_t N>
void Store(CZelString<N>& s, Model& model, HeapLog& log, std::u16string_view text, bool refuse) {
  const auto len = static_cast<int32_t>(text.size());
  const char16_t* old_heap = s.m_pszHeap;
  std::array<char16_t, N> old_inline;
  std::memcpy(old_inline.data(), s.m_szInline, sizeof old_inline);
  const int32_t room = model.heap ? model.capacity : N;
  const bool grows = len > room - 1;
  log = HeapLog{refuse, 0, 0, 0, nullptr, true, log.live};

  char16_t* got = AssignText(&s.m_pszHeap, s.m_szInline, &s.m_nCapacity, N, text.data());

  FUZZ_CHECK(log.released_before_request && log.live <= 1);
  if (grows) {
    const int32_t doubled = 2 * room;
    model.capacity = len + 1 < doubled ? doubled : len + 1;
    FUZZ_CHECK(log.requests == 1 && log.requested_bytes == 2 * static_cast<size_t>(model.capacity));
    FUZZ_CHECK(log.releases == (model.heap ? 1 : 0));
    FUZZ_CHECK(!model.heap || log.released == old_heap);
    model.heap = !refuse;
  } else {
    FUZZ_CHECK(log.requests == 0 && log.releases == 0);
  }
  FUZZ_CHECK(s.m_nCapacity == model.capacity);
  FUZZ_CHECK((s.m_pszHeap != nullptr) == model.heap && log.live == (model.heap ? 1 : 0));
  FUZZ_CHECK(got == (model.heap ? s.m_pszHeap : s.m_szInline));
  // A refused request leaves the empty text inline; a text that did not
  // need the inline buffer leaves it as it was.
  const bool refused = grows && refuse;
  FUZZ_CHECK(refused ? got[0] == u'\0' : Holds(got, text));
  if (model.heap) FUZZ_CHECK(std::u16string_view(s.m_szInline) == old_inline.data());
}

template <int32_t N>
void Run(ByteReader& in, HeapLog& log) {
  Model model;
  {
    CZelString<N> s(u"");
    FUZZ_CHECK(s.m_pszHeap == nullptr && s.m_nCapacity == 0 && s.m_szInline[0] == 0);
    FUZZ_CHECK(log.requests == 0);
    for (int op = 0; op < MAX_TEXTS && in.Left() >= 3; ++op) {
      const uint16_t shape = in.U16();
      const bool refuse = (shape & 0x8000) != 0;
      const size_t len = shape & MAX_TEXT_UNITS;
      Store(s, model, log, MakeText(len, in.U8()), refuse);
    }
    log = HeapLog{false, 0, 0, 0, nullptr, true, log.live};
  }
  // Destruction releases the buffer, once, and only if there is one.
  FUZZ_CHECK(log.releases == (model.heap ? 1 : 0) && log.live == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader in(data, size);
  HeapLog log;
  const HeapHooks hooks{&log, OnAlloc, OnFree};
  SetHeapHooks(&hooks);
  switch (in.U8() % 3) {
    case 0:
      Run<64>(in, log);
      break;
    case 1:
      Run<1>(in, log);
      break;
    default:
      Run<5>(in, log);
      break;
  }
  SetHeapHooks(nullptr);
  return 0;
}
