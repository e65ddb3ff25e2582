// The script parser alone: what each form of line becomes, and the message
// for each kind of bad line.
#include "command_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The advice for a NUL in a text, raw or escaped, names a way that works.
constexpr const char* NO_NUL =
    "a text cannot hold a NUL: the host ends a text at it; to try a zero byte, set the element "
    "itself, as in set A[0] = 0x0041";

// Writes a text as its UTF-16 units in hex, so "Hi" becomes [0048 0069] and an empty text [].
// Control characters and lone surrogates stay visible, and a text cannot be mistaken for a number
// or a name.
std::string Units(const std::u16string& text) {
  std::string out;
  for (const char16_t unit : text) {
    if (!out.empty()) out += ' ';
    // A 16-bit unit prints as four digits, so 8 chars hold it and its NUL with room to spare.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(unit));
    out += hex;
  }
  return "[" + out + "]";
}

// The parameter type needs the leading ::, because this function hides the parser's Index. An
// empty variable name marks a literal index; otherwise the name is used and the literal ignored.
std::string Index(const ::Index& index) {
  return index.variable.empty() ? std::to_string(index.literal) : "var " + index.variable;
}

// Turns an operand into text, with "var " before a variable so that N as a variable differs from
// other words. It calls itself for the arguments of a call.
std::string Describe(const Operand& operand) {
  switch (operand.kind) {
    case Operand::Kind::Integer:
      return std::to_string(operand.integer);
    case Operand::Kind::Text:
      return Units(operand.text);
    case Operand::Kind::Variable:
      return "var " + operand.name;
    case Operand::Kind::Element:
      return operand.name + "[" + Index(operand.index) + "]";
    case Operand::Kind::Call:
      // Leaves the switch for the code below, which is reached for calls only, as the other kinds
      // have returned by then.
      break;
  }
  std::string out = operand.function == Function::User5 ? "User5(" : "User6(";
  for (size_t i = 0; i < operand.arguments.size(); ++i) {
    // The separator goes before every argument but the first, so a call without arguments gives
    // "User5()".
    out += (i ? ", " : "") + Describe(operand.arguments[i]);
  }
  return out + ")";
}

// Joins the terms with their signs. The minus of a leading number, as in -7, belongs to the
// integer itself, so "5 - -3" shows a minus operator followed by the integer -3.
std::string Describe(const Sum& sum) {
  std::string out;
  for (const Term& term : sum) {
    // Empty output means this is the first term, which gets no operator in front.
    out += (out.empty() ? "" : term.minus ? " - " : " + ") + Describe(term.operand);
  }
  return out;
}

// A plain variable matches neither test and stays a bare name; an element gets one index, a range
// its two ends with ".." between them, both of which may be literals or variables.
std::string Describe(const Target& target) {
  std::string out = target.name;
  if (target.kind == Target::Kind::Element) out += "[" + Index(target.first) + "]";
  if (target.kind == Target::Kind::Range) {
    out += "[" + Index(target.first) + ".." + Index(target.last) + "]";
  }
  return out;
}

// A canonical form of a command, so that a table can say what a line means.
struct Describer {
  std::string operator()(const Nothing&) const { return "nothing"; }
  // The value is printed even when the line gave none, which is how the table shows the defaults:
  // "int N" reads back as 0 and "text T" as the empty text [].
  std::string operator()(const Define& d) const {
    return (d.type == Define::Type::Integer ? "int " : "text ") + d.name + " = " +
           Describe(d.value);
  }
  // Only the missing definition is spelled out, so "array A[99]" stands for the usual array that
  // has one.
  std::string operator()(const DefineArray& a) const {
    return "array " + a.name + "[" + std::to_string(a.highest) + "]" +
           (a.has_definition ? "" : " undefined");
  }
  std::string operator()(const Set& s) const {
    return "set " + Describe(s.target) + " = " + Describe(s.value);
  }
  std::string operator()(const Show& s) const { return "show " + Describe(s.target); }
  std::string operator()(const Vars&) const { return "vars"; }
  // A call on a line of its own prints just like a call used as a value; both go through the same
  // Describe.
  std::string operator()(const Invoke& c) const { return Describe(c.call); }
  std::string operator()(const Trace& t) const { return t.on ? "trace on" : "trace off"; }
  std::string operator()(const ReadStringMode& m) const {
    return "readstring " + std::to_string(m.mode);  // the runtime's QVX_READSTRING_ value
  }
  std::string operator()(const Expectation& e) const {
    return "expect " + Describe(e.left) + (e.equal ? " == " : " != ") + Describe(e.right);
  }
  // The brackets show exactly where the file name starts and ends, so that quotes left on it or a
  // comment taken into it would be seen.
  std::string operator()(const Read& r) const { return "read [" + r.file + "]"; }
  std::string operator()(const Help& h) const { return "help " + h.command; }
  std::string operator()(const Quit&) const { return "quit"; }
};

// Reduces a line to one string, either "error: " and the message or the command's canonical form,
// so that every table below is a plain comparison of strings. The error is looked at first, as the
// command means nothing when there is one. A new kind of command must get its own operator() in
// Describer, or std::visit does not compile.
std::string Parsed(std::string_view line) {
  const ParseResult result = ParseLine(line);
  if (!result.error.empty()) return "error: " + result.error;
  return std::visit(Describer{}, result.command);
}

// One row: the script line and what Parsed must make of it. In the table of bad lines the meaning
// is the message alone, and the loop there puts "error: " in front.
struct Case {
  const char* line;
  const char* meaning;
};

TEST(CommandParser, EachFormOfLine) {
  // Rows with odd spacing, such as "array B [ 9 ] undefined" or "set P = P+N-1", show that blanks
  // between tokens do not matter. Hex reads back in decimal: 0x4241 is 0x42 * 256 + 0x41 = 16896 +
  // 65 = 16961. A # starts a comment only outside a text.
  const Case cases[] = {
      {"", "nothing"},
      {"  \t \r", "nothing"},
      {"# a comment \xff\x00 with anything", "nothing"},
      {"int N = 5", "int N = 5"},
      {"int N", "int N = 0"},
      {"int _n9=-7 # trailing comment", "int _n9 = -7"},
      {"text T", "text T = []"},
      {"text T = \"Hi\"", "text T = [0048 0069]"},
      {"int N = User6(\"T\", \"A[10]\")", "int N = User6([0054], [0041 005B 0031 0030 005D])"},
      {"array A[99]", "array A[99]"},
      {"array B [ 9 ] undefined", "array B[9] undefined"},
      {"set N = 0x4241", "set N = 16961"},
      {"set A[3] = -1", "set A[3] = -1"},
      {"set T = User5(\"A\", 3)", "set T = User5([0041], 3)"},
      {"show N", "show N"},
      {"show A[7]", "show A[7]"},
      {"show A[0..4]", "show A[0..4]"},
      {"show A[ 2 .. 2 ]", "show A[2..2]"},
      {"User5()", "User5()"},
      {"User5(\"A[IDX]\", N, T, 0)", "User5([0041 005B 0049 0044 0058 005D], var N, var T, 0)"},
      {"User6(5, \"#not a comment\")",
       "User6(5, [0023 006E 006F 0074 0020 0061 0020 0063 006F 006D 006D 0065 006E 0074])"},
      {"trace on", "trace on"},
      {"trace off", "trace off"},
      {"host readstring normal", "readstring 0"},
      {"host readstring untouched", "readstring 1"},
      {"host readstring unterminated", "readstring 2"},
      {"host readstring filled", "readstring 3"},
      {"help", "help "},
      {"help set", "help set"},
      {"help exit", "help exit"},
      {"help notes", "help notes"},
      {"vars", "vars"},
      {"read examples/01-round-trip.zel", "read [examples/01-round-trip.zel]"},
      {"read \"a file.zel\" # comment", "read [a file.zel]"},
      {"quit", "quit"},
      {"exit # done", "quit"},
      {"int M = N", "int M = var N"},
      {"text S = T", "text S = var T"},
      {"set N = User5", "set N = var User5"},
      {"show A[I]", "show A[var I]"},
      {"show A[I..9]", "show A[var I..9]"},
      {"show A[9..J]", "show A[9..var J]"},  // empty or not: known only when run
      {"set A[I] = 0x41", "set A[var I] = 65"},
      {"expect N == 3", "expect var N == 3"},
      {"expect N != -3", "expect var N != -3"},
      {"expect T == S", "expect var T == var S"},
      {"expect T != A[I]", "expect var T != A[var I]"},
      {"int M = A[3]", "int M = A[3]"},
      {"set P = P + 3", "set P = var P + 3"},
      {"set P = P+N-1", "set P = var P + var N - 1"},
      {"int Q = 5 - -3", "int Q = 5 - -3"},
      {"set A[I] = I + 1", "set A[var I] = var I + 1"},
      {"expect A[2] == 0x6548", "expect A[2] == 25928"},
      {"expect A[I] == -1", "expect A[var I] == -1"},
      {"expect T == \"Hi\"", "expect var T == [0048 0069]"},
      {"expect User5(\"A[2]\", 3) == \"\"", "expect User5([0041 005B 0032 005D], 3) == []"},
      {"expect User6(\"T\", \"A\")==3", "expect User6([0054], [0041]) == 3"},
      // Keywords are words only where a command starts.
      {"int int = 1", "int int = 1"},
      {"User5(User5)", "User5(var User5)"},
  };
  // Prints the line on failure, since the rows have no name of their own.
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.line), c.meaning) << c.line;
}

// What help shows as a command's usage is a line the parser takes.
TEST(CommandParser, EveryUsageHelpShowsParses) {
  // HelpFor with an empty name gives the lines for the commands in general, so a command added to
  // the help is covered here without a new row.
  for (const HelpLine& line : HelpFor("")) {
    EXPECT_EQ(ParseLine(line.usage).error, "") << line.usage;
  }
}

// The array's help gives the highest index a definition can hold.
TEST(CommandParser, TheArrayHelpGivesTheHighestIndex) {
  const std::vector<HelpLine> lines = HelpFor("array");
  // Asserted, because lines[0] must not be touched when the help comes back empty.
  ASSERT_FALSE(lines.empty());
  // Compared as a whole, so a change to the largest array has to change the help text and this
  // line together.
  EXPECT_EQ(lines[0].what, "define an array, elements 0 to 99 (at most 131071), all 0");
}

TEST(CommandParser, TextLiteralsAreUtf8MadeUtf16) {
  // A doubled backslash reaches the parser as an escape, a single \x as the raw byte. Both ways of
  // writing é must give 00E9. U+1F600 lies above U+FFFF and becomes a pair: 0x1F600 - 0x10000 =
  // 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
  const Case cases[] = {
      {"text T = \"\\\" \\\\ \\n \\t\"", "text T = [0022 0020 005C 0020 000A 0020 0009]"},
      {"text T = \"\\u00e9\\u20AC\"", "text T = [00E9 20AC]"},
      {"text T = \"\xc3\xa9\xe2\x82\xac\"", "text T = [00E9 20AC]"},  // é€
      {"text T = \"\xf0\x9f\x98\x80\"", "text T = [D83D DE00]"},      // U+1F600
      {"text T = \"\\uD800\"", "text T = [D800]"},                    // a lone surrogate
      {"text T = \"a\tb\"", "text T = [0061 0009 0062]"},             // a raw tab
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.line), c.meaning) << c.line;
}

// Decimal numbers must lie within the signed range, but hex may use all 32 bits and is taken as a
// bit pattern, so 0xFFFFFFFF is -1 and 0x80000000 the smallest integer. One bit more, 0x100000000,
// is out of range. A very long number is shortened in the message.
TEST(CommandParser, IntegersAre32Bit) {
  const Case cases[] = {
      {"int N = 2147483647", "int N = 2147483647"},
      {"int N = -2147483648", "int N = -2147483648"},
      {"int N = 0xFFFFFFFF", "int N = -1"},
      {"int N = 0x80000000", "int N = -2147483648"},
      {"int N = -0x80000000", "int N = -2147483648"},
      {"int N = 007", "int N = 7"},
      {"int N = 2147483648", "error: number 2147483648 is out of range (integers are 32-bit)"},
      {"int N = -2147483649", "error: number -2147483649 is out of range (integers are 32-bit)"},
      {"int N = 0x100000000", "error: number 0x100000000 is out of range (integers are 32-bit)"},
      {"int N = 99999999999999999999999999999999999999999999",
       "error: number 9999999999999999999999999999999999999999... is out of range (integers "
       "are 32-bit)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(c.line), c.meaning) << c.line;
}

// Each message says what was expected and quotes what was found, with unprintable bytes as \x and
// two hex digits. Many rows are near misses of valid lines, so they also fix where the grammar
// ends: "show A[5..3]" is refused because both ends are known, while the earlier table accepts
// "show A[9..J]". For bad UTF-8 the message names the first byte of the faulty sequence.
TEST(CommandParser, BadLinesSayWhatIsWrong) {
  const Case cases[] = {
      {"bogus", "unknown command 'bogus' (try 'help')"},
      {"user5(\"A\", 3)", "unknown command 'user5' (try 'help')"},
      {"@", "expected a command, found '@'"},
      {"\x01", "expected a command, found '\\x01'"},
      {"\xff", "expected a command, found '\\xFF'"},
      {"int", "expected a variable name, found end of line"},
      {"int 5", "expected a variable name, found '5'"},
      {"int N =", "expected a number, a text, a variable or a call, found end of line"},
      {"int N 5", "expected '=', found '5'"},
      {"int N = 5 6", "unexpected '6' after the command"},
      {"int N = \"x\"", "int N takes a number, not a text"},
      {"text T = 5", "text T takes a text in double quotes, not a number"},
      {"set N = (", "expected a number, a text, a variable or a call, found '('"},
      {"expect N", "expected '==' or '!=', found end of line"},
      {"expect N = 3", "expected '==' or '!=', found '='"},
      {"expect 3 == N", "expect takes a variable, an element or a call on the left, found '3'"},
      {"expect A[0..2] == 1", "a range is not one value; name one element, as in A[0]"},
      {"expect User5(\"A\", 1) == User5(\"A\", 1)",
       "a call cannot stand on the right of expect; keep what it gives in a variable first"},
      {"set A[I + 1] = 0", "expected ']', found '+'"},
      {"set P = P + \"x\"",
       "'+' takes integers and integer variables, not a text, an element or a call"},
      {"set T = \"x\" + 1",
       "'+' takes integers and integer variables, not a text, an element or a call"},
      {"set P = P - User5(\"A\", 1)", "'+' and '-' take no call"},
      {"set P = P +", "expected an integer or an integer variable, found end of line"},
      {"text T = S + 1", "text T takes a text in double quotes, not a number"},
      {"help frob", "no command 'frob' (try 'help')"},
      {"vars N", "unexpected 'N' after the command"},
      {"read", "expected the name of a script file, found end of line"},
      {"read \"unterminated", "expected '\"', found end of line"},
      {"show A[I..]", "expected an integer, found ']'"},
      {"int N = 12abc", "bad number '12abc'"},
      {"int N = 0x", "bad number '0x'"},
      {"int N = --5", "expected an integer, found '-'"},
      {"text T = \"abc", "unterminated text: missing closing '\"'"},
      {"text T = \"abc\\", "unterminated text: missing closing '\"'"},
      {"text T = \"a\\qb\"", "unknown escape '\\q' in text; use \\\" \\\\ \\n \\t or \\uXXXX"},
      {"text T = \"\\u12\"", "\\u needs four hex digits, as in \\u00E9"},
      {"text T = \"\\u0000\"", NO_NUL},
      {"text T = \"\x01\"", "control character \\x01 in text; write it as \\u0001"},
      {"text T = \"\x1b\"", "control character \\x1B in text; write it as \\u001B"},
      {"text T = \"\xff\"", "text is not valid UTF-8 (byte \\xFF)"},
      {"text T = \"\xc0\xaf\"", "text is not valid UTF-8 (byte \\xC0)"},          // overlong
      {"text T = \"\xed\xa0\x80\"", "text is not valid UTF-8 (byte \\xED)"},      // surrogate
      {"text T = \"\xf4\x90\x80\x80\"", "text is not valid UTF-8 (byte \\xF4)"},  // > U+10FFFF
      {"text T = \"\xe2\x82\"", "text is not valid UTF-8 (byte \\xE2)"},          // cut short
      {"array A", "expected '[', found end of line"},
      {"array A[5", "expected ']', found end of line"},
      {"array A[5] nodef", "expected 'undefined' or end of line, found 'nodef'"},
      {"set A[1..3] = 5", "set takes one element, not a range"},
      {"show A[5..3]", "the range A[5..3] is empty"},
      {"show", "expected a variable name, found end of line"},
      {"trace maybe", "expected 'on' or 'off', found 'maybe'"},
      {"host foo", "expected 'readstring', found 'foo'"},
      {"host readstring weird",
       "expected 'normal', 'untouched', 'unterminated' or 'filled', found 'weird'"},
      {"User5(\"A\", 3", "expected ')', found end of line"},
      {"User5(\"A\",, 3)", "expected an argument (a number, a text or a variable), found ','"},
      {"User5(((", "expected an argument (a number, a text or a variable), found '('"},
      {"User5(User6(\"T\", \"A\"), 3)", "a call cannot be the argument of a call"},
      {"User5(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)", "a call takes at most 16 arguments"},
      {"int N123456789012345678901234567890123 = 1",
       "name 'N123456789012345678901234567890123' is longer than 32 characters"},
  };
  // Adds the prefix that Parsed puts on errors; a row whose line were accepted would fail here, as
  // its description would lack it.
  for (const Case& c : cases)
    EXPECT_EQ(Parsed(c.line), std::string("error: ") + c.meaning) << c.line;
}

TEST(CommandParser, NulBytesAreJustBadCharacters) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the literal's full length; as a const char* the line would end at the NUL
  // and parse as a valid "int N = 1". The NUL is not skipped like a blank but reported.
  EXPECT_EQ(Parsed("int N = 1\0"sv), "error: unexpected '\\x00' after the command");
  EXPECT_EQ(Parsed("text T = \"a\0b\""sv), std::string("error: ") + NO_NUL);
}

TEST(CommandParser, AThirtyTwoCharacterNameIsTheLongest) {
  // The N stands in for the digit 1, so the digits count the characters: the last 2 is the 32nd.
  // The table of bad lines holds the name that is too long.
  EXPECT_EQ(Parsed("int N2345678901234567890123456789012 = 1"),
            "int N2345678901234567890123456789012 = 1");
}

}  // namespace
