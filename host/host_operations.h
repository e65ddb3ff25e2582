// The five operations of the host runtime (QUORVEX.dll) that the plug-in may
// call, with C linkage and the platform's default calling convention.
#pragma once

#include <cstdint>

#include "host_records.h"

#if defined(_WIN32)
#if defined(QUORVEX_BUILDING)
#define QUORVEX_API __declspec(dllexport)
#else
#define QUORVEX_API __declspec(dllimport)
#endif
#else
#define QUORVEX_API __attribute__((visibility("default")))
#endif

extern "C" {

// Nonzero when the name denotes a variable and ref was filled.
QUORVEX_API int32_t DBGetVar(VarRef* ref, const char16_t* name);
// Nonzero when the definition was found and stored; called with 0, 1.
QUORVEX_API int32_t QVFindVar(VarRef* ref, VarDef** def, int32_t, int32_t);
QUORVEX_API int32_t QVReadInt(VarRef* ref);
// Result not examined.
QUORVEX_API int32_t QVReadString(VarRef* ref, char16_t* buffer, int32_t size);
// Called with -1, -1, -1, 0; result not examined.
QUORVEX_API int32_t QVWriteInt2(VarRef* ref, int32_t value, int32_t, int32_t, int32_t, int32_t);
}
