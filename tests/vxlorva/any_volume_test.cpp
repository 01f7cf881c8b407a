// Any bytes the loader accepts, and any keys: every read stays inside the reference buffer and the
// line table (the model faults on any other), nothing hangs, and the selection and the window
// keep their ranges.
#include <gtest/gtest.h>

#include <random>

#include "viewer_bench.h"

namespace {

using viewer_testing::Bench;
namespace key = vxlorva::key;

std::string randomVolume(std::mt19937& random) {
  static const std::string alphabet = std::string("@@@^\x9c\x9c") + "aZ9 .^\t\r\r\n\n\n" + "\xff\x80";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> length(3, 600);
  std::string bytes;
  const int count = length(random);
  for (int i = 0; i < count; ++i) bytes += alphabet[pick(random)];
  // Enough entry lines for the loader to take it.
  return "@a\r\n" + bytes + "\n@b\r\n@c\n";
}

TEST(AnyVolume, StaysInsideItsBytesAndItsRanges) {
  const std::uint16_t keys[] = {key::kUp,   key::kDown,  key::kPgUp,  key::kPgDn,  key::kHome, key::kEnd,
                                key::kLeft, key::kRight, key::kEnter, key::kEnter, key::kEsc,  'q'};
  std::mt19937 random(20260101);
  std::uniform_int_distribution<std::size_t> pickKey(0, std::size(keys) - 1);
  for (int volume = 0; volume < 40; ++volume) {
    Bench bench(randomVolume(random));
    SCOPED_TRACE(volume);
    for (int k = 0; k < 150; ++k) bench.type({keys[pickKey(random)]});
    for (int pass = 0; pass < 400; ++pass) {
      const int code = bench.pass();
      if (code != -1) {
        EXPECT_EQ(code, 255);  // the viewer asked for a key beyond the script
        break;
      }
      ASSERT_LT(vxlorva::choose, vxlorva::subjects);
      ASSERT_EQ(vxlorva::y - vxlorva::x, 23);
      ASSERT_GE(vxlorva::x, -1);
      if (bench.host.keys.empty() && !bench.pc.keyboard.keyWaiting()) break;
    }
  }
}

}  // namespace
