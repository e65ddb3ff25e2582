// Writes --check's JUnit XML report.
#include "junit_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "files.h"
#include "paths.h"
#include "text_format.h"

namespace {

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// The folder as the name gives it, for dashboards that group cases by
// class; none for a script named without one, which they show at the top.
std::string ClassName(const std::string& script) {
  std::string folder = FolderOf(script);
  if (!folder.empty()) folder.pop_back();
  return folder;
}

// Beside the report, so that the rename stays in one file system, and not
// named *.xml, so that CI never takes it for the report.
std::string Partial(const std::string& path) {
  return path + ".partial";
}

void WriteCase(std::ostream& xml, const JunitCase& entry) {
  xml << "  <testcase classname=\"" << XmlText(ClassName(entry.name)) << "\" name=\""
      << XmlText(entry.name) << "\" time=\"" << Seconds(entry.seconds) << "\">\n";
  if (entry.failed) {
    xml << "    <failure message=\"" << XmlText(entry.message) << "\">" << XmlText(entry.details)
        << "</failure>\n";
  }
  xml << "    <system-out>" << XmlText(entry.output) << "</system-out>\n  </testcase>\n";
}

}  // namespace

// Line by line, since CleanBytes escapes a line end too.
std::string XmlText(const std::string& bytes) {
  std::string xml;
  for (size_t at = 0; at <= bytes.size();) {
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    for (const char c : CleanBytes(std::string_view(bytes).substr(at, end - at))) {
      switch (c) {
        case '&':
          xml += "&amp;";
          break;
        case '<':
          xml += "&lt;";
          break;
        case '>':
          xml += "&gt;";
          break;
        case '"':
          xml += "&quot;";
          break;
        default:
          xml += c;
      }
    }
    if (end < bytes.size()) xml += '\n';
    at = end + 1;
  }
  return xml;
}

bool StartJunit(const std::string& path, std::string& why) {
  if (IsFolder(path)) {
    why = "it is a folder";
    return false;
  }
  std::FILE* file = OpenFile(Partial(path), "wb");
  if (file == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  std::fclose(file);
  RemoveFile(Partial(path));
  if (!RemoveFile(path) && errno != ENOENT) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

void DropEarlierJunit(const std::string& path) {
  if (IsFolder(path)) return;
  RemoveFile(Partial(path));
  RemoveFile(path);
}

bool WriteJunit(const std::string& path, const std::vector<JunitCase>& cases, std::string& why) {
  size_t failures = 0;
  double seconds = 0;
  for (const JunitCase& entry : cases) {
    failures += entry.failed ? 1 : 0;
    seconds += entry.seconds;
  }
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<testsuite name=\"zelhost --check\" tests=\"" << cases.size() << "\" failures=\""
      << failures << "\" errors=\"0\" skipped=\"0\" time=\"" << Seconds(seconds) << "\">\n";
  for (const JunitCase& entry : cases) WriteCase(xml, entry);
  xml << "</testsuite>\n";
  const std::string whole = xml.str();
  const std::string partial = Partial(path);
  std::FILE* file = OpenFile(partial, "wb");
  if (file == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(whole.data(), 1, whole.size(), file) == whole.size();
  if (std::fclose(file) != 0 || !written || !RenameFile(partial, path)) {
    why = std::strerror(errno);
    RemoveFile(partial);
    return false;
  }
  return true;
}
