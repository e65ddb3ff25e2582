// How much one call of each function moves and how far a run reaches: the
// plug-in's limits, written once for its own code and for a host that wants
// to say why a call gave less than it asked for.
#pragma once

#include <cstdint>

#include "host_records.h"

// The most elements one User5 call reads.
constexpr int32_t MAX_ELEMENTS = 1025;

// The most units of the source one User6 call takes: at most 512 elements.
constexpr int32_t MAX_SOURCE_UNITS = 1024;

// The host's result record must hold User5's longest text and its NUL.
static_assert(2 * MAX_ELEMENTS + 1 <= HOST_TEXT_UNITS,
              "User5's longest result fits the host's text room");
