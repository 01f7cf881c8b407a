// Files that claim more than they hold: cut short anywhere, or with lengths that lie. Whatever the
// file says, the loader reads only the bytes that were loaded. The picture buffer is poisoned
// before each load, so a byte read from beyond the file's end would show on the screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "lbm/lbm.h"
#include "lbm_machine.h"
#include "pbm_fixture.h"

namespace {

using lbm_fixture::Bytes;
using lbm_fixture::Chunk;
using Truncated = lbm_fixture::LbmMachine;

constexpr std::uint8_t kOldColour = 0x55;
constexpr std::uint8_t kPoison = 0xEE;

// Ten rows in literal and repeat runs of colours 1 to 60, so neither the old screen colour nor the
// poison can be mistaken for a pixel of the picture.
Bytes smallBody() {
  Bytes body;
  for (int row = 0; row < 10; ++row) {
    for (int group = 0; group < 32; ++group) {
      if (group % 2 == 0) {
        lbm_fixture::literal(body, {static_cast<std::uint8_t>(group % 60 + 1), static_cast<std::uint8_t>(row + 1),
                                    static_cast<std::uint8_t>(row + 2), 4, 5});
      } else {
        lbm_fixture::repeat(body, 5, static_cast<std::uint8_t>(row * 5 % 60 + 1));
      }
    }
  }
  return body;
}

// The screen shows a first part of the whole picture and the old colour after it.
void expectPrefixOf(Truncated& test, const std::vector<std::uint8_t>& whole) {
  const auto frame = test.pc().memory.frameBuffer();
  std::size_t drawn = 0;
  while (drawn < frame.size() && frame[drawn] != kOldColour) ++drawn;
  for (std::size_t i = 0; i < drawn; ++i) ASSERT_EQ(frame[i], whole[i]) << "pixel " << i;
  for (std::size_t i = drawn; i < frame.size(); ++i) ASSERT_EQ(frame[i], kOldColour) << "pixel " << i;
}

// One load on a fresh-looking screen and a poisoned heap; a read outside every block would throw.
void loadPoisoned(Truncated& test, const Bytes& file) {
  test.put("lbm\\CUT.LBM", file);
  test.paintScreen(kOldColour);
  test.poisonHeap(kPoison);
  ASSERT_NO_THROW(lbm::loadlbm("lbm\\CUT.LBM", 0));
}

std::vector<std::uint8_t> wholeScreen(Truncated& test, const Bytes& file) {
  loadPoisoned(test, file);
  const auto frame = test.pc().memory.frameBuffer();
  return {frame.begin(), frame.end()};
}

void expectOldOrRampPalette(Truncated& test, const std::array<std::uint8_t, 768>& old) {
  const auto& dac = test.pc().vga.dac();
  EXPECT_TRUE(dac == old || dac == lbm_fixture::rampDac());
}

TEST_F(Truncated, AFileCutAnywhereShowsAtMostWhatIsThere) {
  const Bytes file = lbm_fixture::picture(smallBody());
  lbm::Setmode(lbm::kGraphicsMode);
  const auto whole = wholeScreen(*this, file);
  const auto oldPalette = std::array<std::uint8_t, 768>{};
  const std::int32_t before = pc().heap.largestFree();
  for (std::size_t size = 0; size < file.size(); ++size) {
    SCOPED_TRACE(size);
    blackPalette();
    loadPoisoned(*this, Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)));
    expectPrefixOf(*this, whole);
    expectOldOrRampPalette(*this, oldPalette);
    ASSERT_EQ(pc().heap.largestFree(), before);
    if (HasFailure()) return;
  }
}

TEST_F(Truncated, LengthsThatLieNeverReachPastTheFile) {
  const Bytes body = smallBody();
  lbm::Setmode(lbm::kGraphicsMode);
  const auto whole = wholeScreen(*this, lbm_fixture::picture(body));
  const std::array<std::uint32_t, 7> lies{0, 1, 11, 767, 769, 0xFFFF, 0xFFFFFFFF};
  for (std::size_t lying = 0; lying < 4; ++lying) {
    for (const std::uint32_t claim : lies) {
      SCOPED_TRACE(testing::Message() << "chunk " << lying << " claims " << claim);
      std::vector<Chunk> chunks{lbm_fixture::bmhd(), Chunk{"ANNO", Bytes(5, 'a'), {}},
                                lbm_fixture::cmap(lbm_fixture::rampColours()), lbm_fixture::body(body)};
      chunks[lying].claimedLength = claim;
      blackPalette();
      loadPoisoned(*this, lbm_fixture::form(chunks));
      expectPrefixOf(*this, whole);
      expectOldOrRampPalette(*this, {});
      if (HasFailure()) return;
    }
  }
}

TEST_F(Truncated, ABodyThatClaimsMoreThanTheFileHoldsDecodesWhatIsThere) {
  Bytes body;
  lbm_fixture::fill(body, 640, 21);
  lbm_fixture::literal(body, {1, 2, 3, 4, 5, 6, 7});
  Bytes file = lbm_fixture::form(
      {lbm_fixture::bmhd(), lbm_fixture::cmap(lbm_fixture::rampColours()), Chunk{"BODY", body, 60000}});
  file.erase(file.end() - 3, file.end());  // the literal run loses its last three pixels
  lbm::Setmode(lbm::kGraphicsMode);
  loadPoisoned(*this, file);
  EXPECT_EQ(pixel(319, 1), 21);
  EXPECT_EQ(pixel(3, 2), 4);
  EXPECT_EQ(pixel(4, 2), kOldColour);
}

}  // namespace
