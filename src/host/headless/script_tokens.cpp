#include "host/headless/script_tokens.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "formats/quoted.h"

namespace host {
namespace {

constexpr std::size_t kBlockBytes = 65536;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Splits a block into words, carrying a word the block's end cut in `partial`; `take` gets each
// whole word and says whether to go on.
template <typename Take>
bool forEachWord(std::string_view block, std::string& partial, bool last, Take&& take) {
  for (const char c : block) {
    if (!isSpace(c)) {
      partial += c;
      continue;
    }
    if (!partial.empty() && !take(std::string_view(partial))) return false;
    partial.clear();
  }
  if (last && !partial.empty()) {
    const bool goOn = take(std::string_view(partial));
    partial.clear();
    return goOn;
  }
  return true;
}

// Standard input copied into an unnamed file in memory (up to one byte past the largest key script),
// so that the script is read twice as a named file is: once to check it, then as the run goes.
int standardInputCopy(std::string& error) {
#if defined(__EMSCRIPTEN__)
  // The WebAssembly build under Node has no memfd_create: an unlinked temporary file does as well.
  std::string name = "/tmp/vxlorva-key-script-XXXXXX";
  const int copy = ::mkstemp(name.data());
  if (copy >= 0) ::unlink(name.c_str());
#else
  const int copy = ::memfd_create("key script", MFD_CLOEXEC);
#endif
  if (copy < 0) {
    error = std::strerror(errno);
    return -1;
  }
  std::array<char, kBlockBytes> block{};
  std::size_t total = 0;
  while (total <= kLargestKeyScript) {
    const ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = std::strerror(errno);
    if (got <= 0) break;
    if (::write(copy, block.data(), static_cast<std::size_t>(got)) != got) {
      error = std::strerror(errno);
      break;
    }
    total += static_cast<std::size_t>(got);
  }
  if (error.empty() && ::lseek(copy, 0, SEEK_SET) != 0) error = std::strerror(errno);
  if (!error.empty()) {
    ::close(copy);
    return -1;
  }
  return copy;
}

}  // namespace

std::optional<ScriptTokens> ScriptTokens::fromFile(const std::string& path, std::string& error) {
  const std::string cannot = "the key script " + formats::quoted(path) + " cannot be read: ";
  std::error_code status;
  const bool standardInput = path == "-";  // "-" is standard input, whatever it is
  if (!standardInput && !std::filesystem::exists(path, status)) {
    error = cannot + (status && status != std::errc::no_such_file_or_directory ? status.message() : "not found");
    return std::nullopt;
  }
  if (!standardInput && std::filesystem::is_directory(path, status)) {
    error = cannot + "it is a folder";
    return std::nullopt;
  }
  // Only a regular file is read, opened without waiting: a FIFO or a device named by mistake
  // neither waits nor fills memory.
  std::string copyError;
  const int descriptor =
      standardInput ? standardInputCopy(copyError) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) {
    error = cannot + "not readable (" + (standardInput ? copyError : std::strerror(errno)) + ")";
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    error = cannot + "it is not a regular file";
    return std::nullopt;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  ScriptTokens tokens;
  tokens.file_.reset(::fdopen(descriptor, "rb"));
  if (!tokens.file_) {
    ::close(descriptor);
    error = cannot + "not readable (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  const auto tooLarge = [&] {
    return cannot + "it is too large (over " + std::to_string(kLargestKeyScript) + " bytes)";
  };
  if (static_cast<std::uint64_t>(info.st_size) > kLargestKeyScript) {
    error = tooLarge();
    return std::nullopt;
  }

  // Once through: its size, and every word a token; nothing is kept.
  std::array<char, kBlockBytes> block{};
  std::size_t bytes = 0;
  std::size_t words = 0;
  std::string partial;
  std::string badToken;
  for (;;) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), tokens.file_.get());
    bytes += got;
    if (bytes > kLargestKeyScript) {
      error = tooLarge();
      return std::nullopt;
    }
    const bool last = got < block.size();
    const bool allTokens = forEachWord(std::string_view(block.data(), got), partial, last, [&](std::string_view word) {
      ++words;
      if (parseKeyToken(word)) return true;
      badToken = word;
      return false;
    });
    if (!allTokens) {
      error = "key script: cannot read the token " + formats::quoted(badToken);
      return std::nullopt;
    }
    if (last) break;
  }
  if (std::ferror(tokens.file_.get()) != 0) {
    error = cannot + "not readable (" + std::strerror(errno) + ")";
    return std::nullopt;
  }
  if (words == 0) {
    error = cannot + "it is empty";
    return std::nullopt;
  }
  std::rewind(tokens.file_.get());
  return tokens;
}

void ScriptTokens::readAhead() {
  // Asked at every key test: the block is taken only when a token is wanted, and not cleared
  // first, since the read fills what is used of it.
  if (!ahead_.empty() || !file_) return;
  std::array<char, kBlockBytes> block;
  while (ahead_.empty() && file_) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), file_.get());
    const bool last = got < block.size();
    forEachWord(std::string_view(block.data(), got), word_, last, [&](std::string_view word) {
      // Every word was a token when the run began; one that is none now (the file changed) ends the
      // script there, as its end does.
      std::optional<ScriptToken> token = parseKeyToken(word);
      if (token) ahead_.push_back(std::move(*token));
      return token.has_value();
    });
    if (last) file_.reset();
  }
}

bool ScriptTokens::empty() {
  readAhead();
  return ahead_.empty();
}

ScriptToken& ScriptTokens::front() {
  readAhead();
  return ahead_.front();
}

void ScriptTokens::pop_front() {
  readAhead();
  ahead_.pop_front();
}

}  // namespace host
