// Texts too long for a capacity that m_nCapacity and a 32-bit byte count can
// hold: they count as a refused request, so nothing is asked for and the
// inline buffer keeps the empty text. Linux only: the texts are gigabytes
// long, made of one chunk of memory mapped again and again.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "heap_watch.h"
#include "zel_string.h"

namespace {

// One read-only text, ending at the end of the mapping; a text of any length
// up to the whole is a pointer into it.
class HugeText {
 public:
  explicit HugeText(std::size_t max_len) {
    chunks_ = (max_len + 1) / CHUNK_UNITS + 1;
    auto* base = static_cast<char*>(mmap(nullptr, chunks_ * CHUNK_BYTES, PROT_NONE,
                                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    if (base == MAP_FAILED) return;
    base_ = base;
    const int fill = MakeChunk(false);
    const int last = MakeChunk(true);
    for (std::size_t i = 0; i < chunks_; ++i) {
      const int fd = i + 1 < chunks_ ? fill : last;
      if (mmap(base + i * CHUNK_BYTES, CHUNK_BYTES, PROT_READ, MAP_SHARED | MAP_FIXED, fd, 0) ==
          MAP_FAILED) {
        fd_failed_ = true;
      }
    }
    close(fill);
    close(last);
  }
  ~HugeText() {
    if (base_ != nullptr) munmap(base_, chunks_ * CHUNK_BYTES);
  }
  HugeText(const HugeText&) = delete;
  HugeText& operator=(const HugeText&) = delete;

  bool ok() const { return base_ != nullptr && !fd_failed_; }

  const char16_t* OfLength(std::size_t len) const {
    const auto* end = reinterpret_cast<const char16_t*>(base_ + chunks_ * CHUNK_BYTES);
    return end - 1 - len;
  }

 private:
  static constexpr std::size_t CHUNK_BYTES = std::size_t{16} << 20;
  static constexpr std::size_t CHUNK_UNITS = CHUNK_BYTES / 2;

  // A chunk of 'a's; the last one ends in the terminator.
  static int MakeChunk(bool last) {
    const int fd = memfd_create("huge-text", 0);
    if (fd < 0 || ftruncate(fd, CHUNK_BYTES) != 0) return -1;
    void* at = mmap(nullptr, CHUNK_BYTES, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) return -1;
    auto* units = static_cast<char16_t*>(at);
    std::char_traits<char16_t>::assign(units, CHUNK_UNITS, u'a');
    if (last) units[CHUNK_UNITS - 1] = u'\0';
    munmap(at, CHUNK_BYTES);
    return fd;
  }

  char* base_ = nullptr;
  std::size_t chunks_ = 0;
  bool fd_failed_ = false;
};

constexpr std::size_t MAX_CAPACITY = INT32_MAX;

class HugeTextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { huge_ = new HugeText((std::size_t{1} << 32) + 5); }
  static void TearDownTestSuite() { delete huge_; }

  void SetUp() override {
    if (!huge_->ok()) GTEST_SKIP() << "cannot map a text of 4 G units";
  }

  char16_t* Assign(std::size_t len) {
    return AssignText(&s_.m_pszHeap, s_.m_szInline, &s_.m_nCapacity, 64, huge_->OfLength(len));
  }

  void ExpectEmptyInline(const char16_t* held) {
    EXPECT_EQ(held, s_.m_szInline);
    EXPECT_EQ(s_.m_pszHeap, nullptr);
    EXPECT_EQ(s_.m_szInline[0], u'\0');
  }

  static HugeText* huge_;
  HeapWatch heap_;
  CZelString<64> s_{u""};
};

HugeText* HugeTextTest::huge_ = nullptr;

TEST_F(HugeTextTest, LargestCapacityIsStillAskedFor) {
  heap_.RefuseRequests(true);  // rather than fill 4 GB
  ExpectEmptyInline(Assign(MAX_CAPACITY - 1));
  EXPECT_EQ(heap_.Take(), std::vector<HeapCall>{Alloc(2 * MAX_CAPACITY)});
}

// INT32_MAX needs a capacity one too large; 2^32 + 5 would pass for 5 if the
// length were cut to 32 bits.
TEST_F(HugeTextTest, LongerTextsAskForNothing) {
  for (std::size_t len : {MAX_CAPACITY, (std::size_t{1} << 32) + 5}) {
    SCOPED_TRACE(len);
    ExpectEmptyInline(Assign(len));
    EXPECT_EQ(s_.m_nCapacity, 0);
    EXPECT_EQ(heap_.Take(), std::vector<HeapCall>{});
  }
}

TEST_F(HugeTextTest, DoublingPastTheLargestCapacityAsksForNothing) {
  constexpr int32_t CAPACITY = (1 << 30) + 1;  // said of a small block: never written
  s_.m_pszHeap = static_cast<char16_t*>(GlobalAlloc(GMEM_FIXED, 16));
  s_.m_nCapacity = CAPACITY;
  char16_t* const block = s_.m_pszHeap;
  heap_.Take();

  ExpectEmptyInline(Assign(CAPACITY));

  EXPECT_EQ(heap_.Take(), std::vector<HeapCall>{Free(block)});
  EXPECT_EQ(s_.m_nCapacity, 0);
}

}  // namespace
