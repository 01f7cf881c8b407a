// A virtual X display (Xvfb) for the length of a test, and the program started on it as a child
// that the test can wait for with a time limit. Everything started here is ended here, by its
// process id.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace window_testing {

// Starts `argv` in `folder` with `environment` added, standard output and error into the files
// given; -1 when it could not be started.
inline pid_t startProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                          const std::vector<std::string>& environment, const std::filesystem::path& out,
                          const std::filesystem::path& err, int keepOpenFd = -1) {
  const pid_t child = fork();
  if (child != 0) return child;
  if (chdir(folder.c_str()) != 0) _exit(126);
  const int devNull = open("/dev/null", O_RDONLY);
  dup2(devNull, 0);
  const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(outFd, 1);
  dup2(errFd, 2);
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepOpenFd) close(fd);
  }
  for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// Waits up to `limit` for `pid` to end; its exit code, or nothing when it did not end in time.
inline std::optional<int> waitForExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (done < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A child process ended (killed if need be) when this goes.
class Child {
 public:
  Child() = default;
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child& operator=(Child&& other) noexcept {
    stop();
    pid_ = other.pid_;
    other.pid_ = -1;
    return *this;
  }

  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  std::optional<int> waitForExit(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return std::nullopt;
    const auto code = window_testing::waitForExit(pid_, limit);
    if (code) pid_ = -1;
    return code;
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (!window_testing::waitForExit(pid_, std::chrono::seconds(5))) {
      kill(pid_, SIGKILL);
      window_testing::waitForExit(pid_, std::chrono::seconds(5));
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Xvfb on a display number it picks itself (so tests never collide), 1280 x 1024 at 24 bits
// unless another size is given.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::filesystem::path& logFolder, const std::string& size = "1280x1024") {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    const pid_t pid = startProcess(
        {"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", size + "x24", "-nolisten", "tcp"}, logFolder,
        {}, logFolder / "xvfb.out", logFolder / "xvfb.err", pipeFds[1]);
    close(pipeFds[1]);
    xvfb_ = Child(pid);
    // Xvfb writes the display number once it takes connections.
    std::string number;
    pollfd ready{pipeFds[0], POLLIN, 0};
    char buffer[16];
    while (number.find('\n') == std::string::npos && poll(&ready, 1, 20000) > 0) {
      const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (const auto end = number.find('\n'); end != std::string::npos) name_ = ":" + number.substr(0, end);
  }

  bool up() const { return !name_.empty(); }
  const std::string& name() const { return name_; }
  std::string environment() const { return "DISPLAY=" + name_; }

 private:
  Child xvfb_;
  std::string name_;
};

}  // namespace window_testing
