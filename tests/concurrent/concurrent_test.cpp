// Both functions from eight threads at once, each thread on its own
// variables: every result, every array afterwards and the number of host
// operations equal what the same calls give one at a time. Each thread loads
// the plug-in itself, so its first load happens on a thread other than the
// main one, with other threads loading it at the same moment. A thread that
// cannot load it stops them all, and the test fails saying why.
#include <atomic>
#include <cstdint>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "host_fixture.h"
#include "plugin.h"
#include "threads.h"

namespace {

constexpr int THREADS = 8;
constexpr int ROUNDS = 200;
constexpr int32_t HIGHEST = 700;  // some runs end at the highest index
constexpr int32_t LONGEST_TEXT = 1030;

// Deterministic, so that the concurrent and the one-at-a-time runs make the
// same calls.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int32_t Below(int32_t bound) {
    return static_cast<int32_t>(Next() % static_cast<uint32_t>(bound));
  }

 private:
  uint32_t state_;
};

// One thread's variables, all named with its number.
struct Names {
  explicit Names(int thread)
      : text(Named(u'T', thread)), array(Named(u'A', thread)), index(Named(u'I', thread)) {}
  static std::u16string Named(char16_t letter, int thread) {
    return {letter, static_cast<char16_t>(u'0' + thread)};
  }
  std::u16string text, array, index;
};

struct Outcome {
  std::vector<int32_t> written;      // User6's count, round by round
  std::vector<std::u16string> read;  // User5's text, round by round
  std::vector<int32_t> array;        // the array after the last round
  bool operator==(const Outcome&) const = default;
};

void Define(int thread) {
  const Names names(thread);
  QvxDefineText(names.text.c_str(), u"");
  QvxDefineArray(names.array.c_str(), HIGHEST, 1);
  QvxDefineInt(names.index.c_str(), 0);
}

HostValue TextArg(const std::u16string& text) {
  HostValue value;
  QvxMakeText(&value, text.c_str());
  return value;
}

HostValue IntArg(int32_t integer) {
  HostValue value;
  QvxMakeInt(&value, integer);
  return value;
}

// A call as a host makes it, on this thread's own records.
void CallUser(UserFunction fn, QvxGuardedResult& result, HostValue arg0, HostValue arg1) {
  HostValue* argv[] = {&arg0, &arg1};
  QvxPrepareResult(&result);
  fn(&result.value, 2, argv);
}

// Rounds of User6 packing a text of 0 to 1030 units, any but NUL, from a
// start that is a literal or an index variable, then User5 reading a run
// back from a start of its own.
Outcome Rounds(UserFunctions plugin, int thread) {
  const Names names(thread);
  Random random(static_cast<uint32_t>(thread) + 1);
  Outcome outcome;
  QvxGuardedResult result;
  for (int round = 0; round < ROUNDS; ++round) {
    std::u16string text(static_cast<size_t>(random.Below(LONGEST_TEXT + 1)), u'\0');
    for (char16_t& unit : text) unit = static_cast<char16_t>(1 + random.Below(0xFFFF));
    QvxSetText(names.text.c_str(), text.c_str());
    const int32_t start = random.Below(HIGHEST + 1);
    const bool indexed = random.Below(2) == 0;
    QvxSetInt(names.index.c_str(), start);
    const std::u16string target =
        indexed ? names.array + u"[" + names.index + u"]" : Indexed(names.array, start);
    CallUser(plugin.user6, result, TextArg(names.text), TextArg(target));
    outcome.written.push_back(result.value.type == TYPE_INTEGER ? result.value.integer : -1);

    const int32_t from = random.Below(HIGHEST + 1);
    CallUser(plugin.user5, result, TextArg(Indexed(names.array, from)), IntArg(random.Below(1100)));
    outcome.read.emplace_back(result.value.type == TYPE_STRING ? result.value.text : u"?");
    if (QvxResultGuardIntact(&result) == 0) outcome.read.back() += u"(guard)";
  }
  for (int32_t e = 0; e <= HIGHEST; ++e) {
    int32_t value = 0;
    QvxGetElement(names.array.c_str(), e, &value);
    outcome.array.push_back(value);
  }
  return outcome;
}

class ConcurrentCalls : public HostTest {
 protected:
  // Every host operation made, kept or only counted.
  static int64_t Operations() { return int64_t{QvxLogCount()} + QvxLogDropped(); }
};

TEST_F(ConcurrentCalls, EightThreadsGiveWhatOneAtATimeGives) {
  for (int t = 0; t < THREADS; ++t) Define(t);
  std::vector<Outcome> together(THREADS);
  std::vector<std::string> errors(THREADS);
  std::atomic<int> ready{0};
  std::atomic<int> loaded{0};
  std::atomic<bool> failed{false};
  RunThreads(THREADS, [&](int t) {
    // All threads load at the same moment, then all call at the same moment;
    // one that cannot load lets the others go without calling.
    ready.fetch_add(1);
    while (ready.load() < THREADS) {
    }
    const PluginLibrary plugin;
    if (!plugin.loaded()) {
      errors[static_cast<size_t>(t)] = plugin.error();
      failed.store(true);
      return;
    }
    loaded.fetch_add(1);
    while (loaded.load() < THREADS && !failed.load()) {
    }
    if (!failed.load()) together[static_cast<size_t>(t)] = Rounds(plugin.functions(), t);
  });
  for (int t = 0; t < THREADS; ++t) {
    EXPECT_EQ(errors[static_cast<size_t>(t)], "") << "thread " << t;
  }
  ASSERT_FALSE(failed.load()) << "the plug-in did not load on every thread";
  const int64_t operations_together = Operations();
  EXPECT_EQ(QvxFaultCount(), 0) << QvxFirstFault();

  QvxReset();
  for (int t = 0; t < THREADS; ++t) Define(t);
  const PluginLibrary plugin;
  ASSERT_TRUE(plugin.loaded()) << plugin.error();
  for (int t = 0; t < THREADS; ++t) {
    const Outcome alone = Rounds(plugin.functions(), t);
    EXPECT_TRUE(together[static_cast<size_t>(t)] == alone) << "thread " << t;
    // The rounds really pack and read long runs.
    EXPECT_GT(std::accumulate(alone.written.begin(), alone.written.end(), 0), ROUNDS * 50);
  }
  EXPECT_EQ(operations_together, Operations());
  EXPECT_GT(Operations(), int64_t{THREADS} * ROUNDS * 100);
}

// More threads than one Win32 wait takes (64), all running at once: every
// body has run when RunThreads returns.
TEST(RunThreads, WaitsForMoreThreadsThanOneWaitTakes) {
  constexpr int MANY = 70;
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
  RunThreads(MANY, [&](int) {
    started.fetch_add(1);
    while (started.load() < MANY) std::this_thread::yield();
    finished.fetch_add(1);
  });
  EXPECT_EQ(finished.load(), MANY);
}

}  // namespace
