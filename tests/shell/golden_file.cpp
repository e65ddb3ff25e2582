// Holds the output of a whole zelhost run, as the output tests capture it,
// to its expected file with the comparison zelhost --check makes, or writes
// that file anew as zelhost --update does, so that the project's golden
// files have one comparer:
//   golden_file [--update] NAME EXPECTED ACTUAL
// The exit status is the comparison's: 0 the same lines, 1 not, 2 no file.
#include <iostream>
#include <string>
#include <vector>

#include "files.h"
#include "script_check.h"

int main(int argc, char** argv) {
  std::vector<std::string> args = ProgramArguments(argc, argv);
  const bool update = !args.empty() && args[0] == "--update";
  if (update) args.erase(args.begin());
  std::string output;
  if (args.size() != 3 || !ReadWhole(args[2], output)) {
    std::cerr << "usage: golden_file [--update] NAME EXPECTED ACTUAL (a file that can be read)\n";
    return 2;
  }
  const int status = update ? UpdateExpected(args[1], output, std::cout)
                            : CompareWithExpected(args[0], args[1], output, false, std::cout);
  std::cout << std::flush;
  return status;
}
