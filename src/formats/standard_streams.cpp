#include "formats/standard_streams.h"

#include <cstdio>
#include <streambuf>

namespace formats {

namespace {

// A stream buffer with no buffer of its own: every character and every run of them goes straight
// to the C library's stream, and a sync is its fflush.
class StdioBuffer final : public std::streambuf {
 public:
  explicit StdioBuffer(std::FILE* file) : file_(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
  }
  int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

 private:
  std::FILE* file_;
};

struct UnitBuffered : std::ostream {
  explicit UnitBuffered(std::streambuf* buffer) : std::ostream(buffer) { setf(std::ios::unitbuf); }
};

}  // namespace

std::ostream& standardOutput() {
  static StdioBuffer buffer(stdout);
  static std::ostream stream(&buffer);
  return stream;
}

std::ostream& standardError() {
  static StdioBuffer buffer(stderr);
  static UnitBuffered stream(&buffer);
  return stream;
}

}  // namespace formats
