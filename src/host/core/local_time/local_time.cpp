/*
 * Splits a count of milliseconds, from the system clock or from the caller, into hours, minutes,
 * seconds and hundredths.
 */
#include "host/core/local_time/local_time.h"

#include <time.h>

#include <chrono>
#include <ctime>

namespace host {

platform::TimeOfDay localTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r fills the caller's own struct instead of one shared by the process.
  localtime_r(&seconds, &local);
  // The same `now` gives the hundredths, so they belong to the second above: 987 ms gives 98.
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return platform::TimeOfDay{static_cast<std::uint8_t>(local.tm_hour), static_cast<std::uint8_t>(local.tm_min),
                             static_cast<std::uint8_t>(local.tm_sec),
                             static_cast<std::uint8_t>(milliseconds % 1000 / 10)};
}

platform::TimeOfDay timeOfDayAt(std::uint64_t milliseconds) {
  constexpr std::uint64_t kDay = 24ULL * 3600 * 1000;
  // One day and 3723450 ms gives 1:02:03 and 45 hundredths.
  const std::uint64_t ms = milliseconds % kDay;
  return platform::TimeOfDay{static_cast<std::uint8_t>(ms / 3600000), static_cast<std::uint8_t>(ms / 60000 % 60),
                             static_cast<std::uint8_t>(ms / 1000 % 60), static_cast<std::uint8_t>(ms / 10 % 100)};
}

}  // namespace host
