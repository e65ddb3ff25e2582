/*
 * Arms the single pending shrink and counts it down; arming again replaces it, and a refused call
 * leaves it alone.
 */
#include "array_shrink.h"

#include "lock.h"
#include "quorvex_api.h"

namespace quorvex {

void StepShrink(ShrinkPlan& plan, Variable& array) {
  // With 3 operations armed, the first two return here; the third shrinks the array and clears the
  // plan.
  if (--plan.remaining > 0) return;
  array.Shrink(plan.highest);
  plan = {};
}

}  // namespace quorvex

extern "C" QUORVEX_API int32_t QvxShrinkArrayAfter(const char16_t* name, int32_t operations,
                                                   int32_t highest) {
  using namespace quorvex;
  const RuntimeLock lock;
  if (name == nullptr) return 0;
  Variable* array = TheDatabase().Find(name);
  if (array == nullptr || array->kind != Kind::Array || operations < 1 || highest < 0 ||
      highest > array->Highest()) {
    return 0;
  }
  TheShrinkPlan() = {array->number, operations, highest};
  return 1;
}
