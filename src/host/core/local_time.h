// The time of day of the machine the reader runs on, as the PC's clock gives it to the program.
#pragma once

#include "platform/host.h"

namespace host {

platform::TimeOfDay localTimeOfDay();

}  // namespace host
