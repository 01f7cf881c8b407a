// The page's search box: what a user types, handed to the same C++ the page calls
// (host::searchJson) over the data pack's own volumes, as results while typing are found. The
// answer is one well-formed JSON object, its marked parts in order inside each snippet, whatever
// the bytes (any UTF-8 or none, quotes, backslashes, control characters).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "host/browser/browser_search.h"

namespace {

// A small JSON reader that only says whether `text` is one value and nothing after it.
class JsonCheck {
 public:
  explicit JsonCheck(std::string_view text) : text_(text) {}
  bool whole() {
    skip();
    if (!value()) return false;
    skip();
    return at_ == text_.size();
  }

 private:
  void skip() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\t' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  bool take(char c) {
    skip();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }
  bool string() {
    if (!take('"')) return false;
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (at_ >= text_.size()) return false;
        const char e = text_[at_++];
        if (e == 'u') {
          if (at_ + 4 > text_.size()) return false;
          for (int i = 0; i < 4; ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(text_[at_++]))) return false;
          }
        } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
          return false;
        }
      }
    }
    return false;
  }
  bool number() {
    const std::size_t start = at_;
    while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '-')) ++at_;
    return at_ > start;
  }
  bool value() {
    skip();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') return members('}', true);
    if (c == '[') return members(']', false);
    if (c == '"') return string();
    if (c == 't') return word("true");
    if (c == 'f') return word("false");
    return number();
  }
  bool members(char close, bool named) {
    ++at_;
    if (take(close)) return true;
    do {
      if (named && (!string() || !take(':'))) return false;
      if (!value()) return false;
    } while (take(','));
    return take(close);
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* pack = std::getenv("VXL_FUZZ_DATA_PACK");
  const std::filesystem::path folder = pack ? pack : VXL_RUN_DIR;
  const std::string_view query(reinterpret_cast<const char*>(data), size);
  const std::string answer = host::searchJson(query, folder);
  if (!JsonCheck(answer).whole()) fuzzing::broken("the answer is not one JSON value");
  if (answer.rfind(R"({"hits":[)", 0) != 0 && answer != R"({"loading":true})")
    fuzzing::broken("an answer of another form");
  return 0;
}
