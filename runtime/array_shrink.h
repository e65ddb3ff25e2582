// A host that shrinks an array while a plug-in is still working through it:
// armed from the test API, it drops the array's highest index after a given
// number of element operations, so that a plug-in that read the highest index
// once, rather than before every element, goes past the end.
#pragma once

#include <cstdint>

#include "variables.h"

namespace quorvex {

struct ShrinkPlan {
  uint16_t number = 0;  // the array's variable number; 0 when nothing is armed
  int32_t remaining = 0;
  int32_t highest = 0;
};

inline ShrinkPlan& TheShrinkPlan() {
  static ShrinkPlan plan;
  return plan;
}

void StepShrink(ShrinkPlan& plan, Variable& array);

// After each QVReadInt or QVWriteInt2 that reached an element of variable.
inline void AfterElementOperation(Variable& variable) {
  ShrinkPlan& plan = TheShrinkPlan();
  if (plan.number == variable.number) StepShrink(plan, variable);
}

}  // namespace quorvex
