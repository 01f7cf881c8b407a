// The window host lives in a program of its own beside the reader, so that a headless run (a
// test, a screenshot) starts without loading the window's and the sound card's libraries.
#pragma once

#include <string>
#include <vector>

namespace host {

// Replaces this process with the program `name` that sits beside this one (or, installed, in
// ../libexec/), run with the same `arguments`; it comes back only when that program cannot be
// started, having said why on stderr.
void startWindowProgram(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace host
