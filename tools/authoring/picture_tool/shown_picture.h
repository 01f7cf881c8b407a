// A picture file as the program shows it: first the reasons its loader would refuse the file,
// then, for a file it takes, the screen and palette that its own decoder leaves on a modelled PC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shared/pbm/pbm_writer.h"

namespace picture_tool {

// Why the program's loader refuses the file, in one line; nothing when it takes it. The loader
// reads chunk lengths by their low 16 bits and finds a chunk only where its header lies whole
// inside the file, and so does this.
std::optional<std::string> loaderRefusal(std::span<const std::uint8_t> file);

// The largest picture file the loader takes, and the refusal of a larger one by its size alone (a
// tool reads no more of such a file than one byte past the limit).
inline constexpr std::size_t kLargestPictureFile = 65'279;
std::string tooLargeRefusal(std::uint64_t fileSize);

struct ShownPicture {
  pbm::Picture picture;           // the frame's indices and the DAC's colours, each 6-bit value widened
  std::size_t pixelsPainted = 0;  // 64,000 unless the body ends before the screen is full
};

// Loads the file with the program's loader on a modelled PC. Either the picture or a refusal.
struct ShowResult {
  std::optional<ShownPicture> shown;
  std::string refusal;
};
ShowResult showAsTheProgramDoes(std::span<const std::uint8_t> file);

// "cut short: ..." when the body fills less than the screen, else nothing.
std::optional<std::string> cutShort(const ShownPicture& shown);

}  // namespace picture_tool
