// A first plug-in, whole: User5("A[2]", 3) gives the sum of A[2], A[3] and
// A[4] (a run ends at A's highest index); User6("T", "N") stores the length
// of T's text in N and gives it. It declares the host's records and
// operations itself, as a plug-in built outside this tree does.
#include <cstddef>
#include <cstdint>

extern "C" {

// A typed value: each argument, and the result the host hands over.
struct HostValue {
  int32_t type;  // 1: integer, 3: text
  int32_t host;  // the host's own word: never read it, never write it
  union {
    int32_t integer;
    char16_t text[2051];  // UTF-16, NUL-terminated, in place
  };
};

// A variable, or one element of an array, as DBGetVar fills it. The index
// word: 0 or less, the element, negated; above 0, the number of the index
// variable that holds it. The host's bytes go back as DBGetVar filled
// them, or zero in a reference of your own.
struct VarRef {
  uint16_t number;
  int16_t index;
  uint8_t host[6];
};

// An array's definition: bits 7 to 23 of its first word hold its highest
// index; the other bits are the host's.
struct VarDef {
  uint32_t word;
};

int32_t DBGetVar(VarRef* ref, const char16_t* name);
int32_t QVFindVar(VarRef* ref, VarDef** def, int32_t, int32_t);
int32_t QVReadInt(VarRef* ref);
int32_t QVReadString(VarRef* ref, char16_t* buffer, int32_t size);
int32_t QVWriteInt2(VarRef* ref, int32_t value, int32_t, int32_t, int32_t,
                    int32_t);
}

// The layout the host hands over, byte for byte.
static_assert(offsetof(HostValue, host) == 4 &&
              sizeof(HostValue::host) == 4 &&
              offsetof(HostValue, text) == 8);
static_assert(sizeof(VarRef) == 10 && alignof(VarRef) == 2 &&
              offsetof(VarRef, host) == 4);

#if defined(_WIN32)
#define PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

constexpr int32_t TYPE_INTEGER = 1;
constexpr int32_t TYPE_TEXT = 3;
// The highest element a reference's index word can hold.
constexpr int64_t ELEMENT_HIGHEST = 32768;
// The units of a text read, its NUL included.
constexpr int32_t TEXT_ROOM = 1025;

void GiveInteger(HostValue* result, int32_t value) {
  result->type = TYPE_INTEGER;
  result->integer = value;
}

// The element a reference starts at: its index word, or the value of the
// index variable it names, read through a reference of our own.
int32_t StartOf(const VarRef& ref) {
  if (ref.index <= 0) return -ref.index;
  VarRef index_variable{static_cast<uint16_t>(ref.index), 0, {}};
  return QVReadInt(&index_variable);
}

}  // namespace

PLUGIN_EXPORT void User5(HostValue* result, int32_t argc,
                         HostValue** argv) {
  GiveInteger(result, 0);  // what a call that cannot run gives
  if (argc < 2) return;
  if (argv[0]->type != TYPE_TEXT || argv[1]->type != TYPE_INTEGER) return;
  VarRef ref{};
  VarDef* def = nullptr;
  if (DBGetVar(&ref, argv[0]->text) == 0) return;
  if (QVFindVar(&ref, &def, 0, 1) == 0) return;
  const int64_t highest = (def->word >> 7) & 0x1FFFF;
  // In 64 bits, so that no start and count overflow.
  const int64_t start = StartOf(ref);
  const int64_t end = start + argv[1]->integer;
  uint32_t sum = 0;
  for (int64_t element = start;
       element >= 0 && element < end && element <= highest &&
       element <= ELEMENT_HIGHEST;
       ++element) {
    VarRef at = ref;  // the host's bytes as DBGetVar filled them
    at.index = static_cast<int16_t>(-element);
    sum += static_cast<uint32_t>(QVReadInt(&at));
  }
  GiveInteger(result, static_cast<int32_t>(sum));
}

PLUGIN_EXPORT void User6(HostValue* result, int32_t argc,
                         HostValue** argv) {
  GiveInteger(result, 0);
  if (argc < 2) return;
  if (argv[0]->type != TYPE_TEXT || argv[1]->type != TYPE_TEXT) return;
  VarRef source{};
  VarRef target{};
  if (DBGetVar(&source, argv[0]->text) == 0) return;
  if (DBGetVar(&target, argv[1]->text) == 0) return;
  char16_t text[TEXT_ROOM] = {};
  QVReadString(&source, text, TEXT_ROOM);  // its result says nothing
  text[TEXT_ROOM - 1] = u'\0';             // a host may leave out the NUL
  int32_t length = 0;
  while (text[length] != u'\0') ++length;
  QVWriteInt2(&target, length, -1, -1, -1, 0);
  GiveInteger(result, length);
}
