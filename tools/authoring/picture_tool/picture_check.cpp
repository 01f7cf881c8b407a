/*
 * Judges one picture file from its bytes and gathers what is wrong as sentences. The bytes are
 * first turned into the picture the program would show; a refusal there ends the check, as no
 * picture is left to judge. Otherwise the file's own header is tested, then the shown palette and
 * pixels, and last the brightness under the text. These later tests don't stop one another, so one
 * run can report several problems.
 */
#include "authoring/picture_tool/picture_check.h"

#include <array>
#include <cstdio>

#include "authoring/picture_tool/shown_picture.h"
#include "shared/title_art/interface_palette.h"

namespace picture_tool {
namespace {

std::string colourText(const pbm::Colour& c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// The caller makes sure that four bytes exist from `at`. Bytes 0, 0, 3, 224 give 3 * 256 + 224 =
// 992.
std::uint32_t bigEndian32(std::span<const std::uint8_t> file, std::size_t at) {
  return static_cast<std::uint32_t>(file[at]) << 24 | static_cast<std::uint32_t>(file[at + 1]) << 16 |
         static_cast<std::uint32_t>(file[at + 2]) << 8 | file[at + 3];
}

void checkInterfaceColours(const pbm::Picture& shown, std::vector<std::string>& problems) {
  pbm::Picture reference;
  pictures::setInterfaceColours(reference);
  int differing = 0;
  std::string first;
  for (int index = 0; index < 256; ++index) {
    const auto i = static_cast<std::uint8_t>(index);
    if (!pictures::isInterfaceIndex(i)) continue;
    const pbm::Colour want = reference.colour(i);
    // Dropping the low two bits makes 84 and 87 equal (both 21), while 87 and 88 differ (21 and
    // 22).
    const pbm::Colour have = shown.colour(i);
    // Compared as the screen holds them, in 6 bits a channel.
    if (want.red >> 2 == have.red >> 2 && want.green >> 2 == have.green >> 2 && want.blue >> 2 == have.blue >> 2)
      continue;
    if (differing++ == 0) first = std::to_string(index) + " is " + colourText(have) + ", not " + colourText(want);
  }
  if (differing > 0) {
    problems.push_back(std::to_string(differing) + " interface colour" + (differing == 1 ? " differs" : "s differ") +
                       " from the data pack's palette, so the text would not look as meant (first: " + first + ")");
  }
  std::size_t onInterface = 0;
  std::size_t firstAt = 0;
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
    if (!pictures::isInterfaceIndex(shown.pixels[i])) continue;
    // Pixels lie row by row, so the position gives both coordinates: in rows of 320, position 645
    // is 5,2.
    if (onInterface++ == 0) firstAt = i;
  }
  if (onInterface > 0) {
    problems.push_back(std::to_string(onInterface) + " pixel" + (onInterface == 1 ? " uses" : "s use") +
                       " interface colours, which belong to the text (first at " +
                       std::to_string(firstAt % pbm::kScreenWidth) + "," + std::to_string(firstAt / pbm::kScreenWidth) +
                       ", colour " + std::to_string(shown.pixels[firstAt]) + ")");
  }
  const pbm::Colour zero = shown.colour(0);
  if ((zero.red | zero.green | zero.blue) != 0) {
    problems.push_back("colour 0 is " + colourText(zero) + ", not black: the screen's border shows it");
  }
}

}  // namespace

PictureCheck checkPicture(std::span<const std::uint8_t> file) {
  PictureCheck check;
  const ShowResult shown = showAsTheProgramDoes(file);
  // `brightest` stays empty on this path.
  if (!shown.shown) {
    check.problems.push_back(shown.refusal);
    return check;
  }
  // The stored length leaves out the 8 bytes of FORM and the length itself: a file of 1,000 bytes
  // must say 992.
  if (!std::equal(file.begin(), file.begin() + 4, "FORM") || bigEndian32(file, 4) != file.size() - 8) {
    check.problems.push_back(
        "not a well-formed IFF file: it must begin with FORM and the length of the rest, or other readers refuse it");
  }
  if (auto shortBody = cutShort(*shown.shown)) check.problems.push_back(*shortBody);
  checkInterfaceColours(shown.shown->picture, check.problems);
  check.brightest = pictures::brightestTextBlock(shown.shown->picture);
  // A block exactly at the limit passes. Only the brightest block is named, even when others are
  // over the limit too.
  if (check.brightest->meanLuminance > pictures::kBrightestTextBlock) {
    std::array<char, 160> text{};
    std::snprintf(
        text.data(), text.size(),
        "the 8 x 8 block at %d,%d has a mean luminance of %.3f, above %.2f: the viewer's text over it is hard to read",
        check.brightest->x, check.brightest->y, check.brightest->meanLuminance, pictures::kBrightestTextBlock);
    check.problems.emplace_back(text.data());
  }
  return check;
}

}  // namespace picture_tool
