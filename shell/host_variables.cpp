// The stand-in host's variables by the names a script gives them.
#include "host_variables.h"

#include <algorithm>

#include "line_error.h"
#include "quorvex_api.h"

namespace {

// Names are ASCII (the parser sees to that), so widening is unit by unit.
std::u16string Widen(const std::string& name) {
  return std::u16string(name.begin(), name.end());
}

// The value of an index: a literal, or an integer variable's value now.
int32_t IndexOf(const Index& index) {
  // An empty variable name marks a literal index.
  if (index.variable.empty()) return index.literal;
  // KnownKind has already failed for an unknown name, so this message is left for text and array
  // variables.
  if (KnownKind(index.variable) != VariableKind::Integer) {
    Fail("the index " + index.variable + " is not an integer variable");
  }
  return IntegerOf(index.variable);
}

// Fails unless name is an array with the elements first to last.
void CheckElements(const std::string& name, int32_t first, int32_t last) {
  if (last < first) Fail("the range " + RangeName(name, first, last) + " is empty");
  // Checked before HighestOf, so that only an array is asked for its highest index.
  if (std::string why = NotAnArray(name, KnownKind(name)); !why.empty()) Fail(why);
  const int32_t highest = HighestOf(name);
  // Picks the one index to name in the message. With highest 9, the range 4 to 12 reports 12 and
  // -2 to 3 reports -2. When first is not negative, last decides alone, since it is at least
  // first.
  const int32_t outside = first < 0 ? first : last;
  if (outside < 0 || outside > highest) {
    Fail(ElementName(name, outside) + " is outside " + RangeName(name, 0, highest));
  }
}

}  // namespace

VariableInfo Lookup(const std::string& name) {
  int32_t has_definition = 0;
  const int32_t kind = QvxVarKind(Widen(name).c_str(), &has_definition);
  VariableInfo info;
  info.has_definition = has_definition != 0;
  switch (kind) {
    case QVX_KIND_INT:
      info.kind = VariableKind::Integer;
      break;
    case QVX_KIND_TEXT:
      info.kind = VariableKind::Text;
      break;
    case QVX_KIND_ARRAY:
      info.kind = VariableKind::Array;
      break;
    // Any other answer leaves the kind None, which KnownKind turns into a failure.
    default:
      break;
  }
  return info;
}

VariableKind KnownKind(const std::string& name) {
  const VariableKind kind = Lookup(name).kind;
  if (kind == VariableKind::None) FailUnknown(name);
  return kind;
}

// None gives "" just as Array does, so a caller must rule out an unknown name first, as
// CheckElements does through KnownKind.
std::string NotAnArray(const std::string& name, VariableKind kind) {
  if (kind == VariableKind::Integer) return name + " is an integer variable, not an array";
  if (kind == VariableKind::Text) return name + " is a text variable, not an array";
  return {};
}

int32_t IntegerOf(const std::string& name) {
  int32_t value = 0;
  QvxGetInt(Widen(name).c_str(), &value);
  return value;
}

std::u16string TextOf(const std::string& name) {
  const std::u16string wide = Widen(name);
  // Asked twice: without a buffer for the length, then with one for the text. A length of 3 takes
  // a buffer of 4 units, the last for the terminator, which the resize to 3 drops again.
  const int32_t length = QvxGetText(wide.c_str(), nullptr, 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  QvxGetText(wide.c_str(), text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

int32_t HighestOf(const std::string& name) {
  return QvxArrayHighest(Widen(name).c_str());
}

std::optional<Operand> ValueOf(const Operand& operand) {
  const std::string& name = operand.name;
  if (operand.kind == Operand::Kind::Element) {
    const int32_t index = IndexOf(operand.index);
    // One element is a range from index to itself, so the empty range message cannot arise here.
    CheckElements(name, index, index);
    return Literal(ElementOf(name, index));
  }
  switch (KnownKind(name)) {
    case VariableKind::Integer:
      return Literal(IntegerOf(name));
    case VariableKind::Text:
      return Literal(TextOf(name));
    // Only an array gets here, since KnownKind throws for None.
    default:
      return std::nullopt;
  }
}

ElementRange ElementsOf(const Target& target) {
  // Braces evaluate left to right, so a bad first index is reported before a bad last one.
  const ElementRange range{IndexOf(target.first), IndexOf(target.last)};
  CheckElements(target.name, range.first, range.last);
  return range;
}

int32_t ElementOf(const std::string& name, int32_t index) {
  int32_t value = 0;
  QvxGetElement(Widen(name).c_str(), index, &value);
  return value;
}

bool DefineIntVariable(const std::string& name, int32_t value) {
  return QvxDefineInt(Widen(name).c_str(), value) != 0;
}

bool DefineTextVariable(const std::string& name, const std::u16string& text) {
  return QvxDefineText(Widen(name).c_str(), text.c_str()) != 0;
}

bool DefineArrayVariable(const std::string& name, int32_t highest, bool has_definition) {
  return QvxDefineArray(Widen(name).c_str(), highest, has_definition ? 1 : 0) != 0;
}

void SetInteger(const std::string& name, int32_t value) {
  QvxSetInt(Widen(name).c_str(), value);
}

void SetText(const std::string& name, const std::u16string& text) {
  QvxSetText(Widen(name).c_str(), text.c_str());
}

void SetElement(const std::string& name, int32_t index, int32_t value) {
  QvxSetElement(Widen(name).c_str(), index, value);
}

std::string VariableName(int32_t number) {
  char16_t name[QVX_NAME_MAX + 1];
  // Numbers of 0 and below are turned away before the host is asked. The buffer has one unit
  // beyond QVX_NAME_MAX for the terminator that the length below relies on.
  if (number <= 0 || !QvxVarName(number, name, QVX_NAME_MAX + 1)) return {};
  return std::string(name, name + std::char_traits<char16_t>::length(name));
}

std::vector<std::string> VariableNames() {
  // The first call gives the count that sizes the list, the second fills it.
  std::vector<int32_t> numbers(static_cast<size_t>(QvxVarNumbers(nullptr, 0)));
  QvxVarNumbers(numbers.data(), static_cast<int32_t>(numbers.size()));
  std::vector<std::string> names;
  names.reserve(numbers.size());
  for (const int32_t number : numbers) names.push_back(VariableName(number));
  // Sorted by character code, so capitals come before small letters.
  std::sort(names.begin(), names.end());
  return names;
}
