// The stand-in host runtime's own interface, beside the five host operations:
// what tests and the zelhost shell use to set up variables, build argument and
// result records and read back the host operations a plug-in made. What only
// the tests use is in quorvex_test_api.h, in the runtime only the tests link.
//
// Only plain data crosses this interface, since on Windows every module links
// its own C++ runtime. Names and texts are NUL-terminated UTF-16. Functions
// that can fail return nonzero on success and 0 on failure, unless said.
//
// Every function here and every host operation may be called from any thread;
// each runs whole before another starts. Calls from several threads share one
// database, one call log (in the order the calls ran) and one fault count.
#pragma once

#include <cstdint>

#include "host_operations.h"

extern "C" {

// --- Variable database -----------------------------------------------------

// Removes every variable, clears the call log and the faults, switches the
// log on and QVReadString back to normal behaviour.
QUORVEX_API void QvxReset(void);

// Defining a name that exists replaces that variable's kind and value and
// keeps its number. Each returns the variable number (1 to 32767), or 0 for a
// bad name or a full database. Names: a letter or '_', then letters, digits
// and '_' (ASCII), at most QVX_NAME_MAX units; compared case-sensitively.
// Numbers are handed out in a scattered order, not 1, 2, 3.
//
// Every variable has a definition for QVFindVar (a scalar's highest index is
// 0), except an array defined without one. Its first word holds the highest
// index in bits 7 to 23 and ones in all other bits.
QUORVEX_API int32_t QvxDefineInt(const char16_t* name, int32_t value);
QUORVEX_API int32_t QvxDefineText(const char16_t* name, const char16_t* text);
// An integer array with elements 0 to highest (0 to QVX_HIGHEST_MAX), all 0.
// With has_definition 0 the name resolves but QVFindVar gives 0 for it.
QUORVEX_API int32_t QvxDefineArray(const char16_t* name, int32_t highest, int32_t has_definition);

// The name of a variable number, NUL-terminated, truncated to size - 1 units.
QUORVEX_API int32_t QvxVarName(int32_t number, char16_t* buffer, int32_t size);
// Every variable's number, in the order the names were first defined since the
// last reset: the first size of them into numbers (null for size 0). Returns
// how many variables there are, which may be more than size; -1 for a negative
// size or a null buffer with a positive one.
QUORVEX_API int32_t QvxVarNumbers(int32_t* numbers, int32_t size);
QUORVEX_API int32_t QvxSetInt(const char16_t* name, int32_t value);
QUORVEX_API int32_t QvxGetInt(const char16_t* name, int32_t* value);
// Texts of up to QVX_TEXT_MAX units.
QUORVEX_API int32_t QvxSetText(const char16_t* name, const char16_t* text);
// Copies the text, NUL-terminated, truncated to size - 1 units; returns the
// full length of the text, or -1 when name is not a text variable.
QUORVEX_API int32_t QvxGetText(const char16_t* name, char16_t* buffer, int32_t size);
QUORVEX_API int32_t QvxArrayHighest(const char16_t* name);  // -1 when not an array
enum {
  QVX_KIND_NONE = 0,  // no variable of that name
  QVX_KIND_INT = 1,
  QVX_KIND_TEXT = 2,
  QVX_KIND_ARRAY = 3,
};
// A variable's kind, and in *has_definition (unless null) whether QVFindVar
// finds its definition (0 for an unknown name).
QUORVEX_API int32_t QvxVarKind(const char16_t* name, int32_t* has_definition);
QUORVEX_API int32_t QvxSetElement(const char16_t* name, int32_t index, int32_t value);
QUORVEX_API int32_t QvxGetElement(const char16_t* name, int32_t index, int32_t* value);

// Names DBGetVar accepts, with no spaces anywhere:
//   NAME        the variable; index word 0
//   NAME[12]    an array with a literal index of 1 to 5 digits, 0 to
//               INDEX_WORD_HIGHEST, stored negated; not compared with the
//               array's highest index
//   NAME[IDX]   an array with the integer variable IDX; index word = IDX's number
// An index on a variable that is not an array, an index variable that is not
// an integer variable, an unknown name or any other text gives 0. The parser
// reads no further than the first unit that cannot continue a valid name.
// The six host bytes are nonzero and depend on the variable number only.
//
// How the operations treat the element a reference addresses (index word <= 0:
// the negated literal; > 0: the value of that integer variable): an array has
// elements 0 to highest; a scalar has element 0 only. Element 0 of an integer
// variable is its value. Of a text variable, QVReadInt gives 0, QVWriteInt2
// stores the value's decimal text and QVReadString gives its text. QVReadString
// of an integer variable or array element gives the decimal text of the value.
// The host bytes of a reference must be those DBGetVar filled or all zero.

// --- Misbehaving host ------------------------------------------------------

enum {
  QVX_READSTRING_NORMAL = 0,
  QVX_READSTRING_UNTOUCHED = 1,    // returns leaving the buffer as it was
  QVX_READSTRING_FILL_NO_NUL = 2,  // fills all size units with text, no NUL:
                                   // the variable's text, then '#' to the end
  QVX_READSTRING_FILLED = 3,       // the text and its NUL as normally, then
                                   // '#' to the end: junk behind the text
};
// Fails for a value that is no QVX_READSTRING_ mode, and keeps the mode in
// force.
QUORVEX_API int32_t QvxSetReadStringMode(int32_t mode);
// The QVX_READSTRING_ mode in force.
QUORVEX_API int32_t QvxGetReadStringMode(void);

// --- Call log --------------------------------------------------------------

enum {
  QVX_OP_DBGETVAR = 1,
  QVX_OP_QVFINDVAR = 2,
  QVX_OP_QVREADINT = 3,
  QVX_OP_QVREADSTRING = 4,
  QVX_OP_QVWRITEINT2 = 5,
};

// One host operation as the plug-in made it.
//   ref:  the 10 bytes of the VarRef as passed (for DBGetVar: as filled, or
//         all zero when the name did not resolve).
//   args: QVFindVar: the two constants; QVReadString: the size;
//         QVWriteInt2: the value, then the four constants; otherwise zero.
//   name: DBGetVar's name, truncated to QVX_NAME_LOG - 1 units (the log reads
//         one unit further into a name that has no NUL before, and no more).
//   name_cut: nonzero when the name went on past those units.
//   detail: DBGetVar that gave 0: why, a QVX_NAME_ value; QVReadString: the
//         full length of the text the host had for the reference; otherwise 0.
struct QvxCall {
  int32_t op;
  int32_t result;
  uint8_t ref[10];
  int32_t args[5];
  char16_t name[64];
  int32_t detail;
  int32_t name_cut;
};

// Why a name denotes no variable.
enum {
  QVX_NAME_SYNTAX = 1,  // not NAME, NAME[12] or NAME[IDX] at all
  QVX_NAME_BAD_INDEX =
      2,  // NAME[...] with an index that is neither 0 to INDEX_WORD_HIGHEST nor a name
  QVX_NAME_UNKNOWN = 3,        // no variable NAME
  QVX_NAME_NOT_ARRAY = 4,      // an index on a variable that is not an array
  QVX_NAME_UNKNOWN_INDEX = 5,  // no variable IDX
  QVX_NAME_INDEX_NOT_INT = 6,  // IDX is not an integer variable
};
constexpr int32_t QVX_NAME_LOG = 64;

// The log keeps at most QVX_LOG_CAP calls; later ones are only counted.
constexpr int32_t QVX_LOG_CAP = 131072;

QUORVEX_API void QvxLogClear(void);  // also zeroes the dropped count
QUORVEX_API int32_t QvxLogCount(void);
// Up to count calls from index first on into calls; returns how many.
QUORVEX_API int32_t QvxLogCopy(int32_t first, int32_t count, QvxCall* calls);

// Faults: a host operation given something a correct plug-in never passes
// (null pointers, an unknown variable number, host bytes that DBGetVar never
// filled, an element outside the variable, a constant argument other than the
// documented one, a QVReadString size below 1). The operation then does
// nothing and gives 0. Tests expect none.
QUORVEX_API int32_t QvxFaultCount(void);
// A short description of the first fault since the last reset, or "". The
// text stays put until the next reset.
QUORVEX_API const char* QvxFirstFault(void);

// --- Argument and result records ---------------------------------------------

QUORVEX_API void QvxMakeInt(HostValue* value, int32_t integer);
// Text truncated to the room in place; any type code may be forced after.
QUORVEX_API void QvxMakeText(HostValue* value, const char16_t* text);

// A result record with a guard region behind it. QvxPrepareResult fills the
// whole of it (type, host word, text room and guard) with QVX_FILL bytes.
constexpr int32_t QVX_GUARD_BYTES = 256;
constexpr uint8_t QVX_FILL = 0xA5;
struct QvxGuardedResult {
  HostValue value;
  uint8_t guard[QVX_GUARD_BYTES];
};
QUORVEX_API void QvxPrepareResult(QvxGuardedResult* result);
// Nonzero when the host word and the guard region still hold QVX_FILL.
QUORVEX_API int32_t QvxResultGuardIntact(const QvxGuardedResult* result);

constexpr int32_t QVX_NAME_MAX = 32;
constexpr int32_t QVX_HIGHEST_MAX = DEF_HIGHEST_MAX;
constexpr int32_t QVX_TEXT_MAX = 65535;
}
