/*
 * Turns a reference from a plug-in into a variable and one of its elements. VariableOf checks the
 * pointer, the number and the host bytes, in that order; TargetOf starts from its result, works
 * out the element and checks it against the highest index. The first check that fails records a
 * fault that begins with op, and ends the work with an empty result.
 */
#include "ref_target.h"

#include <cstring>
#include <string>

#include "faults.h"

namespace quorvex {
namespace {

// Names are ASCII identifiers, so this is only for messages.
std::string Narrow(const std::u16string& name) {
  return std::string(name.begin(), name.end());
}

// A plug-in passes host bytes as DBGetVar filled them, or all zero in a
// reference it built itself.
bool HostBytesPlausible(const VarRef& ref, const Variable& variable) {
  static const uint8_t ZERO[6] = {};
  return std::memcmp(ref.host, variable.host, 6) == 0 || std::memcmp(ref.host, ZERO, 6) == 0;
}

}  // namespace

Variable* VariableOf(const VarRef* ref, const char* op) {
  if (ref == nullptr) {
    Fault("%s: null reference", op);
    return nullptr;
  }
  Variable* variable = TheDatabase().ByNumber(ref->number);
  if (variable == nullptr) {
    Fault("%s: unknown variable number %u", op, static_cast<unsigned>(ref->number));
    return nullptr;
  }
  if (!HostBytesPlausible(*ref, *variable)) {
    Fault("%s: host bytes of the reference to %s altered", op, Narrow(variable->name).c_str());
    return nullptr;
  }
  return variable;
}

Target TargetOf(const VarRef* ref, const char* op) {
  Variable* variable = VariableOf(ref, op);
  if (variable == nullptr) return {};
  // Index word -12 gives element 12. A positive word gives a negative number here, which the
  // branch below replaces.
  int32_t element = -static_cast<int32_t>(ref->index);
  if (ref->index > 0) {
    Variable* index = TheDatabase().ByNumber(ref->index);
    if (index == nullptr || index->kind != Kind::Int) {
      Fault("%s: index word %d of %s names no integer variable", op, ref->index,
            Narrow(variable->name).c_str());
      return {};
    }
    element = index->integer;
  }
  // A literal can only be too large, but an index variable may also hold a negative value.
  if (element < 0 || element > variable->Highest()) {
    Fault("%s: element %d outside 0..%d of %s", op, element, variable->Highest(),
          Narrow(variable->name).c_str());
    return {};
  }
  return {variable, element};
}

}  // namespace quorvex
