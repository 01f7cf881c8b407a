// What the data pack asks of a title picture, said of one file: that the program's loader takes
// it and fills the screen, that it is a well-formed IFF file, that its interface colours are the
// data pack's and no art pixel uses them, that colour 0 is black, and that the viewer's text
// area has no block too bright for the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shared/title_art/legibility.h"

namespace picture_tool {

struct PictureCheck {
  std::vector<std::string> problems;
  std::optional<pictures::TextBlock> brightest;  // when the program shows the picture
};

PictureCheck checkPicture(std::span<const std::uint8_t> file);

}  // namespace picture_tool
