// A terminal for the program to run in (a detached tmux session on its own server), whose screen,
// cursor and alternate-screen state a test can read as a user would see them.
#pragma once

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/run_binary.h"

namespace window_testing {

// `text` quoted for the shell.
inline std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class TerminalSession {
 public:
  // Runs `command` (a shell command line) in `folder` on a 100 x 30 terminal; after it ends the
  // terminal prints "EXIT=<code>" and stays.
  TerminalSession(const std::string& command, const std::filesystem::path& folder,
                  const std::vector<std::string>& environment = {})
      : folder_(folder), environment_(environment) {
    static std::atomic<int> serial{0};
    socket_ = "vxl-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    // The server this starts lives on after the call: it must not hold the pipes of the call.
    testing_support::runBinary("/bin/sh",
                               {"-c", "exec tmux -L " + socket_ + " -f /dev/null new-session -d -x 100 -y 30 -s main " +
                                          shellQuoted(command + "; echo EXIT=$?; sleep 600") + " >/dev/null 2>&1"},
                               folder_, environment_, std::chrono::seconds(20));
  }
  ~TerminalSession() { tmux({"kill-server"}); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // The screen as text, with its colours as escape sequences when `withColours`.
  std::string screen(bool withColours = false) {
    std::vector<std::string> arguments{"capture-pane", "-p", "-t", "main"};
    if (withColours) arguments.push_back("-e");
    return tmux(arguments).out;
  }
  // A tmux format of the pane: "#{alternate_on}", "#{cursor_flag}".
  std::string query(const std::string& format) {
    std::string answer = tmux({"display-message", "-p", "-t", "main", format}).out;
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }
  // Keys typed at the terminal, in tmux's names ("C-c" for Ctrl-C).
  void type(const std::string& keys) { tmux({"send-keys", "-t", "main", keys}); }
  // Waits (a bounded time) until the screen holds `text`.
  bool waitFor(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (screen().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }

 private:
  testing_support::BinaryRun tmux(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-L", socket_});
    return testing_support::runBinary("/usr/bin/tmux", arguments, folder_, environment_, std::chrono::seconds(20));
  }

  std::filesystem::path folder_;
  std::vector<std::string> environment_;
  std::string socket_;
};

}  // namespace window_testing
