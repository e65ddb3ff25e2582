// Whole files, read and written through OpenFile on either build.
#include "files.h"

namespace {

constexpr const char* LINE_END = WINDOWS_NAMES ? "\r\n" : "\n";

}  // namespace

bool ReadWhole(const std::string& path, std::string& text) {
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) return false;
  char buffer[8192];
  // fread gives 0 both at the end of the file and on an error, so ferror has to tell them apart;
  // what was read before an error stays in text.
  for (size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  const bool read = std::ferror(file) == 0;
  std::fclose(file);
  return read;
}

bool WriteWhole(const std::string& path, const std::string& text) {
  std::FILE* file = OpenFile(path, "wb");
  if (file == nullptr) return false;
  std::string lines;
  for (const char c : text) c == '\n' ? lines += LINE_END : lines += c;
  const bool written = std::fwrite(lines.data(), 1, lines.size(), file) == lines.size();
  // Closed even after a short write; a failed close counts too, since buffered bytes may reach the
  // disk only then.
  return std::fclose(file) == 0 && written;
}
