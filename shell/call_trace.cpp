// Writes the call log's host operations out, one line each.
#include "call_trace.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "host_variables.h"
#include "text_format.h"

namespace {

// {#2 A, index -10, host 0A0B0C0D0E0F}: the ten bytes as the plug-in passed
// them; an index word above 0 is the number of the index variable.
std::string FormatRef(const uint8_t (&bytes)[10]) {
  VarRef ref;
  // The bytes are copied because the log's field is a plain byte array; VarRef must not be larger
  // than those ten bytes, or the copy would read past them.
  std::memcpy(&ref, bytes, sizeof ref);
  std::string out = "{#" + std::to_string(ref.number);
  if (const std::string name = VariableName(ref.number); !name.empty()) out += " " + name;
  out += ", index " + std::to_string(ref.index);
  if (const std::string name = VariableName(ref.index); !name.empty()) out += " (" + name + ")";
  out += ", host ";
  for (const uint8_t byte : ref.host) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(byte));
    out += hex;
  }
  return out + "}";
}

std::string LoggedName(const QvxCall& call) {
  const auto length = std::char_traits<char16_t>::find(call.name, QVX_NAME_LOG, u'\0');
  // A name that fills the field has no NUL, so the search stops after QVX_NAME_LOG units and a
  // null result means the whole field is the name.
  const size_t units = length ? static_cast<size_t>(length - call.name) : QVX_NAME_LOG;
  return QuoteText(std::u16string_view(call.name, units));
}

// Each value brings its own leading comma, so the result joins straight onto the reference: 2
// values, 100 and 0, give ", 100, 0". count must not exceed the length of call.args.
std::string Arguments(const QvxCall& call, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += ", " + std::to_string(call.args[i]);
  return out;
}

}  // namespace

std::string FormatHostCall(const QvxCall& call) {
  const std::string ref = FormatRef(call.ref);
  std::string line;
  switch (call.op) {
    case QVX_OP_DBGETVAR:
      line = "DBGetVar(" + ref + ", " + LoggedName(call) + ")";
      break;
    case QVX_OP_QVFINDVAR:
      line = "QVFindVar(" + ref + ", &def" + Arguments(call, 2) + ")";
      break;
    case QVX_OP_QVREADINT:
      line = "QVReadInt(" + ref + ")";
      break;
    case QVX_OP_QVREADSTRING:
      line = "QVReadString(" + ref + ", buffer" + Arguments(call, 1) + ")";
      break;
    case QVX_OP_QVWRITEINT2:
      line = "QVWriteInt2(" + ref + Arguments(call, 5) + ")";
      break;
    default:
      // An operation without a case above still gets a line, with its number and reference but no
      // arguments.
      line = "operation " + std::to_string(call.op) + "(" + ref + ")";
      break;
  }
  return line + " -> " + std::to_string(call.result);
}
