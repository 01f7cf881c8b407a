// How a step of the program ended: by leaving the program (with its exit code) or by returning.
#pragma once

#include <optional>

#include "platform/program_exit.h"

namespace testing_support {

// Runs `step`; the exit code when it left the program, nothing when it returned.
template <typename Step>
std::optional<int> exitCodeOf(Step&& step) {
  try {
    step();
  } catch (const platform::ProgramExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

}  // namespace testing_support
