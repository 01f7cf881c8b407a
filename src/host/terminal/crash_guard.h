// A crash while the terminal shows the text screen (the alternate screen, the cursor hidden, colours
// set) puts the terminal back before the signal goes on, so that the shell is usable afterwards.
#pragma once

namespace host {

// Installs the handlers of the crash signals, once a process.
void guardAgainstCrashes();
// Whether standard output's terminal is now changed, so that a crash must put it back.
void markTerminalChanged(bool changed);

}  // namespace host
