// The time of day as the PC's clock gives it to the program: the machine's own, or a virtual one.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace host {

// The time of day of the machine the reader runs on.
platform::TimeOfDay localTimeOfDay();
// The time of day `milliseconds` after a midnight (whole days are dropped), in hundredths.
platform::TimeOfDay timeOfDayAt(std::uint64_t milliseconds);

}  // namespace host
