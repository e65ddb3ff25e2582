// Which files the arguments of --check name: the pattern match of the
// wildcards, whole characters at a time, and on Win32 in any letter case.
#include "script_list.h"

#include <gtest/gtest.h>

#include "files.h"

namespace {

TEST(ScriptList, WildcardsMatchWholeCharacters) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.zel", "01-round-trip.zel", true},
      {"*.zel", "01-round-trip.zel~", false},
      {"*.zel", "notes.out", false},
      {"*.zel", ".zel", true},
      {"*.ZEL", "a.zel", false},
      {"0?-*.zel", "07-notes.zel", true},
      {"?\xC3\xB3"
       "d?.zel",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA.zel",
       true},  // one ? per character
      {"??.zel", "\xC5\x81.zel", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"*", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameMatches(c.pattern, c.name, false), c.matches) << c.pattern << " " << c.name;
  }
  EXPECT_TRUE(NameMatches("*.ZEL", "a.zel", true));  // as Windows names are
}

// Win32 names ignore the case of every letter, one UTF-16 unit at a time and
// with no locale; natively ignore_case stays with ASCII letters.
TEST(ScriptList, Win32WildcardsIgnoreCaseBeyondAscii) {
  struct Case {
    const char* pattern;
    const char* name;
    bool on_win32;
  };
  const Case cases[] = {
      {"\xC5\x82*.ZEL",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA.zel",
       true},  // ł* finds Łódź
      {"\xC5\x82?D\xC5\xBA.zel",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA.zel",
       true},  // ? still one character
      {"K\xC3\x84SE*", "K\xC3\xA4se.zel", true},
      {"\xD0\x9F\xD0\xA0\xD0\x98*", "\xD0\xBF\xD1\x80\xD0\xB8.zel", true},
      {"??.ZEL", "\xC5\x81.zel", false},
      {"STRASSE.zel",
       "stra\xC3\x9F"
       "e.zel",
       false},  // no full case mapping: ß is one unit, SS two
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameMatches(c.pattern, c.name, true), WINDOWS_NAMES && c.on_win32)
        << c.pattern << " " << c.name;
  }
}

}  // namespace
