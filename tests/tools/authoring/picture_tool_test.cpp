// lorva-pic as an author runs it: PNGs in, pictures out, refusals with their reasons, and the
// data pack's own pictures through a round trip.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/pbm/pbm_writer.h"
#include "shared/title_art/interface_palette.h"
#include "support/data_pack_names.h"
#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

using testing_support::writeFile;

using testing_support::fileBytes;

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A PNG of `width` x `height` pixels of RGBA (four bytes each) or RGB (three).
void writePng(const fs::path& path, int width, int height, const Bytes& pixels, bool alpha) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // ASSERT_NE returns from this helper only, so after a failed write the calling test still goes
  // on. The row stride of 0 means rows packed without gaps: `pixels` must hold width * height * 4
  // bytes with alpha, or * 3 without, and nothing here checks that.
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0) << image.message;
}

// Three bytes a pixel, row after row from the top. Zero sizes with no pixels stand for a PNG that
// could not be read.
struct Rgb {
  int width = 0;
  int height = 0;
  Bytes pixels;
};

Rgb readPng(const fs::path& path) {
  Rgb result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return result;
  // Set after the header is read, because that call fills in the file's own format. PNG_IMAGE_SIZE
  // depends on it: 320 x 200 in RGB needs 192,000 bytes.
  image.format = PNG_FORMAT_RGB;
  result.pixels.resize(PNG_IMAGE_SIZE(image));
  // A fresh result drops the buffer already sized, so a failed decode cannot pass for a black
  // picture.
  if (png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) == 0) return {};
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  return result;
}

class LorvaPic : public testing::Test {
 protected:
  const fs::path& folder() { return testing_support::scratchFolder("lorva-pic"); }
  // The tool runs inside folder(), so tests pass bare names such as "photo.png" and look for the
  // results under folder().
  testing_support::BinaryRun pic(const std::vector<std::string>& arguments) {
    return testing_support::runBinary(LORVA_PIC_BINARY, arguments, folder(), {}, std::chrono::seconds(120));
  }
};

// Mixes the bits of x with shifts and odd multipliers; unsigned overflow just wraps. The result
// depends on x alone, so the grain, and with it the packed size, is the same on each run.
std::uint32_t hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  return x ^ (x >> 16);
}

// Smooth hues across the frame with grain in every pixel, as a photograph has, at the screen's size
// so that no averaging calms the grain: dithered with all the colours it packs past what the
// loader takes, so the tool has to give some up.
TEST_F(LorvaPic, ImportOfAPhotoLowersColoursAndDitheringUntilItFits) {
  constexpr int kWidth = 320;
  constexpr int kHeight = 200;
  Bytes pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double u = static_cast<double>(x) / kWidth;
      const double v = static_cast<double>(y) / kHeight;
      const std::array<double, 3> base{90 + 80 * std::sin(6 * u + 2 * v), 70 + 60 * std::cos(5 * v - 3 * u),
                                       100 + 90 * u * v};
      for (std::uint32_t c = 0; c < 3; ++c) {
        // Each channel of each pixel hashes its own number, so the three grains differ. The
        // remainder 0 to 63 becomes an int before 32 is taken off, giving -32 to 31; in unsigned
        // arithmetic the low half would wrap to huge values.
        const int grain = static_cast<int>(hash(static_cast<std::uint32_t>(y * kWidth + x) * 3 + c) % 64) - 32;
        // Red's base goes down to about 10, so grain of -32 can give -22. The clamp makes that 0,
        // where the bare cast would wrap it to a bright 234.
        pixels.push_back(static_cast<std::uint8_t>(std::clamp(static_cast<int>(base[c]) + grain, 0, 255)));
      }
    }
  writePng(folder() / "photo.png", kWidth, kHeight, pixels, false);

  const auto run = pic({"import", "--dither", "1", "photo.png", "photo.lbm"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // Proves that the first attempt was too large. Without this, a photo that fitted at once would
  // pass the test and leave the lowering untried.
  EXPECT_NE(run.out.find("over the 65279 the loader takes: trying"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("photo.lbm: "), std::string::npos);
  EXPECT_LE(fs::file_size(folder() / "photo.lbm"), 65'279u);
  const auto check = pic({"check", "photo.lbm"});
  EXPECT_EQ(check.exitCode, 0) << check.out;
}

// Transparent pixels become black, half-transparent ones half as light; the opaque ones stay.
TEST_F(LorvaPic, ImportComposesAlphaOverBlack) {
  Bytes pixels;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const std::uint8_t alpha = x < 100 ? 0 : x < 200 ? 128 : 255;
      // The transparent pixels carry the same colour as the opaque ones, so an import that ignored
      // alpha would show 200,120,40 at x = 50 instead of black.
      pixels.insert(pixels.end(), {200, 120, 40, alpha});
    }
  writePng(folder() / "alpha.png", 320, 200, pixels, true);
  // The opaque band is compared with its source colour below, so darkening has to be off.
  const auto run = pic({"import", "--no-darken", "alpha.png", "alpha.lbm"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ASSERT_EQ(pic({"export", "alpha.lbm", "alpha-shown.png"}).exitCode, 0);
  const Rgb shown = readPng(folder() / "alpha-shown.png");
  // A failed read has no pixels, and the lookups below do not check their range.
  ASSERT_EQ(shown.width, 320);
  const auto at = [&](int x, int y, int c) {
    return static_cast<int>(shown.pixels[(static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)) * 3 +
                                         static_cast<std::size_t>(c)]);
  };
  for (int c = 0; c < 3; ++c) EXPECT_EQ(at(50, 100, c), 0) << "transparent";
  EXPECT_NEAR(at(300, 100, 0), 200, 6);
  EXPECT_NEAR(at(300, 100, 1), 120, 6);
  EXPECT_NEAR(at(300, 100, 2), 40, 6);
  // Half of 200 is about 100 when blended on the stored values and near 147 in linear light. The
  // bounds accept either, and rule out both black and the untouched 200.
  EXPECT_GT(at(150, 100, 0), 60);
  EXPECT_LT(at(150, 100, 0), 180);
}

// A good picture with the data pack's palette, to spoil one way at a time.
Bytes goodPicture() {
  pbm::Picture picture;
  pictures::setInterfaceColours(picture);
  picture.setColour(1, {40, 40, 60});
  // A change at every seventh pixel keeps the body from packing into long runs, so the file stays
  // well past the 2,000 bytes at which the "cut short" case cuts it.
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = i % 7 == 0 ? 1 : 0;
  return pbm::writePbm(picture);
}

TEST_F(LorvaPic, ExportRefusesWhatTheProgramRefusesAndSaysWhy) {
  struct Case {
    const char* what;
    Bytes file;
    const char* reason;
  };
  const Bytes good = goodPicture();
  // Each call spoils a new copy, so the changes never add up and each case has a single fault to
  // report.
  const auto changed = [&good](std::size_t at, std::uint8_t value) {
    Bytes file = good;
    file[at] = value;
    return file;
  };
  // BMHD data starts at 20, the CMAP chunk header at 40, the BODY's at 816.
  Bytes noColourMap = good;
  // Only the chunk's name changes; its length still holds, so a reader can step over it to the
  // BODY. 816 is 40 + 8 bytes of chunk header + 768 of colours.
  noColourMap[40] = 'X';
  Bytes noBody = good;
  noBody[816] = 'X';
  Bytes padded = good;
  padded.resize(65'280, 0);
  // The sizes in BMHD are big-endian pairs: width 320 is the bytes 1 and 64, so 65 at offset 21
  // makes 256 + 65 = 321. The padded file is one byte over the limit.
  const std::vector<Case> cases = {
      {"tiny", Bytes(good.begin(), good.begin() + 12), "not a picture of the expected form: 12 bytes is too short"},
      {"another form", changed(8, 'I'), "not a picture of the expected form: the file is not an IFF \"PBM \""},
      {"width", changed(21, 65), "BMHD field: the width is 321, not 320"},
      {"height", changed(23, 100), "BMHD field: the height is 100, not 200"},
      {"planes", changed(28, 4), "BMHD field: 4 planes, not 8"},
      {"compression", changed(30, 0), "BMHD field: compression 0, not 1 (ByteRun1)"},
      {"no colour map", noColourMap, "not a picture of the expected form: no colour map of 256 colours"},
      {"no body", noBody, "not a picture of the expected form: no BODY"},
      {"too large", padded, "too large: 65,280 bytes, and the program loads at most 65,279"},
      {"cut short", Bytes(good.begin(), good.begin() + 2000), "cut short: the body fills "},
  };
  // The offsets above are fixed numbers. If the writer ever moved a chunk, the cases would spoil
  // other bytes, so this stops the test before any of them runs.
  ASSERT_EQ(std::string(good.begin() + 12, good.begin() + 16), "BMHD");
  ASSERT_EQ(std::string(good.begin() + 40, good.begin() + 44), "CMAP");
  ASSERT_EQ(std::string(good.begin() + 816, good.begin() + 820), "BODY");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(folder() / "spoilt.lbm", c.file);
    // The name is reused by every case, so a leftover picture must not be taken for output of this
    // run.
    fs::remove(folder() / "spoilt.png");
    const auto run = pic({"export", "spoilt.lbm", "spoilt.png"});
    EXPECT_EQ(run.exitCode, 1);
    // rfind from position 0 matches only at the start, so this is a prefix test; "cut short"
    // leaves its figures open.
    EXPECT_EQ(run.err.rfind(std::string("lorva-pic: \"spoilt.lbm\": refused: ") + c.reason, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(folder() / "spoilt.png"));
  }
  // The unspoilt picture must export, or the refusals above could come from the base picture
  // itself.
  writeFile(folder() / "good.lbm", good);
  EXPECT_EQ(pic({"export", "good.lbm", "good.png"}).exitCode, 0);
}

TEST_F(LorvaPic, CheckSaysWhatTheDataPackRulesFind) {
  pbm::Picture bright;
  pictures::setInterfaceColours(bright);
  bright.setColour(1, {255, 255, 255});
  // 200 and 40 are multiples of 8, so the white square fills exactly one block and its mean is the
  // full 1.000.
  for (int y = 40; y < 48; ++y)
    for (int x = 200; x < 208; ++x) bright.at(x, y) = 1;
  bright.at(3, 150) = 241;  // an art pixel on a text colour
  // Has to follow setInterfaceColours, which would put the pack's colour back.
  bright.setColour(97, {0, 0, 0});
  writeFile(folder() / "bright.lbm", pbm::writePbm(bright));
  writeFile(folder() / "good.lbm", goodPicture());

  const auto run = pic({"check", "good.lbm", "bright.lbm"});
  // One bad file is enough for exit 1, even with a clean one beside it.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("good.lbm: "), std::string::npos);
  EXPECT_NE(run.out.find(", 0 problems\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(", 3 problems\n"), std::string::npos) << run.out;
  for (const char* message :
       {"bright.lbm: 1 interface colour differs from the data pack's palette", "(first: 97 is 0,0,0, not 48,188,224)",
        "bright.lbm: 1 pixel uses interface colours, which belong to the text (first at 3,150, colour 241)",
        "bright.lbm: the 8 x 8 block at 200,40 has a mean luminance of 1.000, above 0.30"})
    EXPECT_NE(run.out.find(message), std::string::npos) << message << "\n" << run.out;

  EXPECT_EQ(pic({"check", "good.lbm"}).exitCode, 0);
  EXPECT_EQ(pic({"check", "missing.lbm"}).exitCode, 1);
}

TEST_F(LorvaPic, UsageErrors) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"draw"},
                                             {"import", "a.png"},
                                             {"import", "--dither", "2", "a.png", "b.lbm"},
                                             {"import", "--colours", "300", "a.png", "b.lbm"},
                                             {"import", "--shiny", "a.png", "b.lbm"},
                                             {"export", "a.lbm"},
                                             {"check"}}) {
    std::string shown;
    for (const std::string& a : arguments) shown += a + " ";
    // No test here creates a.png or a.lbm, yet the code is 2: the command line is judged before a
    // missing file can end the run with 1.
    EXPECT_EQ(pic(arguments).exitCode, 2) << shown;
  }
  EXPECT_EQ(pic({"import", "missing.png", "out.lbm"}).exitCode, 1);
}

// Out as the screen shows it and back in: the interface colours come back exact, the art close,
// and every data-pack rule still holds.
TEST_F(LorvaPic, EveryTitlePictureSurvivesARoundTrip) {
  for (const std::string& name : testing_support::kTitlePictureFiles) {
    SCOPED_TRACE(name);
    const fs::path original = fs::path(VXL_RUN_DIR) / "lbm" / name;
    ASSERT_EQ(pic({"export", original.string(), "trip.png"}).exitCode, 0);
    const auto run = pic({"import", "trip.png", "trip.lbm"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(pic({"check", "trip.lbm"}).exitCode, 0);

    const Bytes before = fileBytes(original);
    const Bytes after = fileBytes(folder() / "trip.lbm");
    // The colours start at 48 and the last byte read below is 48 + 3 * 255 + 2 = 815.
    ASSERT_GT(after.size(), 48u + 768u);
    // Both files put the colour map at the same place.
    for (int index = 0; index < 256; ++index) {
      // Only interface colours are held to their index. Art colours may be numbered anew by the
      // import, so the art is compared as exported pixels.
      if (!pictures::isInterfaceIndex(static_cast<std::uint8_t>(index))) continue;
      for (std::size_t c = 0; c < 3; ++c) {
        // Colour 97, for example, has its red at 48 + 291 = 339.
        const std::size_t at = 48 + 3 * static_cast<std::size_t>(index) + c;
        EXPECT_EQ(after[at], before[at]) << "colour " << index;
      }
    }
    ASSERT_EQ(pic({"export", "trip.lbm", "trip-again.png"}).exitCode, 0);
    const Rgb first = readPng(folder() / "trip.png");
    const Rgb second = readPng(folder() / "trip-again.png");
    ASSERT_EQ(first.pixels.size(), second.pixels.size());
    double difference = 0;
    for (std::size_t i = 0; i < first.pixels.size(); ++i) difference += std::abs(first.pixels[i] - second.pixels[i]);
    // Were both reads to fail, the sizes would match at 0 and the mean would be 0 / 0, a NaN,
    // which also fails this comparison.
    EXPECT_LT(difference / static_cast<double>(first.pixels.size()), 2.0) << "mean difference of a channel";
  }
}

}  // namespace
