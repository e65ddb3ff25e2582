// The diff --check prints, of two files as they are, for bench/diff.sh to
// time beside diff -u on the same files:
//   zel_diff EXPECTED ACTUAL
// The exit status is diff's: 0 the same lines, 1 not, 2 a file not read.
#include <iostream>
#include <string>

#include "files.h"
#include "line_diff.h"
#include "script_check.h"

int main(int argc, char** argv) {
  std::string expected;
  std::string actual;
  if (argc != 3 || !ReadWhole(argv[1], expected) || !ReadWhole(argv[2], actual)) {
    std::cerr << "usage: zel_diff EXPECTED ACTUAL (two files that can be read)\n";
    return 2;
  }
  const std::string diff = UnifiedDiff(expected, actual, argv[1], argv[2]);
  std::cout << diff << std::flush;
  return diff.empty() ? 0 : 1;
}
