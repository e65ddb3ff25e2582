// How QVReadString behaves: normally, or as a misbehaving host might.
#pragma once

#include <cstdint>

namespace quorvex {

int32_t CurrentReadStringMode();
void SetReadStringMode(int32_t mode);

}  // namespace quorvex
