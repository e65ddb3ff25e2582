// One call of User5 over 1025 elements or of User6 of 1024 units, for
// instructions.sh to count under callgrind. Everything but the call itself
// happens outside the function, so outside what callgrind collects.
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench_fixture.h"

int main(int argc, char** argv) {
  const bool user5 = argc == 2 && std::strcmp(argv[1], "User5") == 0;
  const bool user6 = argc == 2 && std::strcmp(argv[1], "User6") == 0;
  if (!user5 && !user6) {
    std::fprintf(stderr, "usage: %s User5|User6\n", argv[0]);
    return 2;
  }
  bench::SetUpHost(bench::LONGEST_TEXT);
  auto call = std::make_unique<bench::UserCall>();
  if (user5) {
    bench::PrepareUser5(*call, 1025);
    User5(&call->result, 2, call->argv);
    if (bench::ResultLength(*call) != 2 * 1025) return 1;
  } else {
    bench::PrepareUser6(*call);
    User6(&call->result, 2, call->argv);
    if (call->result.integer != bench::LONGEST_TEXT / 2) return 1;
  }
  return 0;
}
