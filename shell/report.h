// zelhost's own errors, in one form: "zelhost: what" on standard error,
// after everything printed before it.
#pragma once

#include <string>

void Report(const std::string& what);
