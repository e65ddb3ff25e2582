// The unified diff of two outputs, line by line: the shortest edit script
// from Debian's dtl (the O(NP) comparison, so that the time and memory grow
// with the size of the difference, not with the product of the two sizes),
// grouped into hunks as diff -u groups them.
#include "line_diff.h"

#include <dtl.hpp>

#include "byte_order_mark.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t CONTEXT_LINES = 3;
constexpr size_t DIFF_LINES_MAX = 40;

using Lines = std::vector<std::string_view>;

Lines LinesOf(std::string_view text) {
  text = WithoutByteOrderMark(text);
  Lines lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

struct Edit {
  char kind;  // ' ' both, '-' expected only, '+' actual only
  std::string_view line;
};

// Each line as a number, the same for equal lines, and which of the two
// sides holds each number (1: a, 2: b, 3: both): one look-up a line.
struct Numbered {
  std::vector<uint32_t> a;
  std::vector<uint32_t> b;
  std::vector<unsigned char> sides;
};

Numbered NumberLines(const Lines& a, const Lines& b) {
  Numbered numbered;
  std::unordered_map<std::string_view, uint32_t> numbers;
  numbers.reserve(a.size() + b.size());
  const auto number = [&](const Lines& lines, unsigned char side, std::vector<uint32_t>& to) {
    to.reserve(lines.size());
    for (const std::string_view line : lines) {
      const auto [at, added] =
          numbers.try_emplace(line, static_cast<uint32_t>(numbered.sides.size()));
      if (added) numbered.sides.push_back(0);
      numbered.sides[at->second] |= side;
      to.push_back(at->second);
    }
  };
  number(a, 1, numbered.a);
  number(b, 2, numbered.b);
  return numbered;
}

// The edits from a to b, the removed lines of a change before the added
// ones, as diff -u shows them. A line that only one side holds is removed
// or added whatever the rest is: leaving those out of the comparison keeps
// it exact, and makes two outputs that share no line cost no more than
// reading them.
std::vector<Edit> Edits(const Lines& a, const Lines& b) {
  const Numbered numbered = NumberLines(a, b);
  using Numbers = std::vector<uint32_t>;
  const auto shared = [&numbered](const Numbers& lines, Numbers& kept, std::vector<size_t>& at) {
    for (size_t i = 0; i < lines.size(); ++i) {
      if (numbered.sides[lines[i]] != 3) continue;
      kept.push_back(lines[i]);
      at.push_back(i);
    }
  };
  Numbers a_shared;
  Numbers b_shared;
  std::vector<size_t> a_at;
  std::vector<size_t> b_at;
  shared(numbered.a, a_shared, a_at);
  shared(numbered.b, b_shared, b_at);
  dtl::Diff<uint32_t, Numbers> diff(a_shared, b_shared);
  diff.compose();
  std::vector<Edit> edits;
  size_t i = 0;  // the next line of a, and of b, not yet in edits
  size_t j = 0;
  const auto changed_up_to = [&](size_t a_end, size_t b_end) {
    for (; i < a_end; ++i) edits.push_back({'-', a[i]});
    for (; j < b_end; ++j) edits.push_back({'+', b[j]});
  };
  size_t a_next = 0;  // the same, of a_shared and b_shared
  size_t b_next = 0;
  for (const auto& each : diff.getSes().getSequence()) {
    const dtl::edit_t type = each.second.type;
    if (type != dtl::SES_COMMON) {
      (type == dtl::SES_DELETE ? a_next : b_next) += 1;
      continue;
    }
    changed_up_to(a_at[a_next++], b_at[b_next++]);
    edits.push_back({' ', a[i++]});
    ++j;
  }
  changed_up_to(a.size(), b.size());
  return edits;
}

// "-3,7" for a side of a hunk: where it starts (the line before it when it
// holds none) and how many lines it holds.
std::string Side(size_t lines_before, size_t count) {
  return std::to_string(count == 0 ? lines_before : lines_before + 1) + "," + std::to_string(count);
}

// The diff's lines, the first DIFF_LINES_MAX kept and the rest counted.
class CappedLines {
 public:
  void Add(std::string_view head, std::string_view rest) {
    if (count_++ < DIFF_LINES_MAX) text_.append(head).append(rest).append("\n");
  }
  bool Empty() const { return count_ == 0; }
  std::string Text() const {
    if (count_ <= DIFF_LINES_MAX) return text_;
    const size_t more = count_ - DIFF_LINES_MAX;
    return text_ + "... " + std::to_string(more) + (more == 1 ? " more line" : " more lines") +
           " of the diff\n";
  }

 private:
  std::string text_;
  size_t count_ = 0;
};

}  // namespace

std::string UnifiedDiff(const std::string& expected, const std::string& actual,
                        const std::string& expected_name, const std::string& actual_name) {
  const std::vector<Edit> edits = Edits(LinesOf(expected), LinesOf(actual));
  CappedLines shown;
  size_t a_before = 0;  // lines of each side before edits[passed]
  size_t b_before = 0;
  size_t passed = 0;
  for (size_t k = 0; k < edits.size(); ++k) {
    if (edits[k].kind == ' ') continue;
    // A hunk: the changes whose context would touch, with the context
    // before the first and after the last.
    size_t last = k;
    for (size_t j = k + 1; j < edits.size() && j - last <= 2 * CONTEXT_LINES + 1; ++j) {
      if (edits[j].kind != ' ') last = j;
    }
    const size_t begin = k - std::min(k, CONTEXT_LINES);
    const size_t end = std::min(edits.size(), last + 1 + CONTEXT_LINES);
    for (; passed < begin; ++passed) {
      a_before += edits[passed].kind != '+' ? 1 : 0;
      b_before += edits[passed].kind != '-' ? 1 : 0;
    }
    const auto count = [&](char not_on_side) {
      return static_cast<size_t>(
          std::count_if(edits.begin() + static_cast<std::ptrdiff_t>(begin),
                        edits.begin() + static_cast<std::ptrdiff_t>(end),
                        [not_on_side](const Edit& edit) { return edit.kind != not_on_side; }));
    };
    shown.Add("@@ -" + Side(a_before, count('+')) + " +" + Side(b_before, count('-')) + " @@", "");
    for (size_t e = begin; e < end; ++e)
      shown.Add(std::string_view(&edits[e].kind, 1), edits[e].line);
    k = end - 1;
  }
  if (shown.Empty()) return "";
  return "--- " + expected_name + "\n+++ " + actual_name + "\n" + shown.Text();
}
