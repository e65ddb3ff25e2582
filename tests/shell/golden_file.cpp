// Holds the output of a whole zelhost run, as the output tests capture it,
// to its expected file with the comparison zelhost --check makes, or writes
// that file anew as zelhost --update does, so that the project's golden
// files have one comparer:
//   golden_file [--update] NAME EXPECTED ACTUAL
// The exit status is the comparison's: 0 the same lines, 1 not, 2 no file.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "files.h"
#include "script_check.h"

namespace {

bool ReadAll(const std::string& path, std::string& text) {
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) return false;
  char buffer[8192];
  for (size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args = ProgramArguments(argc, argv);
  const bool update = !args.empty() && args[0] == "--update";
  if (update) args.erase(args.begin());
  std::string output;
  if (args.size() != 3 || !ReadAll(args[2], output)) {
    std::cerr << "usage: golden_file [--update] NAME EXPECTED ACTUAL (a file that can be read)\n";
    return 2;
  }
  const int status = update ? UpdateExpected(args[1], output, std::cout)
                            : CompareWithExpected(args[0], args[1], output, false, std::cout);
  std::cout << std::flush;
  return status;
}
