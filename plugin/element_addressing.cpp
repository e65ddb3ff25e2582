// The start index of a run: the one place an index variable is read.
#include "element_addressing.h"

#include "host_operations.h"

int32_t ResolveArrayStart(const VarRef& ref) {
  const int32_t word = ref.index;
  if (word <= 0) return -word;
  VarRef index_variable{};
  index_variable.number = static_cast<uint16_t>(word);
  return QVReadInt(&index_variable);
}
