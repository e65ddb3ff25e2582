// Faults: what a correct plug-in never passes to a host operation. Counted, and
// the first one described, so that every test can expect none.
#pragma once

namespace quorvex {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void Fault(const char* format, ...);

void ResetFaults();

}  // namespace quorvex
