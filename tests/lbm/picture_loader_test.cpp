// The picture loader on small files written by the tests' own encoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lbm/lbm.h"
#include "lbm_machine.h"
#include "pbm_fixture.h"
#include "platform/services.h"

namespace {

using testing_support::exitCodeOf;

using lbm_fixture::Bytes;
using lbm_fixture::Chunk;
using Loader = lbm_fixture::LbmMachine;

// Row 84 of the striped picture has this same colour (84 + 1 = 85 = 0x55), so a check for an
// untouched pixel must look at another row: row 0 would show 1 and row 100 would show 101.
constexpr std::uint8_t kOldColour = 0x55;

// A picture of `size` bytes exactly: the striped screen, then a filler chunk that takes up the rest.
Bytes pictureOfSize(std::size_t size) {
  // The 8 is the filler chunk's own id and length. The striped picture takes 2024 bytes (12 + 28 +
  // 776 + 1208), so a size of 65279 gives a filler of 63247 bytes. A size below 2032 would wrap
  // this unsigned subtraction.
  const std::size_t filler = size - lbm_fixture::picture(lbm_fixture::stripedBody()).size() - 8;
  Bytes grown = lbm_fixture::form({lbm_fixture::bmhd(), lbm_fixture::cmap(lbm_fixture::rampColours()),
                                   lbm_fixture::body(lbm_fixture::stripedBody()), Chunk{"ANNO", Bytes(filler, 'x')}});
  grown.resize(size);  // an odd filler's pad byte would be one too many
  return grown;
}

// Samples seven columns (0, 53 and so on to 318) of every row against the colours stripedBody
// gives, so a run that starts late or ends early by more than a few pixels shows up as a wrong
// colour.
bool screenIsStriped(const Loader& test) {
  for (int row = 0; row < 200; ++row) {
    for (int column = 0; column < 320; column += 53) {
      if (test.pixel(column, row) != row % 250 + 1) return false;
    }
  }
  return true;
}

// The load buffer is 65280 bytes, and a file has to be smaller than that: 65279 loads, 65280 is
// refused.
TEST_F(Loader, AcceptsAFileOneByteShortOfTheBufferAndRefusesOneThatFillsIt) {
  const std::int32_t before = pc().heap.largestFree();
  put("lbm\\FIT.LBM", pictureOfSize(65279));
  put("lbm\\BIG.LBM", pictureOfSize(65280));

  paintScreen(kOldColour);
  EXPECT_TRUE(lbm::loadlbm("lbm\\FIT.LBM", 0));
  EXPECT_TRUE(screenIsStriped(*this));

  paintScreen(kOldColour);
  // Show value 2 would keep a picture that loaded, so the checks on pictureHeld and on the heap
  // show that the refusal kept nothing. The size stays readable in fs after the refusal.
  EXPECT_FALSE(lbm::loadlbm("lbm\\BIG.LBM", 2));
  EXPECT_EQ(lbm::fs, 65280);
  EXPECT_EQ(pixel(100, 100), kOldColour);
  EXPECT_FALSE(lbm::pictureHeld);
  EXPECT_EQ(pc().files.openFiles(), 0U);
  EXPECT_EQ(pc().heap.largestFree(), before);
}

TEST_F(Loader, TooLittleMemoryRefusesWithoutOpeningTheFile) {
  // One byte less than the load buffer needs. The named file does not exist, and trying to open it
  // would end the program with code 1, so no exit and an empty console show that memory is checked
  // first.
  useHeap(65279);
  EXPECT_EQ(exitCodeOf([] { EXPECT_FALSE(lbm::loadlbm("lbm\\NOWHERE.LBM", 2)); }), std::nullopt);
  EXPECT_EQ(host().console, "");
}

TEST_F(Loader, AMissingFileIsTheFatalErrorReport) {
  // Leaves the machine in graphics mode, so that finding mode 3 at the end shows the error report
  // itself went back to text.
  paintScreen(kOldColour);
  EXPECT_EQ(exitCodeOf([] { lbm::loadlbm("lbm\\NOWHERE.LBM", 2); }), 1);
  EXPECT_EQ(host().console, "Blast, file not found!\n");
  EXPECT_EQ(host().consoleAttributes.front(), 0x04);  // red on black
  EXPECT_EQ(pc().vga.mode(), 3);
}

TEST_F(Loader, AFailedFileOperationIsTheRunTimeErrorReport) {
  put("lbm\\PIC.LBM", lbm_fixture::picture(lbm_fixture::stripedBody()));
  struct Case {
    const char* what;
    platform::FileFault fault;
    int code;
  };
  // The status planted in the fault becomes the exit code. The short read plants no status, yet it
  // has to end the program too, with code 100.
  const std::vector<Case> cases{
      {"size", {.name = "lbm\\PIC.LBM", .sizeStatus = 6, .readLimit = {}, .sizeShown = {}}, 6},
      {"read", {.name = "lbm\\PIC.LBM", .readStatus = 5, .readLimit = {}, .sizeShown = {}}, 5},
      {"short read", {.name = "lbm\\PIC.LBM", .readLimit = 100, .sizeShown = {}}, 100},
      {"close", {.name = "lbm\\PIC.LBM", .closeStatus = 6, .readLimit = {}, .sizeShown = {}}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new machine for each case keeps the console down to that case's report. The fault has to
    // be planted afterwards, since it belongs to the machine that this call replaces.
    useHeap(platform::Heap::kDefaultBytes);
    pc().files.plantFault(c.fault);
    EXPECT_EQ(exitCodeOf([] { lbm::loadlbm("lbm\\PIC.LBM", 0); }), c.code);
    char report[40];
    // The code is padded to three digits: 6 is reported as 006.
    std::snprintf(report, sizeof report, "Runtime error %03d at 0000:0000.\n", c.code);
    EXPECT_EQ(host().console, report);
  }
}

// Every refusal that comes before the palette: false, screen and palette as they were, buffer gone.
TEST_F(Loader, RefusesPicturesOfTheWrongShapeBeforeTouchingTheScreen) {
  const Bytes body = lbm_fixture::stripedBody();
  const auto colours = lbm_fixture::cmap(lbm_fixture::rampColours());
  Bytes cutColourMap = lbm_fixture::form({lbm_fixture::bmhd(), colours});
  // The chunk still claims 768 bytes, so only a comparison with the real end of the file (815
  // bytes instead of 816) can notice the loss.
  cutColourMap.resize(cutColourMap.size() - 1);  // the colour map's last byte is missing
  const Bytes headerOnly = lbm_fixture::form({lbm_fixture::bmhd()});
  Bytes cutHeader = lbm_fixture::form({Chunk{"BMHD", Bytes(20, 0), {}}});
  // 12 bytes of form header, 8 of chunk header and 10 of data: the last byte left is data[9],
  // while the compression byte is data[10].
  cutHeader.resize(12 + 8 + 10);  // BMHD data ends before its compression byte
  // Data starts at offset 20, so these are width 1 * 256 + 64 = 320, height 200 and 8 planes. The
  // fields that survive the cut are therefore all acceptable.
  cutHeader[20] = 1, cutHeader[21] = 64, cutHeader[22] = 0, cutHeader[23] = 200, cutHeader[28] = 8;
  struct Case {
    const char* what;
    Bytes file;
  };
  // Each file strays from an acceptable picture in its own way. Width 576 is 2 * 256 + 64 and
  // shares its low byte with 320, while 319 shares the high byte, so both bytes must be compared.
  // The 19-byte file stops one byte before the end of the first chunk header (12 + 8 = 20).
  const std::vector<Case> cases{
      {"planar form", lbm_fixture::form({lbm_fixture::bmhd(), colours, lbm_fixture::body(body)}, "ILBM")},
      {"form type in small letters",
       lbm_fixture::form({lbm_fixture::bmhd(), colours, lbm_fixture::body(body)}, "pbm ")},
      {"no BMHD", lbm_fixture::form({colours, lbm_fixture::body(body)})},
      {"width 319", lbm_fixture::form({lbm_fixture::bmhd({.width = 319}), colours, lbm_fixture::body(body)})},
      {"width 576", lbm_fixture::form({lbm_fixture::bmhd({.width = 576}), colours, lbm_fixture::body(body)})},
      {"height 240", lbm_fixture::form({lbm_fixture::bmhd({.height = 240}), colours, lbm_fixture::body(body)})},
      {"4 planes", lbm_fixture::form({lbm_fixture::bmhd({.planes = 4}), colours, lbm_fixture::body(body)})},
      {"uncompressed", lbm_fixture::form({lbm_fixture::bmhd({.compression = 0}), colours, lbm_fixture::body(body)})},
      {"no CMAP", lbm_fixture::form({lbm_fixture::bmhd(), lbm_fixture::body(body)})},
      {"colour map cut short", cutColourMap},
      {"colour map shorter than its claim",
       lbm_fixture::form({lbm_fixture::bmhd(), Chunk{"CMAP", Bytes(300, 200), 768}})},
      {"bitmap header cut short", cutHeader},
      {"19 bytes", Bytes(headerOnly.begin(), headerOnly.begin() + 19)},
      {"empty file", Bytes{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    useHeap(platform::Heap::kDefaultBytes);
    put("lbm\\BAD.LBM", c.file);
    paintScreen(kOldColour);
    // A copy, not a reference, so it still holds the old colours when compared after the load.
    const auto dacBefore = pc().vga.dac();
    const std::int32_t before = pc().heap.largestFree();
    // Started after the screen is painted, so that only port writes made by the load are counted.
    // Even rewriting the same palette would fail the check below.
    pc().ports.startRecording();
    EXPECT_FALSE(lbm::loadlbm("lbm\\BAD.LBM", 2));
    EXPECT_TRUE(pc().ports.recordedWrites().empty());
    EXPECT_EQ(pc().vga.dac(), dacBefore);
    EXPECT_EQ(pixel(0, 0), kOldColour);
    EXPECT_FALSE(lbm::pictureHeld);
    EXPECT_EQ(pc().heap.largestFree(), before);
    EXPECT_FALSE(lbm::loadlbm("", 3));  // nothing kept to paint
  }
}

TEST_F(Loader, FindsChunksInAnyOrderPastOddChunksAndOnlyByTheirExactId) {
  // A full screen of colour 9: if the lower-case chunk were decoded in place of the real one, the
  // stripes would be gone.
  Bytes decoy;
  lbm_fixture::fill(decoy, 64000, 9);
  const std::vector<Chunk> chunks{
      lbm_fixture::body(lbm_fixture::stripedBody()),  // ahead of the header and colour map
      Chunk{"body", decoy, {}},                       // differs only in case
      Chunk{"ANNO", Bytes(7, 'z'), {}},               // odd: a pad byte follows
      lbm_fixture::bmhd(),
      Chunk{"ANNO", Bytes(3, 'y'), {}},
      lbm_fixture::cmap(lbm_fixture::rampColours()),
  };
  put("lbm\\ODD.LBM", lbm_fixture::form(chunks));
  paintScreen(kOldColour);
  // Show value 2 keeps the file in memory, where the findhunk calls below look for their chunks.
  EXPECT_TRUE(lbm::loadlbm("lbm\\ODD.LBM", 2));
  EXPECT_TRUE(screenIsStriped(*this));
  EXPECT_EQ(pc().vga.dac(), lbm_fixture::rampDac());
  // findhunk gives the offset of a chunk's data, not of its header: 12 bytes of form header plus 8
  // of chunk header make 20.
  EXPECT_EQ(lbm::findhunk("BODY"), 20);
  // From one chunk's data to the next: 20 bytes of BMHD, the ANNO header of 8, its 3 bytes with
  // one pad byte, and the CMAP header of 8, which is 40 in all. Leaving out the pad byte would
  // lose every later chunk.
  EXPECT_EQ(lbm::findhunk("CMAP"), lbm::findhunk("BMHD") + 20 + 8 + 4 + 8);
  EXPECT_EQ(lbm::findhunk("DPPS"), lbm::kNoChunk);
  EXPECT_EQ(lbm::findhunk("bmhd"), lbm::kNoChunk);
}

TEST_F(Loader, AColourMapWithoutBodyChangesThePaletteOnly) {
  put("lbm\\NOBODY.LBM", lbm_fixture::form({lbm_fixture::bmhd(), lbm_fixture::cmap(lbm_fixture::rampColours())}));
  paintScreen(kOldColour);
  const std::int32_t before = pc().heap.largestFree();
  // The palette goes out before the missing body is noticed, so false does not mean that nothing
  // changed. Even with show value 2 the buffer is given back.
  EXPECT_FALSE(lbm::loadlbm("lbm\\NOBODY.LBM", 2));
  EXPECT_EQ(pc().vga.dac(), lbm_fixture::rampDac());
  EXPECT_EQ(pixel(0, 0), kOldColour);
  EXPECT_EQ(pixel(319, 199), kOldColour);
  EXPECT_FALSE(lbm::pictureHeld);
  EXPECT_EQ(pc().heap.largestFree(), before);
}

TEST_F(Loader, SendsThePaletteAsOneIndexAndSixBitComponents) {
  std::array<std::uint8_t, 768> colours{};
  // Values chosen to show that the two low bits are dropped without rounding: 255 gives 63, 4
  // gives 1, 3 gives 0 and 7 gives 1.
  colours[0] = 255, colours[1] = 4, colours[2] = 3, colours[765] = 252, colours[767] = 7;
  put("lbm\\PAL.LBM", lbm_fixture::form({lbm_fixture::bmhd(), lbm_fixture::cmap(colours),
                                         lbm_fixture::body(lbm_fixture::stripedBody())}));
  lbm::Setmode(lbm::kGraphicsMode);
  pc().ports.startRecording();
  ASSERT_TRUE(lbm::loadlbm("lbm\\PAL.LBM", 0));
  const auto writes = pc().ports.recordedWrites();
  // One index write and 256 * 3 component writes. The DAC moves on to the next colour by itself
  // after three components, so the index is sent just once.
  ASSERT_EQ(writes.size(), 769U);
  EXPECT_EQ(writes[0], (platform::PortAccess{platform::PortAccess::Kind::out, 0x3C8, 0}));
  for (std::size_t i = 1; i < writes.size(); ++i) {
    ASSERT_EQ(writes[i].port, 0x3C9);
    ASSERT_EQ(writes[i].value, colours[i - 1] >> 2);
  }
  const auto& dac = pc().vga.dac();
  EXPECT_EQ((std::array<std::uint8_t, 3>{dac[0], dac[1], dac[2]}), (std::array<std::uint8_t, 3>{63, 1, 0}));
  EXPECT_EQ(dac[765], 63);
  EXPECT_EQ(dac[767], 1);
}

// Each control byte, followed by a marker run: the run's pixels, then the marker right after them,
// show both how many pixels the run gave and how many bytes it used.
TEST_F(Loader, DecodesEveryKindOfControlByte) {
  struct Case {
    std::uint8_t control;
    int pixels;
  };
  // Below 128 a control byte n is followed by n + 1 literal pixels; from 128 up, one pixel is
  // repeated 257 - n times. So 127 gives 128 pixels, 129 gives 128 and 255 gives 2. Here 128 is a
  // run of 129, not the no-operation of the usual ByteRun1 rules.
  for (const Case c : {Case{0, 1}, Case{127, 128}, Case{128, 129}, Case{129, 128}, Case{255, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.control));
    useHeap(platform::Heap::kDefaultBytes);
    Bytes body{c.control};
    if (c.control < 128) {
      // Rising values make a skipped or doubled byte visible. The highest is 10 + 127 = 137, below
      // the marker's 200 and 201.
      for (int i = 0; i < c.pixels; ++i) body.push_back(static_cast<std::uint8_t>(10 + i));
    } else {
      body.push_back(33);
    }
    lbm_fixture::literal(body, {200, 201});
    put("lbm\\RUN.LBM", lbm_fixture::picture(body));
    paintScreen(kOldColour);
    ASSERT_TRUE(lbm::loadlbm("lbm\\RUN.LBM", 0));
    for (int i = 0; i < c.pixels; ++i) ASSERT_EQ(pixel(i, 0), c.control < 128 ? 10 + i : 33) << i;
    EXPECT_EQ(pixel(c.pixels, 0), 200);
    EXPECT_EQ(pixel(c.pixels + 1, 0), 201);
    EXPECT_EQ(pixel(c.pixels + 2, 0), kOldColour);
  }
}

TEST_F(Loader, RunsCrossRowsAndStopAtTheEndOfTheScreen) {
  Bytes body;
  lbm_fixture::fill(body, 330, 7);          // row 0 and ten pixels of row 1
  lbm_fixture::fill(body, 63990 - 330, 8);  // up to ten pixels before the end
  // Pixels 63990 to 63999 take the first ten of the run; the other ten must be dropped.
  lbm_fixture::repeat(body, 20, 9);         // crosses the end of row 199
  lbm_fixture::literal(body, {1, 2, 3});    // past the last pixel: never drawn
  put("lbm\\END.LBM", lbm_fixture::picture(body));
  paintScreen(kOldColour);
  ASSERT_TRUE(lbm::loadlbm("lbm\\END.LBM", 0));
  EXPECT_EQ(pixel(9, 1), 7);
  EXPECT_EQ(pixel(10, 1), 8);
  for (int column = 310; column < 320; ++column) EXPECT_EQ(pixel(column, 199), 9);
  // The cursor rests one row below the last, which marks the screen as full.
  EXPECT_EQ(lbm::y, 200);
  // The rest of the 64 KB video segment, 65536 - 64000 = 1536 bytes. A run written past the last
  // row would leave 9s here.
  const auto beyond = pc().memory.bytes(platform::Memory::kVideoBase + 64000, 1536);
  EXPECT_TRUE(std::all_of(beyond.begin(), beyond.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(Loader, ABodyThatEndsEarlyLeavesTheRestOfTheScreen) {
  Bytes body;
  lbm_fixture::fill(body, 320 * 100, 12);
  put("lbm\\HALF.LBM", lbm_fixture::picture(body));
  paintScreen(kOldColour);
  // A short body still counts as success: 32000 pixels fill rows 0 to 99 and the load returns
  // true.
  EXPECT_TRUE(lbm::loadlbm("lbm\\HALF.LBM", 0));
  EXPECT_EQ(pixel(319, 99), 12);
  EXPECT_EQ(pixel(0, 100), kOldColour);
  EXPECT_EQ(pixel(319, 199), kOldColour);
  // The decode cursor stands where the body ended; the next pixel goes there.
  EXPECT_EQ(lbm::x, 0);
  EXPECT_EQ(lbm::y, 100);
  lbm::plotneste(5);
  EXPECT_EQ(pixel(0, 100), 5);
  EXPECT_EQ(lbm::x, 1);
}

TEST_F(Loader, KeepsAPictureToPaintAgainWithoutTheDisk) {
  const std::int32_t before = pc().heap.largestFree();
  put("lbm\\KEEP.LBM", lbm_fixture::picture(lbm_fixture::stripedBody()));
  lbm::Setmode(lbm::kGraphicsMode);
  ASSERT_TRUE(lbm::loadlbm("lbm\\KEEP.LBM", 2));
  // The whole buffer stays taken, however small the file is; this one has 2024 bytes.
  EXPECT_EQ(pc().heap.largestFree(), before - 65280);
  // With the file gone, a repaint that went back to the disk would end in the fatal error report.
  std::filesystem::remove(folder() / "lbm" / "KEEP.LBM");

  paintScreen(kOldColour);
  // Clears the colours, so that the ramp found afterwards can only have come from the repaint.
  blackPalette();
  EXPECT_TRUE(lbm::loadlbm("", 3));
  EXPECT_TRUE(screenIsStriped(*this));
  EXPECT_EQ(pc().vga.dac(), lbm_fixture::rampDac());
  EXPECT_TRUE(lbm::pictureHeld);
  EXPECT_EQ(pc().heap.largestFree(), before - 65280);

  lbm::lbmfreemem();
  EXPECT_EQ(pc().heap.largestFree(), before);
  lbm::lbmfreemem();  // a second release does nothing
  EXPECT_EQ(pc().heap.largestFree(), before);
  paintScreen(kOldColour);
  EXPECT_FALSE(lbm::loadlbm("", 3));
  EXPECT_EQ(pixel(0, 0), kOldColour);
}

// A repaint paints what the kept file holds now: a byte of it changed in memory changes the screen.
TEST_F(Loader, ARepaintDecodesTheKeptFileAsItIsNow) {
  put("lbm\\KEEP.LBM", lbm_fixture::picture(lbm_fixture::stripedBody()));
  lbm::Setmode(lbm::kGraphicsMode);
  ASSERT_TRUE(lbm::loadlbm("lbm\\KEEP.LBM", 2));
  // Valid only while the picture is kept; the offset counts from the start of the buffer at p.
  const std::uint16_t body = lbm::findhunk("BODY");
  ASSERT_NE(body, lbm::kNoChunk);
  // The first run fills row 0 with colour 1: its colour byte is the body's second.
  platform::writeByte(lbm::p, static_cast<std::uint16_t>(body + 1), 77);
  paintScreen(kOldColour);
  ASSERT_TRUE(lbm::loadlbm("", 3));
  // The changed run covers the first 128 pixels of the row, which includes this one. Row 1 has
  // runs of its own and keeps colour 2.
  EXPECT_EQ(pixel(0, 0), 77);
  EXPECT_EQ(pixel(0, 1), 2);
}

TEST_F(Loader, ShowsZeroAndOneReleaseTheBuffer) {
  put("lbm\\ONCE.LBM", lbm_fixture::picture(lbm_fixture::stripedBody()));
  const std::int32_t before = pc().heap.largestFree();
  // Both values show the picture and give the buffer back at once, unlike 2, which keeps it.
  for (const std::int16_t show : {std::int16_t{0}, std::int16_t{1}}) {
    EXPECT_TRUE(lbm::loadlbm("lbm\\ONCE.LBM", show));
    EXPECT_EQ(pc().heap.largestFree(), before);
    EXPECT_FALSE(lbm::pictureHeld);
  }
}

TEST_F(Loader, ALoadWhileAPictureIsKeptReplacesIt) {
  Bytes other;
  lbm_fixture::fill(other, 64000, 77);
  put("lbm\\ONE.LBM", lbm_fixture::picture(lbm_fixture::stripedBody()));
  put("lbm\\TWO.LBM", lbm_fixture::picture(other));
  const std::int32_t before = pc().heap.largestFree();
  lbm::Setmode(lbm::kGraphicsMode);
  ASSERT_TRUE(lbm::loadlbm("lbm\\ONE.LBM", 2));
  ASSERT_TRUE(lbm::loadlbm("lbm\\TWO.LBM", 2));
  // Just one buffer is taken after two kept loads, so the first did not stay allocated beside the
  // second.
  EXPECT_EQ(pc().heap.largestFree(), before - 65280);
  paintScreen(kOldColour);
  EXPECT_TRUE(lbm::loadlbm("", 3));
  // The first picture would show 101 in row 100, so 77 proves that the repaint used the second.
  EXPECT_EQ(pixel(160, 100), 77);
  lbm::lbmfreemem();
  EXPECT_EQ(pc().heap.largestFree(), before);
}

}  // namespace
