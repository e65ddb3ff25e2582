// Writes zelhost scripts for the output tests:
//   make_script random SEED LINES FILE   variables and calls drawn from a
//                                         fixed-seed generator of our own
//   make_script hostile FILE             lines no script should hold
// Both are the same bytes on every platform, so the shells of the two builds
// can be held to the same expected output.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// SplitMix64: small, and the same sequence everywhere (unlike the
// distributions of the standard library).
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Below(static_cast<int>(items.size())))];
  }

 private:
  uint64_t state_;
};

const std::vector<std::string> ARRAYS = {"A", "B", "C", "BIG", "NODEF"};
const std::vector<std::string> INDEXES = {"I", "J", "K"};
const std::vector<std::string> TEXTS = {"S", "T", "U"};

// One unit or character of a text literal, from every class that matters:
// ASCII, escapes, Latin-1, above 255, surrogates, outside the 16-bit range.
std::string Character(Random& random) {
  static const std::vector<std::string> SPECIAL = {
      "\\\"", "\\\\", "\\n", "\\t", "\\u0001", "\\u007F", "\\u00A0", "é",       "ÿ",       "Ā",
      "€",    "Ł",    "漢",  "😀",   "\\uD800", "\\uDFFF", "\\uFFFF", "\\u0100", "\\u00FF", "ñ"};
  if (random.Chance(75)) return std::string(1, static_cast<char>(random.Between(0x20, 0x7E)));
  return random.Pick(SPECIAL);
}

std::string Literal(Random& random, int max_length) {
  std::string text = "\"";
  const int length = random.Chance(8) ? random.Between(1000, 1100) : random.Between(0, max_length);
  for (int i = 0; i < length; ++i) {
    std::string c = Character(random);
    if (c == "\"" || c == "\\") c.insert(0, 1, '\\');
    text += c;
  }
  return text + "\"";
}

int32_t Integer(Random& random) {
  static const std::vector<int32_t> EDGES = {0,     -1,    1,     32767,      32768,
                                             32769, 65535, 65536, 2147483647, -2147483647 - 1};
  if (random.Chance(20)) return random.Pick(EDGES);
  return random.Between(-3, 45);
}

// An array name as a call passes it: plain, literal index, index variable,
// or something the host does not resolve.
std::string ArrayName(Random& random) {
  const std::string& array = random.Pick(ARRAYS);
  switch (random.Below(10)) {
    case 0:
      return array;
    case 1:
    case 2:
    case 3:
    case 4:
      return array + "[" + std::to_string(random.Between(0, 45)) + "]";
    case 5:
      return "BIG[" + std::to_string(random.Between(32760, 32768)) + "]";
    case 6:
    case 7:
      return array + "[" + random.Pick(INDEXES) + "]";
    case 8:
      return random.Pick(std::vector<std::string>{"NOPE", "A[", "A[-1]", "S[0]", "A[S]"});
    default:
      return random.Pick(TEXTS);
  }
}

std::string Call(Random& random) {
  const std::string name = "\"" + ArrayName(random) + "\"";
  const std::string source = "\"" + random.Pick(TEXTS) + "\"";
  const std::string count =
      std::to_string(random.Chance(10) ? random.Between(1020, 2000) : random.Between(-2, 30));
  switch (random.Below(12)) {
    case 0:
      return "User5(" + name + ")";
    case 1:
      return "User6(" + source + ", 7)";
    case 2:
      return "User5(" + name + ", \"3\")";
    case 3:
      return "User6(" + source + ", " + name + ", 1, \"x\")";
    case 4:
    case 5:
    case 6:
      return "User5(" + name + ", " + count + ")";
    case 7:
      return "User5(" + name + ", " + random.Pick(INDEXES) + ")";
    default:
      return "User6(" + source + ", " + name + ")";
  }
}

std::string Command(Random& random, bool& trace) {
  switch (random.Below(20)) {
    case 0:
    case 1: {
      const std::string literal = Literal(random, 24);
      return "set " + random.Pick(TEXTS) + " = " + literal;
    }
    case 2: {
      const int32_t value = Integer(random);
      return "set " + random.Pick(INDEXES) + " = " + std::to_string(value);
    }
    case 3: {
      const std::string array = random.Chance(80) ? "A" : "B";
      const auto value = static_cast<int32_t>(static_cast<uint32_t>(Integer(random)) * 4099u);
      return "set " + array + "[" + std::to_string(random.Between(0, 5)) +
             "] = " + std::to_string(value);
    }
    case 4: {
      const int first = random.Between(0, 12);
      return "show A[" + std::to_string(first) + ".." + std::to_string(first + random.Below(4)) +
             "]";
    }
    case 5:
      return "show " + random.Pick(TEXTS);
    case 6:
      // Traced stretches short, so that the expected output stays readable.
      trace = !trace && random.Chance(30);
      return trace ? "trace on" : "trace off";
    case 7: {
      const int count = random.Between(0, 40);
      return "set T = User5(\"" + ArrayName(random) + "\", " + std::to_string(count) + ")";
    }
    case 8: {
      const std::string array = ArrayName(random);
      return "set K = User6(\"" + random.Pick(TEXTS) + "\", \"" + array + "\")";
    }
    case 9:
      return "host readstring " +
             random.Pick(std::vector<std::string>{"normal", "untouched", "unterminated"});
    default:
      return Call(random);
  }
}

void WriteRandom(std::FILE* out, uint64_t seed, int lines) {
  Random random(seed);
  std::fprintf(out, "# generated: seed %llu, %d commands\n", static_cast<unsigned long long>(seed),
               lines);
  // Every draw its own statement: the order in which a call's arguments or an
  // expression's operands are evaluated differs between compilers. The order
  // here is the one the expected outputs were written with.
  const int highest_b = random.Between(5, 12);
  const int highest_a = random.Between(20, 40);
  std::fprintf(
      out, "array A[%d]\narray B[%d]\narray C[0]\narray BIG[40000]\narray NODEF[20] undefined\n",
      highest_a, highest_b);
  for (const std::string& index : INDEXES)
    std::fprintf(out, "int %s = %d\n", index.c_str(), Integer(random));
  for (const std::string& text : TEXTS)
    std::fprintf(out, "text %s = %s\n", text.c_str(), Literal(random, 24).c_str());
  bool trace = false;
  for (int i = 0; i < lines; ++i) std::fprintf(out, "%s\n", Command(random, trace).c_str());
}

void WriteHostile(std::FILE* out) {
  std::fputs("# zelhost: fails\n", out);
  std::fputs("# lines no script should hold; each gets a message, none stops the shell\n", out);
  std::fputs("text T = \"a\xff\xfe b\"\n", out);       // not UTF-8
  std::fputs("text T = \"\xed\xa0\x80\"\n", out);      // an encoded surrogate
  std::fputs("text T = \"\xc0\xaf\"\n", out);          // overlong
  std::fputs("text T = \"\xf4\x90\x80\x80\"\n", out);  // above U+10FFFF
  std::fwrite("text T = \"a\0b\"\n", 1, 15, out);      // a NUL byte
  std::fwrite("\0\x01\x02\x7f\x80\xff\n", 1, 7, out);  // bare binary
  std::fputs("int N = 99999999999999999999999999999999999999999\n", out);
  std::fputs("set A[340282366920938463463374607431768211456] = 1\n", out);
  std::fputs(("User5(" + std::string(10000, '(') + ")\n").c_str(), out);
  std::fputs(("User5(\"A\"" + std::string(10000, ',') + ")\n").c_str(), out);
  std::fputs(("text T = \"" + std::string(100000, '\\') + "\n").c_str(), out);
  std::fputs(("int " + std::string(5000, 'N') + " = 1\n").c_str(), out);
  std::fputs(("text T = \"" + std::string((1 << 20) + 10, 'x') + "\"\n").c_str(), out);
  std::fputs(std::string(3 << 20, '#').c_str(), out);  // a long line without its end
  std::fputs("\n\r\r\n\t \r\nshow T\n", out);
  // Names the host must refuse without harm.
  std::fputs("array A[3]\nUser5(\"A[99999999999999999999]\", 1)\nUser5(\"A[-1]\", 1)\n", out);
  std::fputs(("User5(\"A" + std::string(2000, '[') + "\", 1)\n").c_str(), out);
  std::fputs("User5(\"A[ 1]\", 1)\nUser5(\"A[A]\", 1)\nUser6(\"\", \"\")\n", out);
  std::fputs("text T = \"still here\"\nshow T\nUser5(\"no end", out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const bool random = mode == "random" && argc == 5;
  if (!random && !(mode == "hostile" && argc == 3)) {
    std::fputs("usage: make_script random SEED LINES FILE | make_script hostile FILE\n", stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[argc - 1], "wb");
  if (!out) return 1;
  if (random) {
    WriteRandom(out, std::strtoull(argv[2], nullptr, 10),
                static_cast<int>(std::strtol(argv[3], nullptr, 10)));
  } else {
    WriteHostile(out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
