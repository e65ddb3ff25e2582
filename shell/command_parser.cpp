#include "command_parser.h"

#include <cstdio>

#include "text_format.h"
#include "utf.h"

namespace {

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
  constexpr size_t kShown = 40;
  if (token.size() <= kShown) return CleanBytes(token);
  return CleanBytes(token.substr(0, kShown)) + "...";
}

// Neither a raw NUL nor \u0000: the host ends a text at its first NUL. What a
// zero byte does to the plug-in is tried on the array itself.
constexpr const char* kNoNul =
    "a text cannot hold a NUL: the host ends a text at it; to try a zero byte, "
    "set the element itself, as in set A[0] = 0x0041";

// Reads one line left to right. Each Read* skips leading blanks, and on
// failure records the first error and gives false.
class Parser {
 public:
  explicit Parser(std::string_view line) : line_(line) {}

  ParseResult Run() {
    ParseResult result;
    if (ParseCommand(result.command) && !AtEnd()) {
      Fail("unexpected " + Found() + " after the command");
    }
    if (!error_.empty()) result.command = Nothing{};
    result.error = error_;
    return result;
  }

 private:
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  void SkipBlanks() {
    while (pos_ < line_.size() &&
           (line_[pos_] == ' ' || line_[pos_] == '\t' || line_[pos_] == '\r')) {
      ++pos_;
    }
  }

  char Peek() {
    SkipBlanks();
    return pos_ < line_.size() ? line_[pos_] : '\0';
  }

  bool AtEnd() {
    SkipBlanks();
    return pos_ >= line_.size() || line_[pos_] == '#';
  }

  // What stands at the cursor, for messages: a whole word, or one character.
  std::string Found() {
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

  bool Accept(std::string_view token) {
    SkipBlanks();
    if (line_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }

  bool Expect(std::string_view token) {
    if (Accept(token)) return true;
    return Fail("expected '" + std::string(token) + "', found " + Found());
  }

  std::string_view ReadWord() {
    SkipBlanks();
    const size_t start = pos_;
    if (pos_ < line_.size() && IsWordStart(line_[pos_])) {
      while (pos_ < line_.size() && IsWordChar(line_[pos_])) ++pos_;
    }
    return line_.substr(start, pos_ - start);
  }

  bool ReadName(std::string& name) {
    const std::string_view word = ReadWord();
    if (word.empty()) return Fail("expected a variable name, found " + Found());
    if (word.size() > kNameMax) {
      return Fail("name '" + Excerpt(word) + "' is longer than " + std::to_string(kNameMax) +
                  " characters");
    }
    name = word;
    return true;
  }

  bool ReadInteger(int32_t& value);
  bool ReadText(std::u16string& text);
  bool ReadEscape(std::u16string& text);
  bool ReadCall(std::string_view function, Call& call);
  bool ReadArgument(Argument& argument);
  bool ReadValue(Value& value);
  bool ReadLiteral(Value& value);
  bool ReadIndex(int32_t& literal, std::string& variable);
  bool ReadTarget(Target& target);

  bool ParseCommand(Command& command);
  bool ParseDefine(Define::Type type, Command& command);
  bool ParseArray(Command& command);
  bool ParseSet(Command& command);
  bool ParseShow(Command& command);
  bool ParseExpect(Command& command);
  bool ParseTrace(Command& command);
  bool ParseHost(Command& command);

  std::string_view line_;
  size_t pos_ = 0;
  std::string error_;
};

// Decimal -2147483648 to 2147483647, or hex 0x0 to 0xFFFFFFFF taken as the
// 32 bits of the value (so 0xFFFFFFFF is -1), optionally negated.
bool Parser::ReadInteger(int32_t& value) {
  SkipBlanks();
  const size_t start = pos_;
  const bool negative = Accept("-");
  const bool hex = line_.substr(pos_, 2) == "0x" || line_.substr(pos_, 2) == "0X";
  if (hex) pos_ += 2;
  const size_t first_digit = pos_;
  uint64_t magnitude = 0;
  for (; pos_ < line_.size(); ++pos_) {
    const int digit = hex ? HexDigit(line_[pos_]) : (IsDigit(line_[pos_]) ? line_[pos_] - '0' : -1);
    if (digit < 0) break;
    // Past 33 bits the exact value no longer matters: it is out of range.
    if (magnitude <= 0xFFFFFFFFu) magnitude = magnitude * (hex ? 16 : 10) + digit;
  }
  if (pos_ == first_digit && !hex) {
    pos_ = start;
    return Fail("expected an integer, found " + Found());
  }
  const bool malformed = pos_ == first_digit || (pos_ < line_.size() && IsWordChar(line_[pos_]));
  while (pos_ < line_.size() && IsWordChar(line_[pos_])) ++pos_;
  const std::string_view token = line_.substr(start, pos_ - start);
  if (malformed) return Fail("bad number '" + Excerpt(token) + "'");
  const uint64_t limit = negative ? 0x80000000u : (hex ? 0xFFFFFFFFu : 0x7FFFFFFFu);
  if (magnitude > limit) {
    return Fail("number " + Excerpt(token) + " is out of range (integers are 32-bit)");
  }
  value = static_cast<int32_t>(static_cast<uint32_t>(negative ? 0 - magnitude : magnitude));
  return true;
}

bool Parser::ReadEscape(std::u16string& text) {
  ++pos_;  // the backslash
  if (pos_ >= line_.size()) return Fail("unterminated text: missing closing '\"'");
  const char c = line_[pos_++];
  switch (c) {
    case '"':
      text += u'"';
      return true;
    case '\\':
      text += u'\\';
      return true;
    case 'n':
      text += u'\n';
      return true;
    case 't':
      text += u'\t';
      return true;
    case 'u':
      break;
    default:
      return Fail("unknown escape '\\" + CharacterAt(pos_ - 1) +
                  "' in text; use \\\" \\\\ \\n \\t or \\uXXXX");
  }
  char16_t unit = 0;
  for (int i = 0; i < 4; ++i, ++pos_) {
    const int digit = pos_ < line_.size() ? HexDigit(line_[pos_]) : -1;
    if (digit < 0) return Fail("\\u needs four hex digits, as in \\u00E9");
    unit = static_cast<char16_t>(unit * 16 + digit);
  }
  if (unit == 0) return Fail(kNoNul);
  text += unit;
  return true;
}

bool Parser::ReadText(std::u16string& text) {
  if (Peek() != '"') return Fail("expected a text in double quotes, found " + Found());
  ++pos_;
  while (pos_ < line_.size()) {
    const char c = line_[pos_];
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c == '\\') {
      if (!ReadEscape(text)) return false;
      continue;
    }
    const DecodedPoint decoded = DecodeUtf8(line_.substr(pos_));
    if (decoded.length == 0) {
      return Fail("text is not valid UTF-8 (byte " + CharacterAt(pos_) + ")");
    }
    if (decoded.point == 0) return Fail(kNoNul);
    if (decoded.point < 0x20 && decoded.point != '\t') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(decoded.point));
      return Fail("control character " + CharacterAt(pos_) + " in text; write it as " + escape);
    }
    AppendUtf16(text, decoded.point);
    pos_ += decoded.length;
  }
  return Fail("unterminated text: missing closing '\"'");
}

bool IsFunctionName(std::string_view word) {
  return word == "User5" || word == "User6";
}

bool Parser::ReadArgument(Argument& argument) {
  const char c = Peek();
  if (c == '"') {
    argument.kind = Argument::Kind::Text;
    return ReadText(argument.text);
  }
  if (c == '-' || IsDigit(c)) {
    argument.kind = Argument::Kind::Integer;
    return ReadInteger(argument.integer);
  }
  if (!IsWordStart(c)) {
    return Fail("expected an argument (a number, a text or a variable), found " + Found());
  }
  const size_t start = pos_;
  if (IsFunctionName(ReadWord()) && Peek() == '(') {
    return Fail("a call cannot be the argument of a call");
  }
  pos_ = start;
  argument.kind = Argument::Kind::Variable;
  return ReadName(argument.name);
}

bool Parser::ReadCall(std::string_view function, Call& call) {
  call.function = function == "User5" ? Function::User5 : Function::User6;
  if (!Expect("(")) return false;
  if (Accept(")")) return true;
  do {
    if (call.arguments.size() == kArgumentsMax) {
      return Fail("a call takes at most " + std::to_string(kArgumentsMax) + " arguments");
    }
    call.arguments.emplace_back();
    if (!ReadArgument(call.arguments.back())) return false;
  } while (Accept(","));
  return Expect(")");
}

bool Parser::ReadValue(Value& value) {
  const char c = Peek();
  if (c == '"' || c == '-' || IsDigit(c)) return ReadLiteral(value);
  const size_t start = pos_;
  const std::string_view word = ReadWord();
  if (IsFunctionName(word) && Peek() == '(') {
    value.kind = Value::Kind::Call;
    return ReadCall(word, value.call);
  }
  pos_ = start;
  if (word.empty())
    return Fail("expected a number, a text, a variable or a call, found " + Found());
  value.kind = Value::Kind::Variable;
  return ReadName(value.name);
}

bool Parser::ReadLiteral(Value& value) {
  const char c = Peek();
  if (c == '"') {
    value.kind = Value::Kind::Text;
    return ReadText(value.text);
  }
  if (c == '-' || IsDigit(c)) {
    value.kind = Value::Kind::Integer;
    return ReadInteger(value.integer);
  }
  return Fail("expected a number or a text in double quotes, found " + Found());
}

bool Parser::ReadIndex(int32_t& literal, std::string& variable) {
  if (IsWordStart(Peek())) return ReadName(variable);
  return ReadInteger(literal);
}

bool Parser::ReadTarget(Target& target) {
  if (!ReadName(target.name)) return false;
  if (!Accept("[")) {
    target.kind = Target::Kind::Variable;
    return true;
  }
  target.kind = Target::Kind::Element;
  if (!ReadIndex(target.first, target.first_variable)) return false;
  target.last = target.first;
  target.last_variable = target.first_variable;
  if (Accept("..")) {
    target.kind = Target::Kind::Range;
    target.last_variable.clear();
    if (!ReadIndex(target.last, target.last_variable)) return false;
  }
  if (!Expect("]")) return false;
  const bool literal = target.first_variable.empty() && target.last_variable.empty();
  if (literal && target.last < target.first) {
    return Fail("the range " + target.name + "[" + std::to_string(target.first) + ".." +
                std::to_string(target.last) + "] is empty");
  }
  return true;
}

bool Parser::ParseDefine(Define::Type type, Command& command) {
  Define define;
  define.type = type;
  define.value.kind = type == Define::Type::Integer ? Value::Kind::Integer : Value::Kind::Text;
  if (!ReadName(define.name)) return false;
  if (!AtEnd() && (!Expect("=") || !ReadValue(define.value))) return false;
  if (type == Define::Type::Integer && define.value.kind == Value::Kind::Text) {
    return Fail("int " + define.name + " takes a number, not a text");
  }
  if (type == Define::Type::Text && define.value.kind == Value::Kind::Integer) {
    return Fail("text " + define.name + " takes a text in double quotes, not a number");
  }
  command = std::move(define);
  return true;
}

bool Parser::ParseArray(Command& command) {
  DefineArray array;
  if (!ReadName(array.name) || !Expect("[") || !ReadInteger(array.highest) || !Expect("]")) {
    return false;
  }
  if (AtEnd()) {
    command = std::move(array);
    return true;
  }
  const size_t start = pos_;
  if (ReadWord() != "undefined") {
    pos_ = start;
    return Fail("expected 'undefined' or end of line, found " + Found());
  }
  array.has_definition = false;
  command = std::move(array);
  return true;
}

bool Parser::ParseSet(Command& command) {
  Set set;
  if (!ReadTarget(set.target)) return false;
  if (set.target.kind == Target::Kind::Range) {
    return Fail("set takes one element, not a range");
  }
  if (!Expect("=") || !ReadValue(set.value)) return false;
  command = std::move(set);
  return true;
}

bool Parser::ParseShow(Command& command) {
  Show show;
  if (!ReadTarget(show.target)) return false;
  command = std::move(show);
  return true;
}

bool Parser::ParseExpect(Command& command) {
  Expectation expect;
  const size_t start = pos_;
  const std::string_view word = ReadWord();
  if (IsFunctionName(word) && Peek() == '(') {
    expect.is_call = true;
    if (!ReadCall(word, expect.call)) return false;
  } else {
    pos_ = start;
    if (!ReadTarget(expect.target)) return false;
    if (expect.target.kind == Target::Kind::Range) {
      return Fail("expect takes one element, not a range");
    }
  }
  if (!Expect("==") || !ReadLiteral(expect.expected)) return false;
  command = std::move(expect);
  return true;
}

bool Parser::ParseTrace(Command& command) {
  const size_t start = pos_;
  const std::string_view word = ReadWord();
  if (word != "on" && word != "off") {
    pos_ = start;
    return Fail("expected 'on' or 'off', found " + Found());
  }
  command = Trace{word == "on"};
  return true;
}

bool Parser::ParseHost(Command& command) {
  size_t start = pos_;
  if (ReadWord() != "readstring") {
    pos_ = start;
    return Fail("expected 'readstring', found " + Found());
  }
  start = pos_;
  const std::string_view word = ReadWord();
  using Mode = ReadStringMode::Mode;
  if (word == "normal") {
    command = ReadStringMode{Mode::Normal};
  } else if (word == "untouched") {
    command = ReadStringMode{Mode::Untouched};
  } else if (word == "unterminated") {
    command = ReadStringMode{Mode::Unterminated};
  } else if (word == "filled") {
    command = ReadStringMode{Mode::Filled};
  } else {
    pos_ = start;
    return Fail("expected 'normal', 'untouched', 'unterminated' or 'filled', found " + Found());
  }
  return true;
}

bool Parser::ParseCommand(Command& command) {
  if (AtEnd()) return true;
  const size_t start = pos_;
  const std::string_view word = ReadWord();
  if (word.empty()) return Fail("expected a command, found " + Found());
  if (word == "int") return ParseDefine(Define::Type::Integer, command);
  if (word == "text") return ParseDefine(Define::Type::Text, command);
  if (word == "array") return ParseArray(command);
  if (word == "set") return ParseSet(command);
  if (word == "show") return ParseShow(command);
  if (word == "expect") return ParseExpect(command);
  if (word == "trace") return ParseTrace(command);
  if (word == "host") return ParseHost(command);
  if (word == "help") {
    command = Help{};
    return true;
  }
  if (word == "quit" || word == "exit") {
    command = Quit{};
    return true;
  }
  if (IsFunctionName(word)) {
    Call call;
    if (!ReadCall(word, call)) return false;
    command = std::move(call);
    return true;
  }
  pos_ = start;
  return Fail("unknown command '" + Excerpt(word) + "' (try 'help')");
}

}  // namespace

ParseResult ParseLine(std::string_view line) {
  return Parser(line).Run();
}
