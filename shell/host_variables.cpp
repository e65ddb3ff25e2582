#include "host_variables.h"

#include "quorvex_api.h"

std::u16string Widen(const std::string& name) {
  return std::u16string(name.begin(), name.end());
}

VariableKind KindOf(const std::u16string& name) {
  if (QvxVarNumber(name.c_str()) == 0) return VariableKind::None;
  int32_t value = 0;
  if (QvxGetInt(name.c_str(), &value)) return VariableKind::Integer;
  if (QvxArrayHighest(name.c_str()) >= 0) return VariableKind::Array;
  char16_t unit[1];
  if (QvxGetText(name.c_str(), unit, 1) >= 0) return VariableKind::Text;
  return VariableKind::None;
}

std::u16string TextOf(const std::u16string& name) {
  char16_t probe[1];
  const int32_t length = QvxGetText(name.c_str(), probe, 1);
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  QvxGetText(name.c_str(), text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}
