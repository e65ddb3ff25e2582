// What --check shows of an output that is not the expected one: a unified
// diff, as diff -u and merge tools show it, so that a blank line stands
// apart from a missing one.
#pragma once

#include <string>

// How expected and actual differ, under a header naming each side, with a
// few lines of context and at most a screenful of lines before one that says
// how many more; "" when they hold the same lines. CR before LF and a byte
// order mark at the start do not count.
std::string UnifiedDiff(const std::string& expected, const std::string& actual,
                        const std::string& expected_name, const std::string& actual_name);
