/*
 * The handler sets one flag and the poll clears it, so signals that arrive between two polls count
 * once.
 */
#include "host/core/runner/interrupt_signal.h"

#include <array>
#include <csignal>

namespace host {

namespace {
// A type the handler can write without being caught halfway.
volatile std::sig_atomic_t interrupted = 0;

void noteInterrupt(int) { interrupted = 1; }
}  // namespace

void catchInterrupts() {
  for (int signal : std::array{SIGINT, SIGHUP, SIGTERM}) {
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

bool takeInterrupt() {
  if (interrupted == 0) return false;
  interrupted = 0;
  return true;
}

}  // namespace host
