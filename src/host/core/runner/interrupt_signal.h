// Ctrl-C at the terminal, a hang-up or a polite kill (SIGINT, SIGHUP, SIGTERM) reach the program
// as Ctrl-Break at its next wait point, so that it leaves by its own way out and the terminal is
// put back. The window host does without: SDL turns these signals into a quit event.
#pragma once

namespace host {

void catchInterrupts();
// True once for every interrupt that came since the last call.
bool takeInterrupt();

}  // namespace host
