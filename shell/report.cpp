// zelhost's own errors, in one form.
#include "report.h"

#include <iostream>

void Report(const std::string& what) {
  std::cout << std::flush;
  std::cerr << "zelhost: " << what << "\n";
}
