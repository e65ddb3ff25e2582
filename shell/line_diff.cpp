// The unified diff of two outputs, line by line.
#include "line_diff.h"

#include "byte_order_mark.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

constexpr size_t CONTEXT_LINES = 3;
constexpr size_t DIFF_LINES_MAX = 40;
// Past this many cells the middle of two outputs is shown replaced whole,
// so that two huge outputs cannot take the time and memory of their product.
constexpr size_t TABLE_CELLS_MAX = size_t{1} << 22;

std::vector<std::string> Lines(std::string_view text) {
  text = WithoutByteOrderMark(text);
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

struct Edit {
  char kind;  // ' ' both, '-' expected only, '+' actual only
  const std::string* line;
};

// The longest common run of lines of a[from..a_end) and b[from..b_end),
// by the table of its lengths.
void MiddleEdits(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t from,
                 size_t a_end, size_t b_end, std::vector<Edit>& edits) {
  const size_t n = a_end - from;
  const size_t m = b_end - from;
  if (n * m > TABLE_CELLS_MAX) {
    for (size_t i = from; i < a_end; ++i) edits.push_back({'-', &a[i]});
    for (size_t j = from; j < b_end; ++j) edits.push_back({'+', &b[j]});
    return;
  }
  // common[i][j]: the longest common run of a's lines from i and b's from j.
  std::vector<unsigned> common((n + 1) * (m + 1), 0);
  auto at = [m](size_t i, size_t j) { return i * (m + 1) + j; };
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;) {
      common[at(i, j)] = a[from + i] == b[from + j]
                             ? common[at(i + 1, j + 1)] + 1
                             : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
    }
  }
  size_t i = 0;
  size_t j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[from + i] == b[from + j]) {
      edits.push_back({' ', &a[from + i++]});
      ++j;
    } else if (j == m || (i < n && common[at(i + 1, j)] >= common[at(i, j + 1)])) {
      edits.push_back({'-', &a[from + i++]});
    } else {
      edits.push_back({'+', &b[from + j++]});
    }
  }
}

std::vector<Edit> Edits(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  size_t same_start = 0;
  while (same_start < a.size() && same_start < b.size() && a[same_start] == b[same_start])
    ++same_start;
  const size_t rest = std::min(a.size(), b.size()) - same_start;
  size_t same_end = 0;
  while (same_end < rest && a[a.size() - 1 - same_end] == b[b.size() - 1 - same_end]) ++same_end;
  std::vector<Edit> edits;
  for (size_t i = 0; i < same_start; ++i) edits.push_back({' ', &a[i]});
  MiddleEdits(a, b, same_start, a.size() - same_end, b.size() - same_end, edits);
  for (size_t i = a.size() - same_end; i < a.size(); ++i) edits.push_back({' ', &a[i]});
  return edits;
}

// "@@ -3,7 +3,6 @@" for edits[begin..end): where the piece starts on each
// side (the line before it when it holds none) and how many lines it holds
// there.
std::string HunkHeader(const std::vector<Edit>& edits, size_t begin, size_t end) {
  size_t a_line = 0;
  size_t b_line = 0;
  for (size_t k = 0; k < begin; ++k) {
    a_line += edits[k].kind != '+' ? 1 : 0;
    b_line += edits[k].kind != '-' ? 1 : 0;
  }
  size_t a_count = 0;
  size_t b_count = 0;
  for (size_t k = begin; k < end; ++k) {
    a_count += edits[k].kind != '+' ? 1 : 0;
    b_count += edits[k].kind != '-' ? 1 : 0;
  }
  auto side = [](size_t line, size_t count) {
    return std::to_string(count == 0 ? line : line + 1) + "," + std::to_string(count);
  };
  return "@@ -" + side(a_line, a_count) + " +" + side(b_line, b_count) + " @@";
}

}  // namespace

std::string UnifiedDiff(const std::string& expected, const std::string& actual,
                        const std::string& expected_name, const std::string& actual_name) {
  const std::vector<std::string> a = Lines(expected);
  const std::vector<std::string> b = Lines(actual);
  const std::vector<Edit> edits = Edits(a, b);
  std::vector<std::string> shown;
  for (size_t k = 0; k < edits.size(); ++k) {
    if (edits[k].kind == ' ') continue;
    // A piece: the changes whose context would touch, with the context
    // before the first and after the last.
    size_t last = k;
    for (size_t j = k + 1; j < edits.size() && j - last <= 2 * CONTEXT_LINES + 1; ++j) {
      if (edits[j].kind != ' ') last = j;
    }
    const size_t begin = k - std::min(k, CONTEXT_LINES);
    const size_t end = std::min(edits.size(), last + 1 + CONTEXT_LINES);
    shown.push_back(HunkHeader(edits, begin, end));
    for (size_t e = begin; e < end; ++e) shown.push_back(edits[e].kind + *edits[e].line);
    k = end - 1;
  }
  if (shown.empty()) return "";
  std::string diff = "--- " + expected_name + "\n+++ " + actual_name + "\n";
  for (size_t i = 0; i < shown.size() && i < DIFF_LINES_MAX; ++i) diff += shown[i] + "\n";
  if (shown.size() > DIFF_LINES_MAX) {
    const size_t more = shown.size() - DIFF_LINES_MAX;
    diff += "... " + std::to_string(more) + (more == 1 ? " more line" : " more lines") +
            " of the diff\n";
  }
  return diff;
}
