// zelhost's own errors, in one form: "zelhost: what" on standard error,
// after everything printed before it.
#pragma once

#include <string>

void Report(const std::string& what);
// The line Report prints, for a report kept to print later.
std::string ReportLine(const std::string& what);
