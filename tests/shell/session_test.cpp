// Commands run against the stand-in host, with stand-ins for the plug-in:
// the messages for commands the host cannot carry out, the argument records
// a call hands over, and the shell noticing a plug-in that misbehaves; with
// the real plug-in: the notes after calls, and expect.
#include "session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "call_notes.h"
#include "command_parser.h"
#include "line_reader.h"
#include "quorvex_test_api.h"
#include "script_runner.h"
#include "user_functions.h"

namespace {

// Stands in for User5 in most tests here. Writing the first unit alone is enough, since a text
// ends at its NUL. Being a text result, it also lets the tests provoke "User5 gave a text, but N
// takes a number".
void EmptyText(HostValue* result, int32_t, HostValue**) {
  result->type = TYPE_STRING;
  result->text[0] = u'\0';
}

void Zero(HostValue* result, int32_t, HostValue**) {
  result->type = TYPE_INTEGER;
  result->integer = 0;
}

struct Outcome {
  std::string out;
  std::string errors;  // one message per bad line, each ended by a newline
};

// Runs the lines in one new session, parsing each and running it only if it parsed. A bad line
// adds its message and the next line still runs, so a test that expects exactly one message also
// proves that its setup lines gave none.
Outcome RunLines(UserFunctions functions, const std::vector<std::string>& lines) {
  // Declared before the session that is handed it, so that it is destroyed after that session.
  std::ostringstream out;
  Session session(functions, out);
  session.Start();
  std::string errors;
  for (const std::string& line : lines) {
    const ParseResult parsed = ParseLine(line);
    const std::string error = parsed.error.empty() ? session.Run(parsed.command) : parsed.error;
    if (!error.empty()) errors += error + "\n";
  }
  return {out.str(), errors};
}

// One line to run and what it should say. Whether message is an error or the notes of a call
// depends on the test; where it is empty, the test expects nothing or, in ANoteNamesEveryLoss,
// treats the line as setup.
struct Case {
  std::string line;
  std::string message;
};

TEST(Session, CommandsTheHostCannotCarryOutSayWhy) {
  // The values are picked for the cases below: K is 12, above A's highest index 9, so A[K] is out
  // of range, while N is 7, so the range A[N..2] runs backwards and is empty.
  const std::vector<std::string> setup = {"int N = 7", "int K = 12", "text T = \"Hi\"",
                                          "array A[9]", "array B[3] undefined"};
  // The sums show that the message gives the true value and not a wrapped one: 2147483647 + 1 is
  // reported as 2147483648, and -2147483647 - K with K = 12 as -2147483659. The text cases are one
  // unit over their limits, 2051 against 2050 and 65536 against 65535.
  const Case cases[] = {
      {"set X = 1", "unknown variable X"},
      {"show X", "unknown variable X"},
      {"set A = 1", "A is an array; set one element, as in set A[0] = 1"},
      {"set N = \"x\"", "N takes a number"},
      {"set T = 5", "T takes a text"},
      {"set A[3] = \"x\"", "A[3] takes a number"},
      {"set A[10] = 1", "A[10] is outside A[0..9]"},
      {"set A[-1] = 1", "A[-1] is outside A[0..9]"},
      {"show A[8..10]", "A[10] is outside A[0..9]"},
      {"show B[4]", "B[4] is outside B[0..3]"},
      {"set N[0] = 1", "N is an integer variable, not an array"},
      {"show T[0..1]", "T is a text variable, not an array"},
      {"array Z[131072]", "the highest index of an array is 0 to 131071"},
      {"array Z[-1]", "the highest index of an array is 0 to 131071"},
      {"User5(A, 1)", "argument 1: A is an array; pass its name as a text, \"A\""},
      {"int M = X", "unknown variable X"},
      {"int M = T", "T is a text, but M takes a number"},
      {"text S = N", "N is an integer, but S takes a text"},
      {"int M = A", "A is an array; name one element, as in A[0]"},
      {"show A[X]", "unknown variable X"},
      {"show A[T]", "the index T is not an integer variable"},
      {"set A[K] = 1", "A[12] is outside A[0..9]"},
      {"show A[N..2]", "the range A[7..2] is empty"},
      {"expect X == 1", "unknown variable X"},
      {"expect A[K] == 1", "A[12] is outside A[0..9]"},
      {"User5(\"A\", X)", "argument 2: unknown variable X"},
      {"User5(\"" + std::string(2051, 'x') + "\", 1)",
       "argument 1: a text of 2051 units does not fit a host value (at most 2050)"},
      {"text L = \"" + std::string(65536, 'x') + "\"",
       "a text of 65536 units does not fit a host text variable (at most 65535)"},
      {"set N = User5(\"A\", 1)", "User5 gave a text, but N takes a number"},
      {"int M = A[10]", "A[10] is outside A[0..9]"},
      {"text S = A[1]", "A[1] is an integer, but S takes a text"},
      {"set N = 2147483647 + 1", "the sum leaves the 32 bits of an integer (2147483648 so far)"},
      {"set N = -2147483647 - K", "the sum leaves the 32 bits of an integer (-2147483659 so far)"},
      {"set N = N + T", "T is a text; '+' and '-' take integers"},
      {"set N = N + X", "unknown variable X"},
      {"set N = N + A", "A is an array; name one element, as in A[0]"},
      {"User5(\"A\", A[X])", "argument 2: unknown variable X"},
      {"expect T == X", "unknown variable X"},
      {"text U = User6(\"T\", \"A\")", "User6 gave an integer, but U takes a text"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = setup;
    lines.push_back(c.line);
    // The whole error output is compared, so a second message would fail the case too. Only 60
    // characters of the line are printed on failure, because two of the cases hold thousands.
    EXPECT_EQ(RunLines({EmptyText, Zero}, lines).errors, c.message + "\n") << c.line.substr(0, 60);
  }
}

// The accepted side of the two limits: 65535 units in a variable and 2050 in an argument. The
// third line passes the variable's own text as an argument, so there the smaller limit holds. The
// single expected message shows that the first two lines passed.
TEST(Session, TheLongestTextsFit) {
  const Outcome outcome =
      RunLines({EmptyText, Zero}, {"text L = \"" + std::string(65535, 'x') + "\"",
                                   "User5(\"" + std::string(2050, 'x') + "\", 1)", "User5(L, 1)"});
  EXPECT_EQ(outcome.errors,
            "argument 1: a text of 65535 units does not fit a host value (at most 2050)\n");
}

// What the last call handed over, as the plug-in saw it.
struct Seen {
  // A count no call hands over, so a record that was never filled cannot pass for a call without
  // arguments.
  int32_t argc = -1;
  bool argv_null = false;
  // The three vectors run in parallel, one entry per argument. An argument that is not an integer
  // leaves 0 in integers, and one that is not a text leaves an empty string in texts.
  std::vector<int32_t> types;
  std::vector<int32_t> integers;
  std::vector<std::u16string> texts;
} g_seen;

// Copies the arguments into g_seen during the call, so that the test can look at them after the
// session of RunLines is gone.
void Record(HostValue* result, int32_t argc, HostValue** argv) {
  // The record is global and outlives a call, so it is cleared first; otherwise the vectors would
  // grow from one call to the next.
  g_seen = Seen{};
  g_seen.argc = argc;
  g_seen.argv_null = argv == nullptr;
  // The null test comes first because a call without arguments has no argv to index.
  for (int32_t i = 0; argv != nullptr && i < argc; ++i) {
    g_seen.types.push_back(argv[i]->type);
    // The integer and the text share their storage, so the type decides which of them may be read.
    g_seen.integers.push_back(argv[i]->type == TYPE_INTEGER ? argv[i]->integer : 0);
    g_seen.texts.push_back(argv[i]->type == TYPE_STRING ? argv[i]->text : u"");
  }
  Zero(result, argc, argv);
}

// A quoted argument arrives as the literal text, so "A[1]" stays a name for the plug-in to look
// up. A bare variable arrives as its value: N as the integer -7, T as its two UTF-16 units,
// converted from the UTF-8 of the script line.
TEST(Session, ACallHandsOverOneRecordPerArgument) {
  RunLines({Record, Record}, {"int N = -7", "text T = \"Hé\"", "User6(\"A[1]\", 3, N, T)"});
  EXPECT_EQ(g_seen.argc, 4);
  EXPECT_EQ(g_seen.types,
            (std::vector<int32_t>{TYPE_STRING, TYPE_INTEGER, TYPE_INTEGER, TYPE_STRING}));
  EXPECT_EQ(g_seen.integers, (std::vector<int32_t>{0, 3, -7, 0}));
  EXPECT_EQ(g_seen.texts, (std::vector<std::u16string>{u"A[1]", u"", u"", u"H\u00E9"}));

  // Without arguments the plug-in gets a null argv, not an empty array.
  RunLines({Record, Record}, {"User5()"});
  EXPECT_EQ(g_seen.argc, 0);
  EXPECT_TRUE(g_seen.argv_null);
}

// Type 7 is neither integer nor text. The shell is expected to show the raw word instead, so
// 0x1234 appears as "word 0x00001234".
void UnknownType(HostValue* result, int32_t, HostValue**) {
  result->type = 7;
  result->integer = 0x1234;
}

// Fills the whole room of the text, its last unit included, so that no NUL is left within the
// record for the shell to find.
void NoNul(HostValue* result, int32_t, HostValue**) {
  result->type = TYPE_STRING;
  for (char16_t& unit : result->text) unit = u'x';
}

// The result itself is a good integer 0, so the only thing to report is the changed word. Writing
// 0 can be noticed only if the word held something else before the call.
void TouchesHostWord(HostValue* result, int32_t argc, HostValue** argv) {
  Zero(result, argc, argv);
  result->host = 0;
}

// The reference is made up instead of filled by DBGetVar, and its number belongs to none of the
// few variables the test creates. The read should therefore be reported as misuse of the host,
// even though the result is a valid integer.
void MisusesHost(HostValue* result, int32_t argc, HostValue** argv) {
  Zero(result, argc, argv);
  VarRef nothing{};
  nothing.number = 32767;
  QVReadInt(&nothing);
}

// Looks the array up whatever the count, as a faulty plug-in might; the
// shell's notes must not read arguments that are not there.
void LooksUpAnyway(HostValue* result, int32_t argc, HostValue** argv) {
  EmptyText(result, argc, argv);
  VarRef ref{};
  VarDef* def = nullptr;
  // The count is tested before argv[0] is touched, since argv is null for User5(). The look-up
  // then falls back on A, which the test has declared, so the host still records a look-up
  // although no argument named anything.
  const bool named = argc >= 1 && argv[0]->type == TYPE_STRING;
  if (DBGetVar(&ref, named ? argv[0]->text : u"A")) QVFindVar(&ref, &def, 0, 1);
}

// Reads its start from the index variable, then elements from 0 on: a run
// the notes must measure without overflowing, whatever start it read.
void StartsAnywhere(HostValue* result, int32_t argc, HostValue** argv) {
  // The test sets TOP to 2147483647, the highest 32-bit integer, and passes a count of 5. Start
  // plus count would be 2147483652, which a 32-bit sum cannot hold.
  EmptyText(result, argc, argv);
  VarRef run{};
  VarRef index{};
  VarRef element{};
  VarDef* def = nullptr;
  // Both look-ups must succeed before anything is read, so a run without the array A or the
  // variable TOP simply gives the empty text.
  if (!DBGetVar(&run, u"A[TOP]") || !QVFindVar(&run, &def, 0, 1)) return;
  if (DBGetVar(&index, u"TOP")) QVReadInt(&index);
  if (DBGetVar(&element, u"A")) {
    QVReadInt(&element);
    QVReadInt(&element);
  }
}

// Some of these faults are reported as errors, while a wrong number of arguments is only a note in
// the output. Each case therefore names both what is printed and how the error begins.
TEST(Session, APlugInThatMisbehavesIsCalledOut) {
  const char* const takes = "it takes the array's name (a text) and a count (an integer)\n";
  const struct {
    UserFunction function;
    std::string line;
    std::string out;
    std::string message;
  } cases[] = {
      {UnknownType, "User5(\"A\", 1)", "= type 7, word 0x00001234\n",
       "the plug-in gave a result of unknown type 7"},
      {NoNul, "User5(\"A\", 1)", "= text without its NUL\n",
       "the plug-in's text result is not NUL-terminated within its room"},
      {TouchesHostWord, "User5(\"A\", 1)", "= integer 0\n",
       "the plug-in wrote to the host's word of its result or past the record"},
      {MisusesHost, "User5(\"A\", 1)", "= integer 0\n", "the plug-in misused the host: "},
      {LooksUpAnyway, "User5()",
       std::string("= text \"\" (0 units)\nnote: User5 got 0 arguments; ") + takes, ""},
      {LooksUpAnyway, "User5(\"A\")",
       std::string("= text \"\" (0 units)\nnote: User5 got 1 argument; ") + takes, ""},
      {StartsAnywhere, "User5(\"A[TOP]\", 5)", "= text \"\" (0 units)\n", ""},
  };
  for (const auto& c : cases) {
    // The same function fills both slots, so it does not matter which of the two the line calls.
    const Outcome outcome =
        RunLines({c.function, c.function}, {"array A[9]", "int TOP = 2147483647", c.line});
    EXPECT_EQ(outcome.out, c.out) << c.line;
    // Only as many characters as the message has are compared, since the text after "the plug-in
    // misused the host: " is not fixed here.
    EXPECT_EQ(outcome.errors.substr(0, c.message.size()), c.message) << c.line;
  }
}

// The note lines of a call's output, without "note: ".
std::string Notes(const std::string& out) {
  // Cuts every "note: " up to its newline out of the output, so "note: a\nnote: b\n" becomes
  // "a\nb\n". It searches anywhere in a line, so the texts used by these tests must not contain
  // "note: " themselves.
  std::string notes;
  for (size_t at = out.find("note: "); at != std::string::npos; at = out.find("note: ", at)) {
    const size_t end = out.find('\n', at);
    // The 6 is the length of "note: ", skipped at the front and taken off the length again.
    notes += out.substr(at + 6, end - at - 6) + "\n";
    at = end;
  }
  return notes;
}

// With the real plug-in: what a call prints after its result, read from the
// host operations it made.
TEST(Session, ANoteSaysWhyACallMovedNothing) {
  // One variable for each way a start can fail: U has no definition, K is 12 and above A's highest
  // index 9, and LOW and HIGH lie just outside the 0 to 32768 an element reference can hold.
  const std::vector<std::string> setup = {
      "array A[9]",   "array U[3] undefined", "text T = \"Hello\"", "int N = 3",
      "int LOW = -1", "int HIGH = 32769",     "int K = 12"};
  const Case cases[] = {
      {"User5(\"NOPE\", 1)", "\"NOPE\" names no variable"},
      {"User6(\"hello\", \"A\")", "\"hello\" names no variable"},
      {"User6(\"T\", \"B\")", "\"B\" names no variable"},
      {"User5(\"A[-1]\", 1)",
       "\"A[-1]\" names no variable: an index is a literal 0 to 32768 or an integer variable"},
      {"User5(\"A[32769]\", 1)",
       "\"A[32769]\" names no variable: an index is a literal 0 to 32768 or an integer variable"},
      {"User5(\"A[X]\", 1)", "\"A[X]\" names no variable: there is no variable X"},
      {"User5(\"A[T]\", 1)",
       "\"A[T]\" names no variable: the index variable T is not an integer variable"},
      {"User5(\"T[1]\", 1)", "\"T[1]\" names no variable: T is not an array"},
      {"User5(\"U\", 2)", "U has no definition (QVFindVar gives 0)"},
      {"User6(\"T\", \"U[1]\")", "U has no definition (QVFindVar gives 0)"},
      {"User5(\"A[10]\", 1)", "the start index 10 is above the highest index of A, 9"},
      {"User6(\"T\", \"A[K]\")", "the start index 12 (from K) is above the highest index of A, 9"},
      {"User5(\"A[LOW]\", 1)",
       "the start index -1 (from LOW) is outside what an element reference can hold, 0 to 32768"},
      {"User6(\"T\", \"A[HIGH]\")",
       "the start index 32769 (from HIGH) is outside what an element reference can hold, 0 to "
       "32768"},
      {"User5(\"A\", 0)", "a count of 0 reads no element"},
      {"User5(\"A\")",
       "User5 got 1 argument; it takes the array's name (a text) and a count "
       "(an integer)"},
      {"User6()",
       "User6 got 0 arguments; it takes the names of a variable and of an array (two "
       "texts)"},
      {"User5(\"A\", \"3\")",
       "argument 2 is a text; User5 takes the array's name (a text) and a "
       "count (an integer)"},
      {"User6(T, \"A\")", "\"Hello\" names no variable"},  // the text, not its name
      // The log keeps 63 units of a name: "..." only for one that went on.
      {"User5(\"" + std::string(63, 'N') + "\", 1)",
       "\"" + std::string(63, 'N') + "\" names no variable"},
      {"User5(\"" + std::string(64, 'N') + "\", 1)",
       "\"" + std::string(63, 'N') + "\"... names no variable"},
      {"User6(N, \"A\")",
       "argument 1 is an integer; User6 takes the names of a variable and of "
       "an array (two texts)"},
      // Calls that moved all they were asked to need no note.
      {"User6(\"T\", \"A[7]\")", ""},
      {"User5(\"A\", N)", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = setup;
    lines.push_back(c.line);
    const Outcome outcome = RunLines({User5, User6}, lines);
    // A call that moved nothing is no error by itself. Only --strict turns its notes into
    // failures, and RunLines does not use it.
    EXPECT_EQ(outcome.errors, "") << c.line;
    EXPECT_EQ(Notes(outcome.out), c.message.empty() ? "" : c.message + "\n") << c.line;
  }
}

// Every way a call that moved elements can lose some of what it was given.
TEST(Session, ANoteNamesEveryLoss) {
  // 1030 units are 6 more than the 1024 User6 takes, which is where the 6 in the expected notes
  // comes from.
  const std::string long_text = "text LONG = \"" + std::string(1030, 'x') + "\"";
  const std::vector<std::string> setup = {"array A[99]", "array BIG[40000]", "text T = \"Hello\"",
                                          "int N = 3", long_text};
  // Two characters go into one element, so 1024 take 512 elements, of which A[0..99] has room for
  // 100. "Hello" takes 3: from A[99] one fits, and from BIG[32767] two, elements 32767 and 32768.
  // After T is changed, a run from A[98] stores four characters, so the fifth, U+20AC, is never
  // written and gets no note.
  const Case cases[] = {
      {"User6(\"LONG\", \"A\")",
       "6 characters of the source past 1024 dropped: User6 takes at most 1024\n"
       "the run ended at A[99], the highest index of A: 100 of 512 elements written"},
      {"User6(\"LONG\", \"BIG\")",
       "6 characters of the source past 1024 dropped: User6 takes at most 1024"},
      {"User6(\"T\", \"A[99]\")",
       "the run ended at A[99], the highest index of A: 1 of 3 elements written"},
      {"User6(\"T\", \"BIG[32767]\")",
       "the run ended after element 32768, the highest an element reference can hold: 2 of 3 "
       "elements written"},
      {"set T = \"Zo\u00EB \u20AC5\"", ""},
      {"User6(\"T\", \"A\")",
       "character 5 of the source, U+20AC, is above 255: it comes back changed"},
      {"User6(\"T\", \"A[98]\")",  // the character is not stored at all
       "the run ended at A[99], the highest index of A: 2 of 3 elements written"},
      {"User5(\"T\", 1)", "T is a text variable, not an array"},
      {"User6(\"T\", \"N\")", "N is an integer variable, not an array"},
      {"User5(\"A\", 1, 2, \"x\")", "2 arguments after the second ignored"},
      {"User6(\"T\", \"A\", 1)",
       "1 argument after the second ignored\n"
       "character 5 of the source, U+20AC, is above 255: it comes back changed"},
  };
  std::vector<std::string> lines = setup;
  for (const Case& c : cases) {
    lines.push_back(c.line);
    // The line stays in lines, so later cases replay it with the setup. This makes the order of
    // the cases matter: those after the change of T see the new text.
    if (c.message.empty()) continue;  // a change of the setup from here on
    const Outcome outcome = RunLines({User5, User6}, lines);
    EXPECT_EQ(outcome.errors, "") << c.line;
    EXPECT_EQ(Notes(outcome.out), c.message + "\n") << c.line;
    // Takes the tried call out again, so that what it wrote to the arrays cannot affect the next
    // case.
    lines.pop_back();
  }
}

// The limits of a run, on both sides: a User5 run cut short or capped is
// noted only when the text had not ended (no zero byte) in what it read,
// since only then did the script get less than it asked for; every User6
// run cut short lost characters.
TEST(Session, ALimitIsNotedOnlyWhereTheScriptLosesSomething) {
  // HELL fills two elements exactly and leaves no zero byte, while HELLO fills two and a half, so
  // its third element ends in one. BIG reaches past 32768, so a run in it meets the limit of a
  // reference before the end of the array.
  const std::vector<std::string> setup = {"array A[9]",
                                          "array BIG[40000]",
                                          "text HELLO = \"Hello\"",
                                          "text HELL = \"Hell\"",
                                          "text WORLD = \"Hello World\"",
                                          "text X1024 = \"" + std::string(1024, 'x') + "\"",
                                          "text X1025 = \"" + std::string(1025, 'x') + "\""};
  // X1024 written at BIG[0] fills elements 0 to 511 and this line fills 512 to 1023. BIG[1024],
  // the 1025th element and the last that User5 reads, can then be set by hand: 0x7878 holds two
  // more characters, while 0x0078 holds one and then the zero byte that ends the text.
  const std::string fill_1024 = "User6(\"X1024\", \"BIG[512]\")";
  const std::string end_of_a = "the run ended at A[9], the highest index of A: ";
  const std::string after_32768 =
      "the run ended after element 32768, the highest an element reference can hold: ";
  // The low byte of an element is its first character. Thus 0x4100 in A[9] starts with a zero
  // byte, and the text ends there although the element is not 0.
  const struct {
    std::vector<std::string> lines;  // the last one's notes are compared
    std::string notes;
  } cases[] = {
      // User5 at the array's end.
      {{"User6(\"HELLO\", \"A[5]\")", "User5(\"A[5]\", 10)"}, ""},
      {{"User6(\"HELLO\", \"A[7]\")", "User5(\"A[7]\", 10)"}, ""},
      {{"User6(\"HELL\", \"A[7]\")", "set A[9] = 0x4100", "User5(\"A[7]\", 10)"}, ""},
      {{"User6(\"WORLD\", \"A[7]\")", "User5(\"A[7]\", 3)"}, ""},
      {{"User6(\"WORLD\", \"A[7]\")", "User5(\"A[7]\", 10)"}, end_of_a + "3 of 10 elements read"},
      {{"User6(\"HELL\", \"A[8]\")", "User5(\"A[8]\", 3)"}, end_of_a + "2 of 3 elements read"},
      // User5 at the highest element a reference can hold.
      {{"User6(\"HELLO\", \"BIG[32766]\")", "User5(\"BIG[32766]\", 10)"}, ""},
      {{"User6(\"WORLD\", \"BIG[32766]\")", "User5(\"BIG[32766]\", 10)"},
       after_32768 + "3 of 10 elements read"},
      // User5's count capped: 1025 elements of x, then what the 1025th holds.
      {{"User6(\"HELLO\", \"BIG\")", "User5(\"BIG\", 2000)"}, ""},
      {{"User6(\"X1024\", \"BIG\")", fill_1024, "set BIG[1024] = 0x7878", "User5(\"BIG\", 1025)"},
       ""},
      {{"User6(\"X1024\", \"BIG\")", fill_1024, "set BIG[1024] = 0x0078", "User5(\"BIG\", 2000)"},
       ""},
      {{"User6(\"X1024\", \"BIG\")", fill_1024, "set BIG[1024] = 0x7878", "User5(\"BIG\", 2000)"},
       "a count of 2000 is capped at 1025 elements"},
      {{"User6(\"X1024\", \"A\")", "User5(\"A\", 2000)"},
       "a count of 2000 is capped at 1025 elements\n" + end_of_a + "10 of 1025 elements read"},
      // User6: any run cut short drops characters.
      {{"User6(\"HELLO\", \"A[7]\")"}, ""},
      {{"User6(\"HELLO\", \"A[8]\")"}, end_of_a + "2 of 3 elements written"},
      {{"User6(\"HELLO\", \"BIG[32766]\")"}, ""},
      {{"User6(\"HELLO\", \"BIG[32767]\")"}, after_32768 + "2 of 3 elements written"},
      {{"User6(\"X1024\", \"BIG\")"}, ""},
      {{"User6(\"X1025\", \"BIG\")"},
       "1 character of the source past 1024 dropped: User6 takes at most 1024"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = setup;
    lines.insert(lines.end(), c.lines.begin(), c.lines.end() - 1);
    // The preparing lines may print notes of their own, as User6 with WORLD at A[7] does when 3 of
    // its 6 elements fit. They are run alone first to learn how long their output is; the full run
    // must then print the same beginning, and what follows it belongs to the last line.
    const std::string before = RunLines({User5, User6}, lines).out;
    lines.push_back(c.lines.back());
    const Outcome outcome = RunLines({User5, User6}, lines);
    EXPECT_EQ(outcome.errors, "") << c.lines.back();
    EXPECT_EQ(Notes(outcome.out.substr(before.size())), c.notes.empty() ? "" : c.notes + "\n")
        << c.lines.back();
  }
}

// The note is the line's wording, each {VALUE} standing for any text; only
// the host's reason for refusing a name may follow it, after ": ".
bool WordedBy(const std::string& note, const NoteLine& line) {
  // Walks through the wording piece by piece, a piece being the text between two values. With the
  // wording "a {X} b" and the note "a 12 b", "a " must stand at 0, then " b" is looked for from 2
  // and found at 4, which ends the match at 6, the length of the note.
  const std::string wording = line.begins + line.rest;
  size_t at = 0;  // in the note
  bool after_value = false;
  for (size_t from = 0;;) {
    const size_t open = wording.find('{', from);
    const std::string piece = wording.substr(from, open - from);
    // The first piece must stand at the very start of the note. A later piece may lie any distance
    // on, since the value before it can have any length.
    const size_t found = after_value                                  ? note.find(piece, at)
                         : note.compare(at, piece.size(), piece) == 0 ? at
                                                                      : std::string::npos;
    if (found == std::string::npos) return false;
    at = found + piece.size();
    // No further value, so this was the last piece, and the check after the loop decides whether
    // the note may end here.
    if (open == std::string::npos) break;
    from = wording.find('}', open) + 1;
    after_value = true;
    if (from == wording.size()) return true;  // a value ends the wording
  }
  return at == note.size() || (line.note == Note::NoVariable && note.compare(at, 2, ": ") == 0);
}

// Each note a call prints is worded by one line of those help notes lists,
// and help notes lists no note that no call prints.
TEST(Session, EveryNoteIsWordedByItsLineOfHelpNotes) {
  // One call at least for each kind of note, so a new line in NoteLines() needs a call here that
  // prints it. The order counts: User5("A", 2000) is noted as capped only because the User6 call
  // with LONG has filled A before it and left no zero byte.
  const std::vector<std::string> lines = {
      "array A[9]",
      "array U[3] undefined",
      "array BIG[40000]",
      "text T = \"Hello\"",
      "text P = \"Zo\u00EB \u20AC5\"",
      "text LONG = \"" + std::string(1030, 'x') + "\"",
      "int K = 12",
      "int LOW = -1",
      "User5(\"NOPE\", 1)",
      "User5(\"A[X]\", 1)",
      "User5(\"U\", 2)",
      "User6(\"T\", \"A[K]\")",
      "User5(\"A[LOW]\", 1)",
      "User5(\"A\", 0)",
      "User5(\"A\")",
      "User5(\"A\", \"3\")",
      "User5(\"A\", 1, 2)",
      "User6(\"LONG\", \"A\")",
      "User5(\"A\", 2000)",
      "User6(\"T\", \"BIG[32767]\")",
      "User6(\"P\", \"A\")",
      "User5(\"T\", 1)",
  };
  const Outcome outcome = RunLines({User5, User6}, lines);
  EXPECT_EQ(outcome.errors, "");
  std::vector<bool> printed(NoteLines().size());
  std::istringstream notes(Notes(outcome.out));
  for (std::string note; std::getline(notes, note);) {
    // Exactly one line may fit: none would mean that the help lacks the note, and two that their
    // wordings cannot be told apart.
    int lines_wording = 0;
    for (size_t i = 0; i < NoteLines().size(); ++i) {
      if (!WordedBy(note, NoteLines()[i])) continue;
      ++lines_wording;
      printed[i] = true;
    }
    EXPECT_EQ(lines_wording, 1) << note;
  }
  // The other direction: a help line that no note above matched is reported by how it begins.
  for (size_t i = 0; i < printed.size(); ++i) {
    EXPECT_TRUE(printed[i]) << "no call printed " << NoteBegins(NoteLines()[i]);
  }
}

// Under --strict a line fails by every note it printed, one message each,
// and the script's last line counts those lines beside the expectations.
TEST(ScriptRunner, StrictFailsALineByEachNoteAndTheSummaryCountsIt) {
  std::ostringstream out;
  std::ostringstream err;
  Session session({User5, User6}, out);
  ScriptRunner runner(session, out, err);
  runner.Strict(true);
  const std::vector<std::string> lines = {
      "array A[9]",
      "text X = \"" + std::string(40, 'x') + "\"",
      "User6(\"X\", \"A\")",
      "User5(\"A\", 3)",
      "User5(\"A\", 2000)",
      "expect User5(\"A\", 2000) == \"x\"",  // what else goes wrong comes first
      "int N = User5(\"A\", 30)",
      "expect User5(\"NOPE\", 1) == \"\"",
      "text T = User5(\"A\", 30)"};
  StringLines script(lines);
  runner.Run(script, "s.zel", {});
  const std::string end_of_a = "the run ended at A[9], the highest index of A: 10 of ";
  EXPECT_EQ(err.str(),
            "s.zel:3: --strict: the run ended at A[9], the highest index of A: 10 of 20 elements "
            "written\n"
            "s.zel:5: --strict: a count of 2000 is capped at 1025 elements\n"
            "s.zel:5: --strict: " +
                end_of_a +
                "1025 elements read\n"
                "s.zel:6: expected \"x\" (1 unit), got \"" +
                std::string(20, 'x') +
                "\" (20 units), first difference at unit 2\n"
                "s.zel:7: User5 gave a text, but N takes a number\n"
                "s.zel:8: --strict: \"NOPE\" names no variable\n"
                "s.zel:9: --strict: " +
                end_of_a +
                "30 elements read\n"
                "s.zel: 1 of 2 expectations failed; 4 lines failed under --strict\n");
  EXPECT_EQ(runner.bad(), 6);
}

// The variables are listed by name, not in the order they were made. A long text is cut after 40
// units and followed by its full length.
TEST(Session, VarsListsEveryVariable) {
  EXPECT_EQ(RunLines({EmptyText, Zero}, {"vars"}).out, "  (no variables)\n");
  const Outcome outcome =
      RunLines({EmptyText, Zero},
               {"text T = \"H\u00E9\"", "int N = -1", "array A[99]", "array U[3] undefined",
                "text L = \"" + std::string(50, 'x') + "\"", "vars"});
  EXPECT_EQ(outcome.out,
            "  A = array [0..99]\n"
            "  L = text \"" +
                std::string(40, 'x') +
                "\"... (50 units)\n"
                "  N = integer -1 (0xFFFFFFFF)\n"
                "  T = text \"H\u00E9\" (2 units)\n"
                "  U = array [0..3], no definition\n");
}

TEST(Session, HelpListsTheCommandsOrOne) {
  const Outcome all = RunLines({EmptyText, Zero}, {"help"});
  EXPECT_EQ(all.out.substr(0, all.out.find('\n')),
            "commands, one per line ('#' starts a comment):");
  // The newline and the two spaces tie the word to the start of a help entry, so a mention within
  // another entry's description does not count.
  for (const char* word : {"int", "set", "User5", "expect", "read", "vars", "quit"}) {
    EXPECT_NE(all.out.find("\n  " + std::string(word)), std::string::npos) << word;
  }
  // An alias finds the entry of its command: exit shows the line of quit.
  EXPECT_EQ(RunLines({EmptyText, Zero}, {"help exit"}).out,
            "  quit                           end this script (the next still runs) or the prompt "
            "(exit too)\n");
  const std::string set = RunLines({EmptyText, Zero}, {"help set"}).out;
  EXPECT_EQ(set.substr(0, 12), "  set N = 7 ");
  EXPECT_NE(set.find("  set P = P + N - 1 "), std::string::npos);
}

TEST(Session, ExpectPassesQuietlyAndSaysWhatItGotOtherwise) {
  // L and M are both 1030 units long and differ only at unit 1001, far beyond what a message
  // quotes from the start of a text. The message has to quote the part around the difference
  // instead.
  const std::string long_text = std::string(1000, 'x') + "y" + std::string(29, 'x');
  // The call that sets N also fills A[2] to A[4] with "Hello" and gives 3, the elements written.
  // A[2] is then 'H' in the low byte and 'e' in the high one, 0x6548 or 25928, and A[4] is 'o'
  // with a zero byte, 111.
  const std::vector<std::string> setup = {
      "array A[9]",
      "text T = \"Hello\"",
      "text S = \"Hello\"",
      "int N = User6(\"T\", \"A[2]\")",
      "int I = 2",
      "text L = \"" + long_text + "\"",
      "text M = \"" + std::string(1000, 'x') + "z" + std::string(29, 'x') + "\""};
  const Case cases[] = {
      {"expect N == 3", ""},
      {"expect A[2] == 0x6548", ""},
      {"expect A[I] == 25928", ""},
      {"expect T == \"Hello\"", ""},
      {"expect User5(\"A[2]\", 3) == \"Hello\"", ""},
      {"expect User5(\"A[I]\", N) == \"Hello\"", ""},
      {"expect User6(\"T\", \"A\") == 3", ""},
      {"expect N == 4", "expected 4 (0x00000004), got 3 (0x00000003)"},
      {"expect A[4] == 0", "expected 0 (0x00000000), got 111 (0x0000006F)"},
      {"expect T == \"Hell\"",
       "expected \"Hell\" (4 units), got \"Hello\" (5 units), first difference at unit 5"},
      {"expect User5(\"A[2]\", 2) == \"Hello\"",
       "expected \"Hello\" (5 units), got \"Hell\" (4 units), first difference at unit 5"},
      {"expect T != \"x\"", ""},
      {"expect T != \"Hello\"", "expected a text other than \"Hello\", got it"},
      {"expect N != 3", "expected an integer other than 3 (0x00000003), got it"},
      {"expect T != 3", "expected an integer, got a text: \"Hello\""},
      {"expect L != L",
       "expected a text other than \"xxxxxxxxxxxxxxxxxxxxxxxx\"... (1030 units), got it"},
      {"expect T == S", ""},
      {"expect T != S", "expected a text other than \"Hello\", got it"},
      {"expect N == I", "expected 2 (0x00000002), got 3 (0x00000003)"},
      {"expect A[I] == A[2]", ""},
      {"expect User6(\"T\", \"A\") != N", "expected an integer other than 3 (0x00000003), got it"},
      {"expect L == M",
       "expected 1030 units, got 1030, first difference at unit 1001: expected "
       "...\"xxxxxxxxzxxxxxxxxxxxxxxx\"..., got ...\"xxxxxxxxyxxxxxxxxxxxxxxx\"..."},
      {"expect L == T",
       "expected 5 units, got 1030, first difference at unit 1: expected \"Hello\", got "
       "\"xxxxxxxxxxxxxxxxxxxxxxxx\"..."},
      {"expect T == L",
       "expected 1030 units, got 5, first difference at unit 1: expected "
       "\"xxxxxxxxxxxxxxxxxxxxxxxx\"..., got \"Hello\""},
      {"expect User6(\"T\", \"A[9]\") == 3", "expected 3 (0x00000003), got 1 (0x00000001)"},
      {"expect T == 5", "expected an integer, got a text: \"Hello\""},
      {"expect L == 5",
       "expected an integer, got a text: \"xxxxxxxxxxxxxxxxxxxxxxxx\"... (1030 units)"},
      {"expect N == \"3\"", "expected a text, got an integer: 3 (0x00000003)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = setup;
    lines.push_back(c.line);
    // Only the errors are compared, so a passing expect must add none. A note, such as the one for
    // User6 at A[9], goes to the output and does not disturb the case.
    EXPECT_EQ(RunLines({User5, User6}, lines).errors, c.message.empty() ? "" : c.message + "\n")
        << c.line;
  }
}

// The host, not the shell, knows which arrays lack a definition, through
// every redefinition.
TEST(Session, ShowSaysWhetherAnArrayHasADefinition) {
  // B goes from undefined to defined, then becomes an integer and at last an undefined array
  // again, so a state kept from an earlier B would show. No plug-in function is given, as no line
  // calls one.
  const Outcome shown = RunLines({}, {"array B[3] undefined", "show B", "array B[4]", "show B",
                                      "int B = 1", "array B[2] undefined", "show B"});
  EXPECT_EQ(shown.errors, "");
  EXPECT_EQ(shown.out,
            "  B = array [0..3], no definition\n"
            "  B = array [0..4]\n"
            "  B = array [0..2], no definition\n");
}

// A script saved as UTF-16, in either byte order, with its mark or without,
// gets one message that names its encoding, and none of its lines runs.
TEST(ScriptRunner, AScriptSavedAsUtf16IsNamedOnceAndNotRun) {
  // The second line would fail if it ran, since N is 1, and would add a message of its own to the
  // one expected.
  const std::string script = "int N = 1\r\nexpect N == 2\r\n";
  // The two orders without a mark can be told only from where the zero bytes lie.
  const struct {
    const char* mark;
    bool big_endian;
    const char* encoding;
  } orders[] = {{"\xFF\xFE", false, "UTF-16 LE"},
                {"\xFE\xFF", true, "UTF-16 BE"},
                {"", false, "UTF-16 LE"},
                {"", true, "UTF-16 BE"}};
  for (const auto& order : orders) {
    // Each character of the script is ASCII, so its UTF-16 unit is that byte and a zero byte, the
    // zero first in big-endian order. The pairs are built as strings from a list of characters
    // because a C string would end at the zero.
    std::string bytes = order.mark;
    for (const char c : script)
      bytes += order.big_endian ? std::string{'\0', c} : std::string{c, '\0'};
    // A temporary file is opened in binary mode, so the bytes, "\r\n" included, are read back as
    // written, and it is removed when closed.
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Goes back to the start, which C also requires between writing to a stream and reading from
    // it.
    std::rewind(file);
    LineReader reader(file);
    std::ostringstream out;
    std::ostringstream err;
    Session session({User5, User6}, out);
    ScriptRunner runner(session, out, err);
    runner.Run(reader, "u.zel", {});
    // Closed only after the run, because the reader takes its lines from this file.
    std::fclose(file);
    EXPECT_EQ(err.str(), std::string("u.zel:1: the file is saved as ") + order.encoding +
                             ", not UTF-8: save it as UTF-8\n");
    // The heading with the script's name is still printed, but nothing from its lines.
    EXPECT_EQ(out.str(), "== u.zel\n\n");
    // The whole file counts as one bad line, however many lines it holds.
    EXPECT_EQ(runner.bad(), 1) << order.encoding;
  }
}

}  // namespace
