#include "host_variables.h"

#include <algorithm>

#include "line_error.h"
#include "quorvex_api.h"

std::u16string Widen(const std::string& name) {
  return std::u16string(name.begin(), name.end());
}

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

std::string VariableName(int32_t number) {
  char16_t name[QVX_NAME_MAX + 1];
  if (number <= 0 || !QvxVarName(number, name, QVX_NAME_MAX + 1)) return {};
  return std::string(name, name + std::char_traits<char16_t>::length(name));
}

std::vector<std::string> VariableNames() {
  std::vector<int32_t> numbers(static_cast<size_t>(QvxVarNumbers(nullptr, 0)));
  QvxVarNumbers(numbers.data(), static_cast<int32_t>(numbers.size()));
  std::vector<std::string> names;
  names.reserve(numbers.size());
  for (const int32_t number : numbers) names.push_back(VariableName(number));
  std::sort(names.begin(), names.end());
  return names;
}
