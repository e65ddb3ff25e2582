// The runtime's functions that only the tests use (quorvex_test_api.h),
// built into the runtime the tests link and left out of the one that ships.
// Every function holds the state's lock throughout, as test_api.cpp's do.
#include "names.h"
#include "quorvex_test_api.h"
#include "state.h"

using namespace quorvex;

extern "C" {

QUORVEX_API int32_t QvxVarNumber(const char16_t* name) {
  const StateLock lock;
  Database& database = lock.state().database;
  const Variable* variable = Named(database, name);
  return variable != nullptr ? variable->number : 0;
}

QUORVEX_API int32_t QvxSetElements(const char16_t* name, int32_t first, int32_t count,
                                   const int32_t* values) {
  const StateLock lock;
  Database& database = lock.state().database;
  Variable* array = ArrayWith(database, name, first);
  // The room left is computed by subtraction, as first + count could overflow. With highest index
  // 9 and first 7 it is 9 - 7 + 1 = 3, so a count of 4 is refused before anything is written. A
  // count of 0 succeeds and sets nothing.
  if (array == nullptr || values == nullptr || count < 0 || count > array->Highest() - first + 1) {
    return 0;
  }
  for (int32_t i = 0; i < count; ++i) array->SetElement(first + i, values[i]);
  return 1;
}

QUORVEX_API int32_t QvxGetElements(const char16_t* name, int32_t first, int32_t count,
                                   int32_t* values) {
  const StateLock lock;
  Database& database = lock.state().database;
  const Variable* array = ArrayWith(database, name, first);
  // The same test as in QvxSetElements, made before the loop so that a refused call leaves values
  // untouched.
  if (array == nullptr || values == nullptr || count < 0 || count > array->Highest() - first + 1) {
    return 0;
  }
  for (int32_t i = 0; i < count; ++i) values[i] = array->Element(first + i);
  return 1;
}

QUORVEX_API int32_t QvxResolve(const char16_t* name, VarRef* ref) {
  const StateLock lock;
  // The database is handed over because the lock is already held; taking it again on this thread
  // would break the mutex's rules.
  return ref != nullptr ? ResolveName(lock.state().database, name, ref) : 0;
}

QUORVEX_API int32_t QvxShrinkArrayAfter(const char16_t* name, int32_t operations, int32_t highest) {
  const StateLock lock;
  State& state = lock.state();
  const Variable* array = Named(state.database, name, Kind::Array);
  if (array == nullptr || operations < 1 || highest < 0 || highest > array->Highest()) return 0;
  // Replaces a plan still armed. The count drops after each element operation, so operations 3
  // lets three through and shrinks right after the third.
  state.shrink = {array->number, operations, highest};
  return 1;
}

QUORVEX_API void QvxLogEnable(int32_t on) {
  const StateLock lock;
  CallLog& log = lock.state().log;
  // While off, calls are neither kept nor counted as dropped. QvxReset turns the log on again.
  log.on = on != 0;
}

// Above 0 once the log has filled up: the earliest calls are kept and later ones only counted.
QUORVEX_API int32_t QvxLogDropped(void) {
  const StateLock lock;
  return lock.state().log.dropped;
}

QUORVEX_API int32_t QvxLogGet(int32_t index, QvxCall* call) {
  const StateLock lock;
  const auto& calls = lock.state().log.calls;
  if (call == nullptr || index < 0 || index >= static_cast<int32_t>(calls.size())) return 0;
  *call = calls[static_cast<size_t>(index)];
  return 1;
}

}  // extern "C"
