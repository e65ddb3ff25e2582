// The parser of each command word, the table that names them, and the help
// the table gives.
#include "command_parser.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "host_records.h"
#include "line_error.h"
#include "text_format.h"
#include "utf.h"

namespace {

// Compared as plain ASCII ranges, so the locale has no say and a byte of 0x80 or above never
// starts or continues a word.
bool IsWordStart(char c) {
  return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsWordChar(char c) {
  return IsWordStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Enough of a long token to recognise it in a message.
std::string Excerpt(std::string_view token) {
  // The callers pass words and numbers, which are ASCII, so cutting at a byte count cannot split a
  // character.
  constexpr size_t SHOWN = 40;
  if (token.size() <= SHOWN) return CleanBytes(token);
  return CleanBytes(token.substr(0, SHOWN)) + "...";
}

// Neither a raw NUL nor \u0000: the host ends a text at its first NUL. What a
// zero byte does to the plug-in is tried on the array itself.
constexpr const char* NO_NUL =
    "a text cannot hold a NUL: the host ends a text at it; to try a zero byte, "
    "set the element itself, as in set A[0] = 0x0041";

// Used for a line that ends inside a text and for one that ends right after a backslash.
constexpr const char* UNTERMINATED = "unterminated text: missing closing '\"'";

// host readstring WORD: the help of each word, which ends its usage, and the
// stand-in runtime's mode it sets. Parsing and help both read this table.
struct ReadStringWord {
  HelpLine help;
  int32_t mode;
  // The word is whatever follows the usage's last blank, "filled" for "host readstring filled", so
  // a usage must end with its word and carry nothing after it.
  constexpr std::string_view Word() const { return help.usage.substr(help.usage.rfind(' ') + 1); }
};

// The host entry of COMMANDS picks these up by index, 0 to 3, and fills all four of its help
// slots. A fifth word would parse at once, but its help needs a larger Entry::help and one more
// index there.
constexpr ReadStringWord READ_STRING_WORDS[] = {
    {{"host readstring normal", "QVReadString behaves (as at the start)"}, QVX_READSTRING_NORMAL},
    {{"host readstring untouched", "QVReadString leaves the buffer as it was"},
     QVX_READSTRING_UNTOUCHED},
    {{"host readstring unterminated", "QVReadString fills the buffer without a NUL"},
     QVX_READSTRING_FILL_NO_NUL},
    {{"host readstring filled", "QVReadString leaves junk behind the text's NUL"},
     QVX_READSTRING_FILLED},
};

// Reads one line left to right. Each Read* skips leading blanks and throws a
// LineError at the first fault.
class Parser {
 public:
  // Only a view of the line is kept, so the caller's characters must outlive the parser. The
  // commands it returns hold their own copies of names and texts.
  explicit Parser(std::string_view line) : line_(line) {}

  // The command parsers stop once they have what they need; the check here refuses the rest. In
  // "expect N == 3 + 1" the right side is one operand, so the line fails at the '+'.
  Command Run() {
    Command command = ParseCommand();
    if (!AtEnd()) Fail("unexpected " + Found() + " after the command");
    return command;
  }

  // Public because Via calls them from outside the class. All take the command's word so that one
  // function pointer type fits the table, though only ParseDefine and ParseCall look at it.
  Command ParseDefine(std::string_view word);
  Command ParseArray(std::string_view word);
  Command ParseSet(std::string_view word);
  Command ParseShow(std::string_view word);
  Command ParseVars(std::string_view word);
  Command ParseCall(std::string_view word);
  Command ParseExpect(std::string_view word);
  Command ParseTrace(std::string_view word);
  Command ParseHost(std::string_view word);
  Command ParseRead(std::string_view word);
  Command ParseHelp(std::string_view word);
  Command ParseQuit(std::string_view word);

 private:
  // A carriage return counts as a blank, so a line that still carries the one of a CRLF ending
  // parses the same.
  void SkipBlanks() {
    while (pos_ < line_.size() &&
           (line_[pos_] == ' ' || line_[pos_] == '\t' || line_[pos_] == '\r')) {
      ++pos_;
    }
  }

  // Moves the cursor past blanks as a side effect. The '\0' at the end of the line matches nothing
  // the callers look for, so they need no bounds check of their own.
  char Peek() {
    SkipBlanks();
    return pos_ < line_.size() ? line_[pos_] : '\0';
  }

  // A '#' ends the line wherever a token could start. Inside quotes it is an ordinary character,
  // since ReadText walks the bytes without asking here.
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= line_.size() || line_[pos_] == '#';
  }

  // What stands at the cursor, for messages: a whole word, or one character.
  std::string Found() {
    // Also settles that the cursor is inside the line before it is read below. Callers that have
    // already consumed a word set pos_ back first, or the message would name what follows it.
    if (AtEnd()) return "end of line";
    size_t end = pos_;
    while (end < line_.size() && IsWordChar(line_[end])) ++end;
    return "'" + (end > pos_ ? Excerpt(line_.substr(pos_, end - pos_)) : CharacterAt(pos_)) + "'";
  }

  // The character at pos, or its one byte when it is not well-formed UTF-8.
  std::string CharacterAt(size_t pos) const {
    const DecodedPoint decoded = DecodeUtf8(line_.substr(pos));
    return CleanBytes(line_.substr(pos, decoded.length > 0 ? decoded.length : 1));
  }

  // Matches a prefix and does not look at what comes after it, so it suits punctuation; whole
  // words go through ReadChoice. On a mismatch only blanks have been passed, so another token can
  // be tried at the same place.
  bool Accept(std::string_view token) {
    SkipBlanks();
    if (line_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }

  void Expect(std::string_view token) {
    if (!Accept(token)) Fail("expected '" + std::string(token) + "', found " + Found());
  }

  // Gives an empty view, with the cursor on the offending character, when no word starts here;
  // callers test for that. The view points into the line.
  std::string_view ReadWord() {
    SkipBlanks();
    const size_t start = pos_;
    if (pos_ < line_.size() && IsWordStart(line_[pos_])) {
      while (pos_ < line_.size() && IsWordChar(line_[pos_])) ++pos_;
    }
    return line_.substr(start, pos_ - start);
  }

  // The word at the cursor if it is one of the choices, or a message naming them.
  std::string_view ReadChoice(std::initializer_list<std::string_view> choices, const char* named) {
    // Comparing whole words keeps "only" from passing as "on". The cursor goes back before the
    // message so that Found names the rejected word, and as Fail throws, nothing is returned after
    // it.
    const size_t start = pos_;
    const std::string_view word = ReadWord();
    for (const std::string_view choice : choices) {
      if (word == choice) return word;
    }
    pos_ = start;
    Fail(std::string("expected ") + named + ", found " + Found());
  }

  std::string ReadName() {
    const std::string_view word = ReadWord();
    // This test is why a name is never empty, which lets an empty Index::variable stand for a
    // literal index.
    if (word.empty()) Fail("expected a variable name, found " + Found());
    if (word.size() > VARIABLE_NAME_MAX) {
      Fail("name '" + Excerpt(word) + "' is longer than " + std::to_string(VARIABLE_NAME_MAX) +
           " characters");
    }
    return std::string(word);
  }

  int32_t ReadInteger();
  std::u16string ReadText();
  void ReadEscape(std::u16string& text);
  Index ReadIndex();
  Target ReadTarget();
  Operand ReadCall(Function function);
  Operand ReadOperand(const char* expected, const char* no_call);
  Sum ReadSum();
  Command ParseCommand();

  std::string_view line_;
  size_t pos_ = 0;
};

// Decimal -2147483648 to 2147483647, or hex 0x0 to 0xFFFFFFFF taken as the
// 32 bits of the value (so 0xFFFFFFFF is -1), optionally negated.
int32_t Parser::ReadInteger() {
  SkipBlanks();
  const size_t start = pos_;
  // No blank is skipped after the sign, so "-5" is a number and "- 5" is refused.
  const bool negative = Accept("-");
  const bool hex = line_.substr(pos_, 2) == "0x" || line_.substr(pos_, 2) == "0X";
  if (hex) pos_ += 2;
  const size_t first_digit = pos_;
  // 64 bits leave room for one step too many: the last multiplication starts from at most
  // 0xFFFFFFFF and gives at most 0xFFFFFFFFF. That is already beyond every limit below, so further
  // digits are passed over without being added and cannot wrap the value back into range.
  uint64_t magnitude = 0;
  for (; pos_ < line_.size(); ++pos_) {
    const int digit = hex ? HexDigit(line_[pos_]) : (IsDigit(line_[pos_]) ? line_[pos_] - '0' : -1);
    if (digit < 0) break;
    // Past 33 bits the exact value no longer matters: it is out of range.
    if (magnitude <= 0xFFFFFFFFu) magnitude = magnitude * (hex ? 16 : 10) + digit;
  }
  // Nothing numeric stands here at all, so the cursor returns to the start, sign included, for
  // Found. A bare "0x" is left to the malformed case below.
  if (pos_ == first_digit && !hex) {
    pos_ = start;
    Fail("expected an integer, found " + Found());
  }
  // Catches "0x" without digits and a number with word characters glued to it, such as 12ab. The
  // rest of the word is then consumed so that the message shows all of it.
  const bool malformed = pos_ == first_digit || (pos_ < line_.size() && IsWordChar(line_[pos_]));
  while (pos_ < line_.size() && IsWordChar(line_[pos_])) ++pos_;
  const std::string_view token = line_.substr(start, pos_ - start);
  if (malformed) Fail("bad number '" + Excerpt(token) + "'");
  // A minus sign allows one more than the decimal maximum, and the same bound holds for hex:
  // 0xFFFFFFFF is accepted as -1, while -0xFFFFFFFF is out of range.
  const uint64_t limit = negative ? 0x80000000u : (hex ? 0xFFFFFFFFu : 0x7FFFFFFFu);
  if (magnitude > limit) {
    Fail("number " + Excerpt(token) + " is out of range (integers are 32-bit)");
  }
  // The negation is done unsigned and cut to 32 bits, so no signed overflow can occur: 5 becomes
  // 0xFFFFFFFB, which is -5, and 0x80000000 stays itself, which is -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(negative ? 0 - magnitude : magnitude));
}

// Expects the cursor on the backslash and leaves it just past the escape. Each successful call
// appends exactly one UTF-16 unit.
void Parser::ReadEscape(std::u16string& text) {
  ++pos_;  // the backslash
  if (pos_ >= line_.size()) Fail(UNTERMINATED);
  // The character is consumed at once, hence the pos_ - 1 in the message for an unknown escape,
  // which shows a multi-byte character whole.
  const char c = line_[pos_++];
  switch (c) {
    case '"':
      text += u'"';
      return;
    case '\\':
      text += u'\\';
      return;
    case 'n':
      text += u'\n';
      return;
    case 't':
      text += u'\t';
      return;
    case 'u':
      break;
    default:
      Fail("unknown escape '\\" + CharacterAt(pos_ - 1) +
           "' in text; use \\\" \\\\ \\n \\t or \\uXXXX");
  }
  // Each digit shifts the unit by four bits: 00E9 goes 0, 0, 0xE, 0xE9. A character above U+FFFF
  // takes two escapes, one per surrogate, and whether the two pair up is not checked.
  char16_t unit = 0;
  for (int i = 0; i < 4; ++i, ++pos_) {
    const int digit = pos_ < line_.size() ? HexDigit(line_[pos_]) : -1;
    if (digit < 0) Fail("\\u needs four hex digits, as in \\u00E9");
    unit = static_cast<char16_t>(unit * 16 + digit);
  }
  if (unit == 0) Fail(NO_NUL);
  text += unit;
}

std::u16string Parser::ReadText() {
  if (Peek() != '"') Fail("expected a text in double quotes, found " + Found());
  ++pos_;
  std::u16string text;
  while (pos_ < line_.size()) {
    // Read straight from the line, not through Peek, so blanks within the quotes are kept.
    const char c = line_[pos_];
    if (c == '"') {
      ++pos_;
      return text;
    }
    if (c == '\\') {
      ReadEscape(text);
      continue;
    }
    const DecodedPoint decoded = DecodeUtf8(line_.substr(pos_));
    // This test must precede the advance by decoded.length below: with a length of 0 the loop
    // would never move on.
    if (decoded.length == 0) Fail("text is not valid UTF-8 (byte " + CharacterAt(pos_) + ")");
    if (decoded.point == 0) Fail(NO_NUL);
    if (decoded.point < 0x20 && decoded.point != '\t') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(decoded.point));
      Fail("control character " + CharacterAt(pos_) + " in text; write it as " + escape);
    }
    AppendUtf16(text, decoded.point);
    pos_ += decoded.length;
  }
  Fail(UNTERMINATED);
}

Index Parser::ReadIndex() {
  Index index;
  // The first character decides, and the member not read keeps its default. A negative literal
  // passes, since no bounds are known here.
  if (IsWordStart(Peek())) {
    index.variable = ReadName();
  } else {
    index.literal = ReadInteger();
  }
  return index;
}

Target Parser::ReadTarget() {
  Target target;
  target.name = ReadName();
  if (!Accept("[")) return target;
  target.kind = Target::Kind::Element;
  target.first = ReadIndex();
  // A single element is thus a range of one, with both ends set, and passes the emptiness test
  // below without a case of its own.
  target.last = target.first;
  if (Accept("..")) {
    target.kind = Target::Kind::Range;
    target.last = ReadIndex();
  }
  Expect("]");
  const bool literal = target.first.variable.empty() && target.last.variable.empty();
  if (literal && target.last.literal < target.first.literal) {
    Fail("the range " + RangeName(target.name, target.first, target.last) + " is empty");
  }
  return target;
}

// The function's name is already consumed, so the cursor stands before the parenthesis.
Operand Parser::ReadCall(Function function) {
  Operand call;
  call.kind = Operand::Kind::Call;
  call.function = function;
  Expect("(");
  if (Accept(")")) return call;
  do {
    // Tested before the next argument is read, so exactly ARGUMENTS_MAX are accepted and the one
    // after fails. A trailing comma fails in ReadOperand, which finds ')' instead of a value.
    if (call.arguments.size() == ARGUMENTS_MAX) {
      Fail("a call takes at most " + std::to_string(ARGUMENTS_MAX) + " arguments");
    }
    call.arguments.push_back(ReadOperand("an argument (a number, a text or a variable)",
                                         "a call cannot be the argument of a call"));
  } while (Accept(","));
  Expect(")");
  return call;
}

// A literal, a variable, an element or (unless no_call says why not) a call.
Operand Parser::ReadOperand(const char* expected, const char* no_call) {
  // The kind starts as Integer, so the number branch below sets only the value. Calls nest no
  // deeper than one level, because ReadCall passes a no_call text for each argument.
  Operand operand;
  const char c = Peek();
  if (c == '"') {
    operand.kind = Operand::Kind::Text;
    operand.text = ReadText();
    return operand;
  }
  if (c == '-' || IsDigit(c)) {
    operand.integer = ReadInteger();
    return operand;
  }
  if (!IsWordStart(c)) Fail(std::string("expected ") + expected + ", found " + Found());
  const size_t start = pos_;
  Function function = Function::User5;
  // A function's name counts as a call only with a parenthesis after it, blanks allowed between.
  // Without one, the cursor goes back and the word is read as a variable's name.
  if (FindFunction(ReadWord(), function) && Peek() == '(') {
    if (no_call != nullptr) Fail(no_call);
    return ReadCall(function);
  }
  pos_ = start;
  operand.kind = Operand::Kind::Variable;
  operand.name = ReadName();
  if (!Accept("[")) return operand;
  operand.kind = Operand::Kind::Element;
  operand.index = ReadIndex();
  if (Accept(".."))
    Fail("a range is not one value; name one element, as in " + ElementName(operand.name, 0));
  Expect("]");
  return operand;
}

// A term on either side of sign: an integer literal or a variable (whose
// kind is checked when the sum is worked).
void CheckTerm(const Operand& operand, char sign) {
  // A variable passes whatever it holds, since the parser knows no variables.
  if (operand.kind == Operand::Kind::Integer || operand.kind == Operand::Kind::Variable) return;
  Fail(std::string("'") + sign +
       "' takes integers and integer variables, not a text, an element or a call");
}

// One operand, or integers and variables joined by + and -.
Sum Parser::ReadSum() {
  Sum sum;
  sum.push_back({false, ReadOperand("a number, a text, a variable or a call", nullptr)});
  // By now the operand before has been read, so a '-' here is an operator even without blanks:
  // "5-3" is two terms. The next operand may bring its own sign, as in "5 - -3".
  for (char c = Peek(); c == '+' || c == '-'; c = Peek()) {
    ++pos_;
    // The first operand is judged only once an operator follows, because on its own it may be a
    // text, an element or a call.
    CheckTerm(sum.front().operand, c);
    if (sum.size() == TERMS_MAX) Fail("a sum has at most " + std::to_string(TERMS_MAX) + " terms");
    // The sign is kept beside the operand, not applied to it: "P + N - 1" gives P, N and a 1
    // marked minus.
    Term term{c == '-',
              ReadOperand("an integer or an integer variable", "'+' and '-' take no call")};
    CheckTerm(term.operand, c);
    sum.push_back(std::move(term));
  }
  return sum;
}

Command Parser::ParseDefine(std::string_view word) {
  Define define;
  // The table sends only "int" and "text" here, so whatever is not "int" is a text.
  define.type = word == "int" ? Define::Type::Integer : Define::Type::Text;
  define.name = ReadName();
  if (AtEnd()) {
    // Without a value the variable gets an explicit literal, 0 or the empty text, so a Define
    // always carries at least one term.
    Operand empty;
    empty.kind =
        define.type == Define::Type::Integer ? Operand::Kind::Integer : Operand::Kind::Text;
    define.value.push_back({false, empty});
    return define;
  }
  Expect("=");
  define.value = ReadSum();
  const Operand::Kind kind = define.value.front().operand.kind;
  // Looking at the first operand alone would let "text T = A + B" through, since it starts with a
  // variable; the number of terms gives it away. A lone variable, element or call passes both
  // tests below, as its type is unknown here.
  const bool sum = define.value.size() > 1;
  if (define.type == Define::Type::Integer && kind == Operand::Kind::Text) {
    Fail("int " + define.name + " takes a number, not a text");
  }
  if (define.type == Define::Type::Text && (kind == Operand::Kind::Integer || sum)) {
    Fail("text " + define.name + " takes a text in double quotes, not a number");
  }
  return define;
}

Command Parser::ParseArray(std::string_view) {
  DefineArray array;
  array.name = ReadName();
  Expect("[");
  // This is the highest index, not a count: "array A[99]" has 100 elements. Any 32-bit number is
  // taken here, without a comparison against DEF_HIGHEST_MAX.
  array.highest = ReadInteger();
  Expect("]");
  if (AtEnd()) return array;
  ReadChoice({"undefined"}, "'undefined' or end of line");
  array.has_definition = false;
  return array;
}

Command Parser::ParseSet(std::string_view) {
  Set set;
  set.target = ReadTarget();
  // Target can hold a range because show shares it; this line keeps ranges out of Set.
  if (set.target.kind == Target::Kind::Range) Fail("set takes one element, not a range");
  Expect("=");
  set.value = ReadSum();
  return set;
}

Command Parser::ParseShow(std::string_view) {
  return Show{ReadTarget()};
}

Command Parser::ParseVars(std::string_view) {
  return Vars{};
}

// The table sends only the functions' names here.
Command Parser::ParseCall(std::string_view word) {
  Function function = Function::User5;
  // The result can be ignored because both words of this table entry come from FUNCTION_NAMES.
  FindFunction(word, function);
  return Invoke{ReadCall(function)};
}

Command Parser::ParseExpect(std::string_view) {
  Expectation expect;
  const char c = Peek();
  // ReadOperand would accept a literal, so one on the left has to be refused before it is called.
  if (c == '"' || c == '-' || IsDigit(c)) {
    Fail("expect takes a variable, an element or a call on the left, found " + Found());
  }
  expect.left = ReadOperand("a variable, an element or a call", nullptr);
  if (Accept("!=")) {
    expect.equal = false;
  } else if (!Accept("==")) {
    Fail("expected '==' or '!=', found " + Found());
  }
  expect.right = ReadOperand("a number, a text, a variable or an element",
                             "a call cannot stand on the right of expect; keep what it gives in "
                             "a variable first");
  return expect;
}

Command Parser::ParseTrace(std::string_view) {
  return Trace{ReadChoice({"on", "off"}, "'on' or 'off'") == "on"};
}

Command Parser::ParseHost(std::string_view) {
  ReadChoice({"readstring"}, "'readstring'");
  const size_t start = pos_;
  const std::string_view word = ReadWord();
  // Goes through the table instead of ReadChoice, so that a word added there is accepted and named
  // in the message without a change here.
  for (const ReadStringWord& choice : READ_STRING_WORDS) {
    if (word == choice.Word()) return ReadStringMode{choice.mode};
  }
  pos_ = start;
  std::string named;
  const size_t count = std::size(READ_STRING_WORDS);
  for (size_t i = 0; i < count; ++i) {
    // With four words the list reads 'normal', 'untouched', 'unterminated' or 'filled': the last
    // separator is " or ", the others commas.
    if (i > 0) named += i + 1 == count ? " or " : ", ";
    named += "'" + std::string(READ_STRING_WORDS[i].Word()) + "'";
  }
  Fail("expected " + named + ", found " + Found());
}

// A file name without blanks, or any name in double quotes (taken as it is,
// without escapes).
Command Parser::ParseRead(std::string_view) {
  Read read;
  SkipBlanks();
  const bool quoted = Accept("\"");
  const size_t start = pos_;
  // An unquoted name runs to the next space or tab, so a '#' inside it belongs to the name and
  // starts no comment.
  while (pos_ < line_.size() &&
         (quoted ? line_[pos_] != '"' : line_[pos_] != ' ' && line_[pos_] != '\t')) {
    ++pos_;
  }
  read.file = std::string(line_.substr(start, pos_ - start));
  if (quoted) Expect("\"");
  // Reached by a bare "read" and by an empty pair of quotes alike.
  if (read.file.empty()) Fail("expected the name of a script file, found " + Found());
  return read;
}

Command Parser::ParseHelp(std::string_view) {
  Help help;
  if (AtEnd()) return help;
  const size_t start = pos_;
  help.command = std::string(ReadWord());
  // The empty word must be caught first, since HelpFor takes it to mean every command and would
  // report it as known. HELP_NOTES is let through by name because it is a topic, not a command in
  // the table.
  if (help.command.empty() || (help.command != HELP_NOTES && HelpFor(help.command).empty())) {
    pos_ = start;
    Fail("no command " + Found() + " (try 'help')");
  }
  return help;
}

Command Parser::ParseQuit(std::string_view) {
  return Quit{};
}

// A command's parser as the table holds it.
template <Command (Parser::*parse)(std::string_view)>
Command Via(Parser& parser, std::string_view word) {
  // Turns a member function into a plain one: the method is a template argument, so each
  // instantiation has an ordinary address the table can store.
  return (parser.*parse)(word);
}

// The array's help names the highest index a definition holds.
const std::string ARRAY_HELP =
    "define an array, elements 0 to 99 (at most " + std::to_string(DEF_HIGHEST_MAX) + "), all 0";

// The commands: their words, their parsers and their help, in the order
// help lists them.
struct Entry {
  // An empty alias means there is none. Help lines not given in the table are left empty, and
  // HelpFor skips them by their empty usage.
  std::string_view word;
  std::string_view alias;
  Command (*parse)(Parser& parser, std::string_view word);
  HelpLine help[4];  // the unused ones empty
};

// Must stay below ARRAY_HELP, which is built at start-up: variables of one source file are
// initialised in the order they are defined. User5 and User6 share an entry as word and alias, and
// ParseCall tells them apart by the word typed.
const Entry COMMANDS[] = {
    {"int",
     "",
     Via<&Parser::ParseDefine>,
     {{"int N = 5", "define an integer variable (int N gives 0), or redefine one"}}},
    {"text",
     "",
     Via<&Parser::ParseDefine>,
     {{"text T = \"Caf\\u00E9\"", "define a text variable (text T gives the empty text)"},
      {"text Q = \"\\\" \\\\ \\n \\t \\u00E9\"", "the escapes a text can hold"}}},
    {"array",
     "",
     Via<&Parser::ParseArray>,
     {{"array A[99]", ARRAY_HELP},
      {"array B[9] undefined", "an array whose name resolves but has no definition"}}},
    {"set",
     "",
     Via<&Parser::ParseSet>,
     {{"set N = 7", "set a variable to a literal, a variable, an element or a call"},
      {"set A[I] = 0x4241", "set one element; an index is a literal or an integer variable"},
      {"set P = P + N - 1", "add and subtract integers and integer variables (32-bit)"}}},
    {"show",
     "",
     Via<&Parser::ParseShow>,
     {{"show A[0..4]", "show a variable, an element or a range of elements"}}},
    {"vars",
     "",
     Via<&Parser::ParseVars>,
     {{"vars", "list every variable with its kind and value"}}},
    {FUNCTION_NAMES[0],
     FUNCTION_NAMES[1],
     Via<&Parser::ParseCall>,
     {{"User6(\"T\", \"A[10]\")", "call the plug-in; print its result, then a note per loss"},
      {"User5(\"A[IDX]\", N)", "arguments: literals, variables or elements, any count"},
      {"set T = User5(\"A\", N)", "keep what a call gives (int N = User6(...) too)"}}},
    {"expect",
     "",
     Via<&Parser::ParseExpect>,
     {{"expect N == 3", "fail the line unless it holds; == or !="},
      {"expect User5(\"A\", 1) != T", "left: a variable, an element or a call; right: no call"}}},
    {"trace",
     "",
     Via<&Parser::ParseTrace>,
     {{"trace on", "print every host operation a call makes (trace off to stop)"}}},
    {"host",
     "",
     Via<&Parser::ParseHost>,
     {READ_STRING_WORDS[0].help, READ_STRING_WORDS[1].help, READ_STRING_WORDS[2].help,
      READ_STRING_WORDS[3].help}},
    {"read",
     "",
     Via<&Parser::ParseRead>,
     {{"read FILE", "run the commands of a script file in this host"},
      {"read \"my setup.zel\"", "a name from the reading file's folder; typed, the current one"}}},
    {"help",
     "",
     Via<&Parser::ParseHelp>,
     {{"help", "list the commands (help set: one command)"},
      {"help notes", "what each note after a call says, and when it comes"}}},
    {"quit",
     "exit",
     Via<&Parser::ParseQuit>,
     {{"quit", "end this script (the next still runs) or the prompt (exit too)"}}},
};

bool Names(const Entry& entry, std::string_view word) {
  // Without the check on the alias, an empty word would match every entry that has none.
  return word == entry.word || (!entry.alias.empty() && word == entry.alias);
}

const Entry* Find(std::string_view word) {
  for (const Entry& entry : COMMANDS) {
    if (Names(entry, word)) return &entry;
  }
  return nullptr;
}

Command Parser::ParseCommand() {
  // A blank or comment line succeeds as Nothing, and Run then finds the end of the line as after
  // any other command.
  if (AtEnd()) return Nothing{};
  const size_t start = pos_;
  const std::string_view word = ReadWord();
  if (word.empty()) Fail("expected a command, found " + Found());
  const Entry* entry = Find(word);
  if (entry == nullptr) {
    pos_ = start;
    Fail("unknown command '" + Excerpt(word) + "' (try 'help')");
  }
  // The cursor now stands just past the command's word, which is where each Parse method expects
  // to begin.
  return entry->parse(*this, word);
}

}  // namespace

// A line either parses whole or gives Nothing with the message, so no half-read command gets out.
// Only LineError is caught; any other exception, such as a failed allocation, passes to the
// caller.
ParseResult ParseLine(std::string_view line) {
  try {
    Parser parser(line);
    return {parser.Run(), {}};
  } catch (const LineError& error) {
    return {Nothing{}, error.what()};
  }
}

// An empty word gives the help of all commands in table order, and an alias finds its entry too. A
// word that names no command gives an empty list, which ParseHelp relies on to recognise it.
std::vector<HelpLine> HelpFor(std::string_view word) {
  std::vector<HelpLine> lines;
  for (const Entry& entry : COMMANDS) {
    if (word.empty() || Names(entry, word)) {
      for (const HelpLine& line : entry.help) {
        if (!line.usage.empty()) lines.push_back(line);
      }
    }
  }
  return lines;
}
