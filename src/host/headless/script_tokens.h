// The tokens of a headless run, taken one at a time: from a script given whole (--keys) or from a
// key script file (--keys-file) read a block at a time, so that a script of any length up to the
// limit holds a few kilobytes of memory however long it runs.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "host/headless/key_script.h"

namespace host {

class ScriptTokens {
 public:
  ScriptTokens() = default;
  // A script given whole.
  ScriptTokens(std::deque<ScriptToken> tokens) : ahead_(std::move(tokens)) {}  // NOLINT(google-explicit-constructor)

  // The tokens of the key script file `path`: read once through before the run, so that one that
  // cannot be read or holds a token that is none is refused at once, then again as the run takes
  // them. Nothing, with `error` saying why ("the key script k.txt cannot be read: not found", "...:
  // it is a folder", "...: it is not a regular file" (a FIFO, a device), "...: it is too large (over
  // 16777216 bytes)", "...: not readable (reason)", "...: it is empty", "key script: cannot read the
  // token ..."), when it cannot be taken.
  static std::optional<ScriptTokens> fromFile(const std::string& path, std::string& error);

  bool empty();
  // The next token; the script must not be empty. It stays where it is until pop_front().
  ScriptToken& front();
  void pop_front();

 private:
  // Reads on in the file until a token is ahead or the file has ended.
  void readAhead();

  std::deque<ScriptToken> ahead_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
  std::string word_;  // a word the end of a block cut
};

}  // namespace host
