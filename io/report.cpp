// zelhost's own errors, in one form.
#include "report.h"

#include <iostream>

std::string ReportLine(const std::string& what) {
  return "zelhost: " + what + "\n";
}

void Report(const std::string& what) {
  std::cout << std::flush;
  std::cerr << ReportLine(what);
}
