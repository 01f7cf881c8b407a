// The report with which the program's modules end it when a file it must read is missing or a
// volume does not fit: text mode 3, the message in red on black and a line end, exit code 1.
// Each module has its own Error; all three say it through this one report.
#pragma once

#include <string_view>

namespace platform {

[[noreturn]] void fatalErrorReport(std::string_view message);

}  // namespace platform
