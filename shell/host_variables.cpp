#include "host_variables.h"

#include "quorvex_api.h"

std::u16string Widen(const std::string& name) {
  return std::u16string(name.begin(), name.end());
}

static_assert(static_cast<int>(VariableKind::None) == QVX_KIND_NONE &&
              static_cast<int>(VariableKind::Integer) == QVX_KIND_INTEGER &&
              static_cast<int>(VariableKind::Text) == QVX_KIND_TEXT &&
              static_cast<int>(VariableKind::Array) == QVX_KIND_ARRAY);

QvxVarInfo Describe(const std::u16string& name) {
  QvxVarInfo info;
  QvxDescribe(name.c_str(), &info);
  return info;
}

VariableKind KindOf(const std::u16string& name) {
  return static_cast<VariableKind>(Describe(name).kind);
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
