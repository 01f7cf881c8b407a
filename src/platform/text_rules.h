// Text helpers of the run time: text to number, and upper case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// An optional sign followed by decimal digits, and nothing else; any other text gives 0, and so
// does a number outside the 32-bit range.
std::int32_t textToNumber(std::string_view text);

// Only 'a' to 'z' change; every other byte stays as it is.
std::string upperCase(std::string_view text);

}  // namespace platform
