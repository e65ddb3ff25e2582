// What only the tests use of the stand-in runtime: bulk element access, a
// lookup that leaves no trace in the call log, the log switched off or read
// one call at a time, and a host that redefines an array mid-call. Only the
// runtime the tests link (quorvex_testing) defines these; the one that
// ships, beside zelhost, exports the five operations and what zelhost calls.
#pragma once

#include "quorvex_api.h"

extern "C" {

QUORVEX_API int32_t QvxVarNumber(const char16_t* name);  // 0 when unknown
// Elements first to first + count - 1 from values; all inside the array or
// none set.
QUORVEX_API int32_t QvxSetElements(const char16_t* name, int32_t first, int32_t count,
                                   const int32_t* values);
// Elements first to first + count - 1 into values; all inside the array or
// none read.
QUORVEX_API int32_t QvxGetElements(const char16_t* name, int32_t first, int32_t count,
                                   int32_t* values);

// The reference DBGetVar would fill for a name (quorvex_api.h says which
// names it accepts), without logging the lookup.
QUORVEX_API int32_t QvxResolve(const char16_t* name, VarRef* ref);

// A host that redefines an array during a call: after `operations` more
// QVReadInt or QVWriteInt2 calls that reach its elements, the array keeps only
// elements 0 to highest, and its definition says so. One plan at a time;
// QvxReset and the shrink itself disarm it. Fails for a name that is not an
// array, operations below 1, or a highest index outside 0 to the current one.
QUORVEX_API int32_t QvxShrinkArrayAfter(const char16_t* name, int32_t operations, int32_t highest);

QUORVEX_API void QvxLogEnable(int32_t on);
QUORVEX_API int32_t QvxLogGet(int32_t index, QvxCall* call);
QUORVEX_API int32_t QvxLogDropped(void);  // calls not kept since the last clear
}
