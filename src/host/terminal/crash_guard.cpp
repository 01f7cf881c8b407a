#include "host/terminal/crash_guard.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstddef>

namespace host {

namespace {

// Only what a signal handler may do: one write of a fixed text, then the signal goes on to
// whatever handled it before (the default action, or a sanitizer's report).
volatile std::sig_atomic_t terminalChanged = 0;
constexpr std::array<int, 5> kCrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
std::array<struct sigaction, kCrashSignals.size()> previousActions{};

void putBackAfterCrash(int signal) {
  if (terminalChanged != 0) {
    static constexpr char kPutBack[] = "\x1b[0m\x1b[?1049l\x1b[?25h";
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, kPutBack, sizeof kPutBack - 1);
  }
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    if (kCrashSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  }
  std::raise(signal);
}

}  // namespace

void guardAgainstCrashes() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = putBackAfterCrash;
    sigemptyset(&action.sa_mask);
    sigaction(kCrashSignals[i], &action, &previousActions[i]);
  }
}

void markTerminalChanged(bool changed) { terminalChanged = changed ? 1 : 0; }

}  // namespace host
