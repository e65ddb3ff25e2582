// What --check compares a script's run with: the expected file beside the
// script, the mark of a script meant to fail, the folder a read is taken
// from, and the crash line as it is compared.
#include "script_check.h"

#include <gtest/gtest.h>

#include <utility>

#include "crash_line.h"
#include "failure_mark.h"
#include "files.h"
#include "paths.h"

namespace {

TEST(ScriptCheck, TheExpectedFileLiesBesideTheScript) {
  EXPECT_EQ(ExpectedFile("examples/01-round-trip.zel"), "examples/01-round-trip.out");
  EXPECT_EQ(ExpectedFile("notes"), "notes.out");
  EXPECT_EQ(ExpectedFile("a.zel.txt"), "a.zel.txt.out");
}

// The whole first line is the mark, but for blanks after it.
TEST(ScriptCheck, TheMarkIsTheWholeFirstLine) {
  const std::pair<const char*, bool> cases[] = {
      {"# zelhost: fails", true},      {"# zelhost: fails \t ", true},
      {"# zelhost: fails not", false}, {" # zelhost: fails", false},
      {"# zelhost: fails\r", false},   {"# zelhost: fail", false},
      {"# ZELHOST: FAILS", false},     {"", false},
  };
  for (const auto& [line, marked] : cases) EXPECT_EQ(IsFailureMark(line), marked) << line;
}

// read takes a relative name from the folder of the file that reads it.
TEST(ScriptCheck, ANameIsTakenFromTheFolderOfTheScript) {
  EXPECT_EQ(FolderOf("examples/08-conventions.zel"), "examples/");
  EXPECT_EQ(FolderOf("08-conventions.zel"), "");
  EXPECT_EQ(FileName("examples/08-conventions.zel"), "08-conventions.zel");
  EXPECT_EQ(PathFrom("examples/", "common setup.zel"), "examples/common setup.zel");
  EXPECT_EQ(PathFrom("", "a.zel"), "a.zel");
  EXPECT_EQ(PathFrom("examples/", "/tmp/a.zel"), "/tmp/a.zel");
  EXPECT_EQ(PathFrom("examples/", "C:\\a.zel"), WINDOWS_NAMES ? "C:\\a.zel" : "examples/C:\\a.zel");
}

// A recorded crash passes again whatever address and code it struck with,
// on either build; where it struck, in which function and what happened
// still count, and no other line is touched.
TEST(ScriptCheck, CrashLinesAreComparedWithoutAddressAndCode) {
  struct Case {
    const char* line;
    const char* compared;
  };
  const Case cases[] = {
      {"b.zel:4: the plug-in crashed in User6: invalid memory access at address 0x10 (SIGSEGV)",
       "b.zel:4: the plug-in crashed in User6: invalid memory access at address 0x? (?)"},
      {"b.zel:4: the plug-in crashed in User6: invalid memory access at address 0x10 "
       "(exception 0xC0000005)\r",
       "b.zel:4: the plug-in crashed in User6: invalid memory access at address 0x? (?)\r"},
      {"(x.zel): the plug-in crashed in User5: arithmetic fault at address 0x7F3A2C (SIGFPE)",
       "(x.zel): the plug-in crashed in User5: arithmetic fault at address 0x? (?)"},
      {"  T = \"at address 0x10 (SIGSEGV)\" (25 units)",
       "  T = \"at address 0x10 (SIGSEGV)\" (25 units)"},
      {"b.zel:4: the plug-in crashed in User6: cut short",
       "b.zel:4: the plug-in crashed in User6: cut short"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MaskedCrashLines(std::string("before\n") + c.line + "\nafter (1)\n"),
              std::string("before\n") + c.compared + "\nafter (1)\n");
  }
}

}  // namespace
