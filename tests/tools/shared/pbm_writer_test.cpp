// The picture file writer: ByteRun1 rows, the file's chunk layout, and that an independent IFF
// reader sees the same pixels and colours.
#include "shared/pbm/pbm_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>

#include "support/file_contents.h"
#include "support/iff_test_reader.h"
#include "support/netpbm_tools.h"
#include "support/scratch_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The parentheses matter: braces would give a vector of two bytes, count and value, instead of
// count copies of value.
Bytes repeated(std::size_t count, std::uint8_t value) { return Bytes(count, value); }

// Neighbouring bytes always differ, so no run can form; past 256 bytes the values wrap round to 0.
Bytes counting(std::size_t count) {
  Bytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A picture with every kind of row content: flat bands, long gradients, pairs, and noise,
// over all 256 colours, each a different colour so that indices can be told apart by colour.
pbm::Picture mixedPicture() {
  pbm::Picture picture;
  std::mt19937 random(4);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // A gradient row shows 256 values over 320 columns, so each fifth step holds a value for two
      // pixels: columns 0 to 5 give 0, 0, 1, 2, 3, 4. The next band gives 200, 200, 201, 201,
      // pairs with no longer run.
      std::uint8_t value = 0;
      if (y < 50) value = static_cast<std::uint8_t>(y);
      else if (y < 100) value = static_cast<std::uint8_t>(x * 256 / 320);
      else if (y < 150) value = static_cast<std::uint8_t>((x / 2) % 2 == 0 ? 200 : 201);
      else value = static_cast<std::uint8_t>(random() % 256);
      picture.at(x, y) = value;
    }
  // Red alone makes each colour unique, since blue wraps: index 37 gives 259, stored as 3.
  for (int i = 0; i < 256; ++i)
    picture.setColour(static_cast<std::uint8_t>(i), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                     static_cast<std::uint8_t>(i * 7)});
  return picture;
}

// Pixels 1, 2, 3, ... in a picture of any size.
pbm::Picture smallPicture(int width, int rows) {
  pbm::Picture picture;
  picture.width = static_cast<std::uint16_t>(width);
  picture.height = static_cast<std::uint16_t>(rows);
  picture.pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
  // Values wrap to 0 after 255 pixels.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i + 1);
  return picture;
}

std::filesystem::path scratchFolder() { return testing_support::scratchFolder("pbm-writer"); }

struct EncodeCase {
  const char* name;
  Bytes row;
  Bytes packed;
};

// A control byte n up to 127 is followed by n + 1 literal bytes; from 129 up, the next byte is
// repeated 257 - n times. So 320 alike become runs of 128, 128 and 64, the last with control 257 -
// 64 = 193. A pair inside a literal stays there because splitting 1, 2, 2, 3 would take six bytes
// instead of five.
TEST(EncodeByteRun1, PacksRowsIntoTheShortestStandardGroups) {
  const std::vector<EncodeCase> cases = {
      {"empty row", {}, {}},
      {"one byte", {7}, {0, 7}},
      {"a pair alone is a run", {7, 7}, {255, 7}},
      {"distinct bytes are one literal", {1, 2, 3}, {2, 1, 2, 3}},
      {"a pair inside a literal stays in it", {1, 2, 2, 3}, {3, 1, 2, 2, 3}},
      {"three alike end a literal", {1, 5, 5, 5}, {0, 1, 254, 5}},
      {"the longest run is 128", repeated(128, 9), {129, 9}},
      {"129 alike: a run of 128, then one", repeated(129, 9), {129, 9, 0, 9}},
      {"320 alike", repeated(320, 3), {129, 3, 129, 3, 193, 3}},
      {"the longest literal is 128", counting(130), concat({{127}, counting(128), {1, 128, 129}})},
  };
  for (const EncodeCase& c : cases) EXPECT_EQ(pbm::encodeByteRun1(c.row), c.packed) << c.name;
}

// The fixed seed gives random rows of 0 to 699 bytes, and each is packed and decoded again.
TEST(EncodeByteRun1, RowsComeBackWholeAndNeverUseControl128) {
  std::mt19937 random(1);
  for (int trial = 0; trial < 500; ++trial) {
    Bytes row;
    const std::size_t width = random() % 700;
    while (row.size() < width) {
      // About one run in four may reach 300 bytes, past the 128 limit of a group; the others are 1
      // to 3 long, around the point where a run pays off. With only four values, neighbouring runs
      // can also merge.
      const std::size_t run = 1 + random() % (random() % 4 == 0 ? 300 : 3);
      // The last run is cut so that the row ends exactly at width.
      row.insert(row.end(), std::min(run, width - row.size()), static_cast<std::uint8_t>(random() % 4));
    }
    const Bytes packed = pbm::encodeByteRun1(row);
    const auto decoded = iff_test::decodeRows(packed, {row.size(), 1});
    ASSERT_EQ(decoded.fault, "") << "trial " << trial;
    ASSERT_EQ(decoded.pixels, row) << "trial " << trial;
    // Never worse than all literals: one control byte per 128 bytes.
    EXPECT_LE(packed.size(), row.size() + (row.size() + 127) / 128) << "trial " << trial;
  }
}

TEST(WritePbm, LaysOutFormBitmapHeaderColourMapAndBody) {
  const pbm::Picture picture = mixedPicture();
  const Bytes file = pbm::writePbm(picture);

  const iff_test::Walk walk = iff_test::walk(file);
  ASSERT_EQ(walk.fault, "");
  EXPECT_EQ(walk.group, "FORM");
  // The FORM length leaves out its own 8 bytes, the id and the length field.
  EXPECT_EQ(walk.formLength, file.size() - 8);
  EXPECT_EQ(walk.formType, "PBM ");
  ASSERT_EQ(walk.chunks.size(), 3u);
  EXPECT_EQ(walk.chunks[0].id, "BMHD");
  EXPECT_EQ(walk.chunks[1].id, "CMAP");
  EXPECT_EQ(walk.chunks[2].id, "BODY");

  // The header data starts at 20: 12 bytes of FORM id, length and type, then 8 of BMHD id and
  // length.
  const Bytes header(file.begin() + 20, file.begin() + 40);
  EXPECT_EQ(walk.chunks[0].length, 20u);
  // Words are big-endian, so 1, 64 is 320. In order: width, height, origin 0, 0, 8 planes, no
  // masking, compression 1 (ByteRun1), a pad byte, transparent colour 0, aspect 5 to 6, and the
  // page size.
  EXPECT_EQ(header, (Bytes{1, 64, 0, 200, 0, 0, 0, 0, 8, 0, 1, 0, 0, 0, 5, 6, 1, 64, 0, 200}));

  // 256 colours of three bytes. It is asserted first because the comparison below reads that many
  // bytes, from 48: the header's end at 40 plus 8 for the CMAP id and length.
  ASSERT_EQ(walk.chunks[1].length, 768u);
  EXPECT_TRUE(std::equal(picture.colourMap.begin(), picture.colourMap.end(), file.begin() + 48));

  const auto body = std::span(file).subspan(walk.chunks[2].dataOffset, walk.chunks[2].length);
  const auto decoded = iff_test::decodeRows(body, {320, 200});
  ASSERT_EQ(decoded.fault, "");
  EXPECT_EQ(decoded.pixels, picture.pixels);
}

TEST(WritePbm, KeepsOddRowsUnpaddedAndPadsOddChunks) {
  const Bytes file = pbm::writePbm(smallPicture(3, 2));
  const iff_test::Walk walk = iff_test::walk(file);
  ASSERT_EQ(walk.fault, "");
  const auto body = iff_test::find(walk, "BODY");
  ASSERT_TRUE(body.has_value());
  // Comparing to the end of the file also shows that nothing follows an even body. Each row begins
  // its own group: six distinct pixels packed as one would start with control 5.
  EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(body->dataOffset), file.end()),
            (Bytes{2, 1, 2, 3, 2, 4, 5, 6}));

  const Bytes oddFile = pbm::writePbm(smallPicture(2, 1));
  const iff_test::Walk oddWalk = iff_test::walk(oddFile);
  ASSERT_EQ(oddWalk.fault, "");
  // The chunk length counts the 3 data bytes and not the zero that rounds the file up to an even
  // size.
  EXPECT_EQ(oddWalk.chunks.back().length, 3u);  // a literal group of two
  EXPECT_EQ(oddFile.size() % 2, 0u);
  EXPECT_EQ(oddFile.back(), 0);
}

TEST(WritePbm, RefusesPixelsThatDoNotFillThePicture) {
  pbm::Picture picture;
  // One pixel short of width times height is enough to be refused.
  picture.pixels.pop_back();
  EXPECT_THROW(pbm::writePbm(picture), std::invalid_argument);
}

TEST(WritePbmFile, WritesTheSameBytesAndReportsFailure) {
  const pbm::Picture picture = mixedPicture();
  const auto path = scratchFolder() / "mixed.lbm";
  EXPECT_EQ(pbm::writePbmFile(path, picture), pbm::writePbm(picture).size());
  EXPECT_EQ(testing_support::fileBytes(path), pbm::writePbm(picture));
  // The missing folder is not created, and the failure is a runtime_error, unlike the
  // invalid_argument for a bad picture.
  EXPECT_THROW(pbm::writePbmFile(scratchFolder() / "no-such-folder" / "x.lbm", picture), std::runtime_error);
}

TEST(WritePbm, AnotherIffReaderSeesTheSamePixelsAndColours) {
  const auto folder = scratchFolder();
  pbm::Picture odd = smallPicture(3, 2);
  // Borrowed colours make pixels 1 to 6 distinguishable, as smallPicture sets none.
  odd.colourMap = mixedPicture().colourMap;
  const std::vector<std::pair<std::string, pbm::Picture>> pictures = {{"mixed.lbm", mixedPicture()}, {"odd.lbm", odd}};

  for (const auto& [name, picture] : pictures) {
    pbm::writePbmFile(folder / name, picture);
    const auto image = netpbm::ilbmToPpm(folder / name);
    ASSERT_EQ(image.error, "") << name;
    ASSERT_EQ(image.width, picture.width) << name;
    ASSERT_EQ(image.height, picture.height) << name;
    // The reader returns colours, not indices, so each index is looked up first: pixel value 3
    // must come back as 3, 252, 21. The sizes are asserted before this because i counts along rows
    // of the picture's own width.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
      for (std::size_t c = 0; c < 3; ++c)
        ASSERT_EQ(image.rgb[3 * i + c], picture.colourMap[3 * std::size_t{picture.pixels[i]} + c])
            << name << " pixel " << i;
  }
}

}  // namespace
