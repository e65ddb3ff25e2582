// Everything the stand-in host keeps between calls, in one object under one
// lock: the variables, the call log, the faults, how QVReadString behaves and
// an armed shrink. Plug-ins may call host operations from several threads at
// once, and tests drive the runtime from several threads, so every exported
// function that reaches the state holds a StateLock for the whole call, and
// passes the state on to what it calls; nothing inside takes the lock again.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "quorvex_api.h"
#include "variables.h"

namespace quorvex {

// Every host operation a plug-in made, in order.
class CallLog {
 public:
  // Inline, so that an operation with the log off costs no call. ref may be
  // null (logged as zero bytes); name is DBGetVar's and may be null; detail
  // as QvxCall describes it.
  void Add(int32_t op, const VarRef* ref, int32_t result, std::initializer_list<int32_t> args,
           const char16_t* name = nullptr, int32_t detail = 0) {
    if (on) Record(op, ref, result, args, name, detail);
  }
  void Clear();  // no calls, none dropped; on or off as it was

  bool on = true;
  int32_t dropped = 0;  // calls not kept since the last clear
  std::vector<QvxCall> calls;

 private:
  void Record(int32_t op, const VarRef* ref, int32_t result, std::initializer_list<int32_t> args,
              const char16_t* name, int32_t detail);
};

// What a correct plug-in never passes to a host operation: counted, and the
// first one described, so that every test can expect none.
struct Faults {
  [[gnu::format(printf, 2, 3)]] void Add(const char* format, ...);

  int32_t count = 0;
  char first[256] = "";
};

// A host that shrinks an array while a plug-in is still working through it:
// after a given number of element operations the array's highest index
// drops, so that a plug-in that read the highest index once, rather than
// before every element, goes past the end.
struct ShrinkPlan {
  // After each QVReadInt or QVWriteInt2 that reached an element of variable.
  void AfterElementOperation(Variable& variable) {
    if (number != variable.number || --remaining > 0) return;
    variable.Shrink(highest);
    *this = {};
  }

  uint16_t number = 0;  // the array's variable number; 0 when nothing is armed
  int32_t remaining = 0;
  int32_t highest = 0;
};

struct State {
  // As at the start: no variables, the log empty and on, no faults,
  // QVReadString normal, no shrink armed. The database and the log keep
  // their storage, as fuzz targets reset for every input.
  void Reset();

  Database database;
  CallLog log;
  Faults faults;
  int32_t read_string_mode = QVX_READSTRING_NORMAL;
  ShrinkPlan shrink;
  std::mutex mutex;
};

// The one state, held for the life of the lock.
class StateLock {
 public:
  StateLock() : guard_(Instance().mutex) {}
  State& state() const { return Instance(); }

 private:
  static State& Instance() {
    static State instance;
    return instance;
  }
  std::lock_guard<std::mutex> guard_;
};

}  // namespace quorvex
