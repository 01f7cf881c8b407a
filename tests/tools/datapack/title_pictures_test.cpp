// The ten title pictures in the data pack, read as the program's loader reads them and as an
// independent IFF reader does; their shared interface colours; and calm where the text goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <string>

#include "formats/glyph_tables.h"
#include "shared/title_art/interface_palette.h"
#include "shared/title_art/legibility.h"
#include "support/data_pack_names.h"
#include "support/file_contents.h"
#include "support/iff_test_reader.h"
#include "support/netpbm_tools.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::fileBytes;

using Bytes = std::vector<std::uint8_t>;

const std::vector<std::string>& kPictureFiles = testing_support::kTitlePictureFiles;
constexpr std::size_t kLargestFile = 65'279;

std::filesystem::path picturePath(const std::string& name) { return std::filesystem::path(VXL_RUN_DIR) / "lbm" / name; }

// The loader's own chunk walk: from offset 12, chunk lengths from their low 16 bits, a header only
// where it starts before the end of the file. Returns the data offset, or nothing.
std::optional<std::size_t> loaderFinds(const Bytes& file, const std::string& id) {
  std::size_t at = 12;
  while (at < file.size()) {
    if (at + 8 > file.size()) return std::nullopt;
    if (std::equal(id.begin(), id.end(), file.begin() + static_cast<std::ptrdiff_t>(at))) return at + 8;
    const std::size_t length = std::size_t{file[at + 6]} * 256 + file[at + 7];
    at += 8 + length + length % 2;
  }
  return std::nullopt;
}

struct Decoded {
  std::array<std::uint8_t, 768> colourMap{};
  Bytes pixels;
};

// Decodes a title picture with the strict test reader, failing the test on any fault.
Decoded decodePicture(const Bytes& file) {
  Decoded result;
  const iff_test::Walk walk = iff_test::walk(file);
  EXPECT_EQ(walk.fault, "");
  const auto cmap = iff_test::find(walk, "CMAP");
  const auto body = iff_test::find(walk, "BODY");
  if (!cmap || !body || cmap->length < 768) {
    ADD_FAILURE() << "no colour map or no body";
    return result;
  }
  std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(cmap->dataOffset), 768, result.colourMap.begin());
  const auto decoded = iff_test::decodeRows(std::span(file).subspan(body->dataOffset, body->length), {320, 200});
  EXPECT_EQ(decoded.fault, "");
  result.pixels = decoded.pixels;
  return result;
}

// The title picture `name` of the data pack, decoded.
Decoded titlePicture(const std::string& name) { return decodePicture(fileBytes(picturePath(name))); }

// Luma of a palette entry as the screen shows it (6 bits a channel), from 0 to 1.
float shownLuma(const std::array<std::uint8_t, 768>& map, std::uint8_t index) {
  const auto channel = [&](int c) {
    return static_cast<float>(map[3 * std::size_t{index} + static_cast<std::size_t>(c)] >> 2) / 63;
  };
  return 0.299f * channel(0) + 0.587f * channel(1) + 0.114f * channel(2);
}

TEST(TitlePictures, FitTheLoaderAndDecodeRowByRow) {
  for (const std::string& name : kPictureFiles) {
    SCOPED_TRACE(name);
    const Bytes file = fileBytes(picturePath(name));
    ASSERT_GE(file.size(), 20u);
    EXPECT_LE(file.size(), kLargestFile);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "FORM");
    EXPECT_EQ(iff_test::u32(file, 4), file.size() - 8);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), "PBM ");

    const iff_test::Walk walk = iff_test::walk(file);
    ASSERT_EQ(walk.fault, "");
    for (const char* id : {"BMHD", "CMAP", "BODY"}) {
      const auto chunk = iff_test::find(walk, id);
      ASSERT_TRUE(chunk.has_value()) << id;
      // The loader, which reads only 16 bits of each length, finds the same chunk.
      EXPECT_EQ(loaderFinds(file, id), chunk->dataOffset) << id;
      EXPECT_LT(chunk->length, 65'536u) << id;
    }
    const std::size_t header = iff_test::find(walk, "BMHD")->dataOffset;
    EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(header),
                    file.begin() + static_cast<std::ptrdiff_t>(header) + 4),
              (Bytes{1, 64, 0, 200}));
    EXPECT_EQ(file[header + 8], 8);   // planes
    EXPECT_EQ(file[header + 10], 1);  // ByteRun1
    EXPECT_EQ(iff_test::find(walk, "CMAP")->length, 768u);

    EXPECT_EQ(decodePicture(file).pixels.size(), 64'000u);
  }
}

TEST(TitlePictures, AnotherIffReaderSeesTheSameColours) {
  for (const std::string& name : kPictureFiles) {
    SCOPED_TRACE(name);
    const Decoded ours = titlePicture(name);
    const netpbm::Image theirs = netpbm::ilbmToPpm(picturePath(name));
    ASSERT_EQ(theirs.error, "");
    ASSERT_EQ(theirs.width, 320);
    ASSERT_EQ(theirs.height, 200);
    for (std::size_t i = 0; i < ours.pixels.size(); ++i)
      for (std::size_t c = 0; c < 3; ++c)
        ASSERT_EQ(theirs.rgb[3 * i + c], ours.colourMap[3 * std::size_t{ours.pixels[i]} + c]) << "pixel " << i;
  }
}

TEST(TitlePictures, ShareTheInterfaceColoursAndKeepTheArtOffThem) {
  const Decoded first = titlePicture(kPictureFiles[0]);
  for (const std::string& name : kPictureFiles) {
    SCOPED_TRACE(name);
    const Decoded picture = titlePicture(name);
    for (int index = 0; index < 256; ++index) {
      if (!pictures::isInterfaceIndex(static_cast<std::uint8_t>(index))) continue;
      for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ(picture.colourMap[3 * static_cast<std::size_t>(index) + c],
                  first.colourMap[3 * static_cast<std::size_t>(index) + c])
            << "index " << index;
    }
    // Recolouring the interface must never recolour the art.
    const auto onInterface = std::count_if(picture.pixels.begin(), picture.pixels.end(), pictures::isInterfaceIndex);
    EXPECT_EQ(onInterface, 0);
    // Colour 0 is black, so the border around the picture stays black.
    EXPECT_EQ(picture.colourMap[0] | picture.colourMap[1] | picture.colourMap[2], 0);
  }
}

pbm::Picture asPicture(const Decoded& decoded) {
  pbm::Picture picture;
  picture.colourMap = decoded.colourMap;
  picture.pixels = decoded.pixels;
  return picture;
}

double shownLuminance(const Decoded& picture, int index) {
  return pictures::relativeLuminance(asPicture(picture).colour(static_cast<std::uint8_t>(index)));
}

TEST(TitlePictures, SelectionPulseGlowsStepByStepAndStaysReadable) {
  const Decoded picture = titlePicture(kPictureFiles[0]);
  // Main colours 33 to 44 for the pulse steps 1 to 12: each step visibly brighter than the last,
  // and even the dimmest as bright as the text of a hidden entry needs to be.
  for (int index = 33; index <= 44; ++index) {
    EXPECT_GE(shownLuminance(picture, index), 0.18) << "index " << index;
    if (index < 44) {
      EXPECT_GT(shownLuminance(picture, index + 1), shownLuminance(picture, index) + 0.02) << "index " << index;
    }
  }
  // Every colour pair's body stands out from its shadow, even where two ranges share indices.
  for (const auto& [body, shadow] :
       std::array<std::pair<int, int>, 5>{{{241, 240}, {97, 96}, {91, 90}, {100, 99}, {179, 178}}})
    EXPECT_GT(pictures::contrastRatio(shownLuminance(picture, body), shownLuminance(picture, shadow)), 4.5)
        << body << " over " << shadow;
}

TEST(TitlePictures, SelectedMenuRowDiffersFromTheTextInBrightness) {
  for (const std::string& name : kPictureFiles) {
    SCOPED_TRACE(name);
    const Decoded picture = titlePicture(name);
    const double selected = shownLuminance(picture, 97);
    EXPECT_GE(pictures::contrastRatio(selected, shownLuminance(picture, 241)), 1.5);
    // ... and still reads on the darkest colour the picture shows.
    double darkest = 1;
    for (const std::uint8_t index : picture.pixels) darkest = std::min(darkest, shownLuminance(picture, index));
    EXPECT_GE(pictures::contrastRatio(selected, darkest), 4.5);
  }
}

TEST(TitlePictures, NoBrightBlockWhereTheViewerWrites) {
  for (const std::string& name : kPictureFiles) {
    SCOPED_TRACE(name);
    const pictures::TextBlock brightest = pictures::brightestTextBlock(asPicture(titlePicture(name)));
    EXPECT_LE(brightest.meanLuminance, 0.30) << "block at " << brightest.x << "," << brightest.y;
  }
}

// The darkening dims bright areas and leaves the night sky alone: stars, single light pixels in
// dark blocks, still shine in every picture.
TEST(TitlePictures, StarsStayInTheDarkSky) {
  for (const std::string& name : kPictureFiles) {
    SCOPED_TRACE(name);
    const pbm::Picture picture = asPicture(titlePicture(name));
    int stars = 0;
    for (const pictures::TextBlock& block : pictures::textBlocks(picture)) {
      if (block.meanLuminance > 0.1) continue;
      for (int y = block.y; y < block.y + pictures::kBlockSize; ++y)
        for (int x = block.x; x < block.x + pictures::kBlockSize; ++x)
          if (pictures::relativeLuminance(picture.colour(picture.at(x, y))) >= 0.25) ++stars;
    }
    EXPECT_GE(stars, 8);
  }
}

// Where the title screen draws its text: top-left corner and width of each line, 8 rows high.
struct TextBox {
  int x;
  int y;
  const char* text;
};

int textWidth(const char* text) {
  int width = 1;
  for (const char* c = text; *c != '\0'; ++c) width += lbm::fbredde[static_cast<unsigned char>(*c)] - 1;
  return width;
}

TEST(TitlePictures, StayDarkBehindTheTitleScreenText) {
  const std::array<TextBox, 14> menu{{
      {115, 5, "VEXL: Lorva v1.2"},
      {5, 21, "Updated as of end of the alien war which began year 2176"},
      {5, 29, "Select Option"},
      {5, 45, "VEXL: First Contact/Orbital Siege Year, 2101"},
      {5, 53, "VEXL: Tides of Silence, Year 2133"},
      {5, 61, "VEXL: Starlance, Part 1, Year 2159"},
      {5, 69, "VEXL: Starlance, Part 2, Year 2159"},
      {5, 77, "VEXL: Last Citadel, Part 1, Year 2176"},
      {5, 85, "VEXL: Last Citadel, Part 2, Year 2176"},
      {5, 93, "The history of VEXL, Year 2039-2159"},
      {5, 101, "The readme file"},
      {5, 109, "Sound off or on"},
      {5, 117, "Exit the lorva"},
      {5, 133, "SOUND IS OFF"},
  }};
  for (const std::string& name : kPictureFiles) {
    SCOPED_TRACE(name);
    const Decoded picture = titlePicture(name);
    std::vector<float> behind;
    for (const TextBox& box : menu)
      for (int y = box.y; y < box.y + 8; ++y)
        for (int x = box.x; x < box.x + textWidth(box.text); ++x)
          behind.push_back(shownLuma(picture.colourMap,
                                     picture.pixels[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)]));
    std::sort(behind.begin(), behind.end());
    float sum = 0;
    for (const float l : behind) sum += l;
    EXPECT_LT(sum / static_cast<float>(behind.size()), 0.15f) << "mean brightness behind the menu";
    EXPECT_LT(behind[behind.size() * 99 / 100], 0.4f) << "brightest one in a hundred behind the menu";
  }
}

TEST(TitlePictureGenerator, PaintsTheSameBytesEveryTime) {
  const testing_support::ScratchFolder scratch("pictures-again");
  const auto folder = scratch / "pictures";  // made by the tool
  // Asked for more threads than the build had, the quantiser still works on one, so the colours
  // cannot depend on the machine.
  const auto run =
      testing_support::runBinary(VXL_TITLE_PICTURES_TOOL, {folder.string()}, scratch.path(), {"OMP_NUM_THREADS=7"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const std::string& name : kPictureFiles)
    EXPECT_EQ(fileBytes(folder / name), fileBytes(picturePath(name))) << name;
}

}  // namespace
