// Time of a User5 or User6 call through the stand-in host, per element moved,
// against its floor: a bare loop that makes the same host operations with the
// same references and values and converts nothing. The ratio of the two is
// what the plug-in adds to the host's own cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_fixture.h"
#include "quorvex_test_api.h"

namespace {

using bench::UserCall;

constexpr int32_t REPETITIONS = 5;

// The library multiplies the count by the number of iterations, so callers pass the elements of a
// single iteration.
void CountElements(benchmark::State& state, int32_t elements) {
  // Inverted rate: seconds per element, shown as ns.
  state.counters["per_element"] = benchmark::Counter(
      elements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The start index a name carries, read as the functions read it.
int32_t StartOf(const VarRef& ref) {
  // A positive index is the number of a variable that holds the start, which costs another host
  // read; zero or a negative index is the start itself, negated, so -5 means 5.
  if (ref.index > 0) {
    VarRef index_variable{};
    index_variable.number = static_cast<uint16_t>(ref.index);
    return QVReadInt(&index_variable);
  }
  return -ref.index;
}

void User5Call(benchmark::State& state, int32_t count) {
  bench::SetUpHost(0);
  auto call = std::make_unique<UserCall>();
  bench::PrepareUser5(*call, count);
  User5(&call->result, 2, call->argv);
  // Each element yields two nonzero units, so 1025 elements must give a text of 2050. A shorter
  // run would be divided by the wrong count, so it is refused before timing starts.
  if (bench::ResultLength(*call) != 2 * count) {
    state.SkipWithError("User5 did not read the whole run");
    return;
  }
  for (auto _ : state) {
    User5(&call->result, 2, call->argv);
    benchmark::ClobberMemory();
  }
  CountElements(state, count);
}

void User5Floor(benchmark::State& state, int32_t count) {
  bench::SetUpHost(0);
  for (auto _ : state) {
    // The lookups stay inside the timed loop because a call repeats them too; their cost is spread
    // over the elements.
    VarRef ref;
    VarDef* def = nullptr;
    DBGetVar(&ref, bench::PACKED_ARRAY);
    QVFindVar(&ref, &def, 0, 1);
    const int32_t start = StartOf(ref);
    int32_t sum = 0;
    for (int32_t k = 0; k < count; ++k) {
      // Only the index word changes between reads. It is negated to mean a literal element: start
      // 0 and k 3 give -3.
      ref.index = static_cast<int16_t>(-(start + k));
      sum += QVReadInt(&ref);
    }
    // Keeps the reads' results in use. An element is at most 90 + 256 * 122 = 31322, so 1025 of
    // them sum to about 32 million, well within int32_t.
    benchmark::DoNotOptimize(sum);
  }
  CountElements(state, count);
}

void User6Call(benchmark::State& state, int32_t units) {
  bench::SetUpHost(units);
  auto call = std::make_unique<UserCall>();
  bench::PrepareUser6(*call);
  // Two units share an element and an odd last one gets its own, so 1024 units count as 512
  // elements.
  const auto elements = static_cast<int32_t>(bench::PackedValues(units).size());
  User6(&call->result, 2, call->argv);
  if (call->result.integer != elements) {
    state.SkipWithError("User6 did not write the whole text");
    return;
  }
  for (auto _ : state) {
    User6(&call->result, 2, call->argv);
    benchmark::ClobberMemory();
  }
  CountElements(state, elements);
}

void User6Floor(benchmark::State& state, int32_t units) {
  bench::SetUpHost(units);
  // Packed before the loop, so that the floor's time holds no conversion.
  const std::vector<int32_t> values = bench::PackedValues(units);
  const auto elements = static_cast<int32_t>(values.size());
  for (auto _ : state) {
    VarRef source;
    VarRef ref;
    VarDef* def = nullptr;
    char16_t buffer[1025];
    DBGetVar(&source, bench::SOURCE_TEXT);
    DBGetVar(&ref, bench::TARGET_ARRAY);
    QVFindVar(&ref, &def, 0, 1);
    const int32_t start = StartOf(ref);
    // The text is read for its cost alone; the values written below come from the prepared vector.
    QVReadString(&source, buffer, 1025);
    for (int32_t k = 0; k < elements; ++k) {
      ref.index = static_cast<int16_t>(-(start + k));
      QVWriteInt2(&ref, values[k], -1, -1, -1, 0);
    }
    benchmark::ClobberMemory();
  }
  CountElements(state, elements);
}

// Both functions receive the same size, so a call and its floor move the same number of elements.
struct Case {
  const char* label;
  void (*call)(benchmark::State&, int32_t);
  void (*floor)(benchmark::State&, int32_t);
  int32_t size;  // elements for User5, text units for User6
  const char* unit;
};

const Case CASES[] = {
    {"User5", User5Call, User5Floor, 1025, "elements"},
    {"User5", User5Call, User5Floor, 8, "elements"},
    {"User6", User6Call, User6Floor, 1024, "units"},
    {"User6", User6Call, User6Floor, 16, "units"},
};

// These names both register the benchmarks and look up their medians, so the two uses must agree:
// "User5/1025" pairs with "User5_floor/1025".
std::string CallName(const Case& c) {
  return std::string(c.label) + "/" + std::to_string(c.size);
}
std::string FloorName(const Case& c) {
  return std::string(c.label) + "_floor/" + std::to_string(c.size);
}

// Prints as usual and keeps each case's median time per element.
class PerElementReporter : public benchmark::ConsoleReporter {
 public:
  PerElementReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Only the median aggregate is kept, under the registered name without the library's
      // suffixes for repetitions and minimum time; seconds become nanoseconds.
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      const auto counter = run.counters.find("per_element");
      if (counter != run.counters.end()) ns_[run.run_name.function_name] = counter->second * 1e9;
    }
  }

  void PrintRatios() const {
    std::printf("\nTime per element moved, median of %d runs; floor: the same host operations\n",
                REPETITIONS);
    std::printf("made by a bare loop that converts nothing.\n");
    std::printf("  %-22s %12s %12s %8s\n", "case", "ns/element", "floor", "ratio");
    for (const Case& c : CASES) {
      const auto call = ns_.find(CallName(c));
      const auto floor = ns_.find(FloorName(c));
      // A case filtered out on the command line or skipped with an error has no median, so it gets
      // no row.
      if (call == ns_.end() || floor == ns_.end()) continue;
      const std::string name = std::string(c.label) + ", " + std::to_string(c.size) + " " + c.unit;
      std::printf("  %-22s %12.2f %12.2f %8.2f\n", name.c_str(), call->second, floor->second,
                  call->second / floor->second);
    }
  }

 private:
  std::map<std::string, double> ns_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : CASES) {
    for (auto [name, body] : {std::pair{CallName(c), c.call}, std::pair{FloorName(c), c.floor}}) {
      // The size is bound here and handed to the body after the state.
      benchmark::RegisterBenchmark(name.c_str(), body, c.size)
          ->Repetitions(REPETITIONS)
          ->ReportAggregatesOnly(true)
          ->MinTime(0.2);
    }
  }
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows, so whatever is left is a mistake.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PerElementReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The medians are collected while the benchmarks run, so the table can only come after them.
  reporter.PrintRatios();
  return 0;
}
