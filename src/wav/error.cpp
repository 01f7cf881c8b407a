/*
 * Ends the program with the caller's message through the platform's fatal error report.
 */
#include "platform/fatal_error_report.h"
#include "wav/wav.h"

namespace wav {

void Error(std::string_view s) { platform::fatalErrorReport(s); }

}  // namespace wav
