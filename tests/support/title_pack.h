// A small data pack of the reader's shape, made fresh for one test: a font sheet, the ten title
// pictures (each its own pattern and palette, so a screenshot tells which one is shown), the
// clips and volumes as the test asks.
#pragma once

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/menu_rows.h"
#include "host/headless/screenshot.h"
#include "shared/pbm/pbm_writer.h"
#include "support/data_pack_names.h"
#include "support/scratch_folder.h"

namespace title_testing {

inline constexpr std::uint8_t kMenuColour = 241;
inline constexpr std::uint8_t kSelectedColour = 97;

enum class FontSheet {
  solid,  // every sheet pixel 241: each glyph a solid block in the main colour of its pair
  blank,  // every pixel 0: text draws nothing
};

// Picture "lbm\N.lbm": never uses the colours text is drawn in, so text stands out on it.
inline pbm::Picture titlePicture(int number) {
  pbm::Picture picture;
  for (int row = 0; row < 200; ++row) {
    for (int column = 0; column < 320; ++column) {
      picture.at(column, row) = static_cast<std::uint8_t>(1 + (column / 4 + row * number + number * 11) % 90);
    }
  }
  for (int i = 0; i < 256; ++i) {
    picture.setColour(static_cast<std::uint8_t>(i),
                      {static_cast<std::uint8_t>(i * number * 3), static_cast<std::uint8_t>(255 - i),
                       static_cast<std::uint8_t>(i * 5 + number * 20)});
  }
  picture.setColour(kMenuColour, {250, 250, 250});
  picture.setColour(kSelectedColour, {255, 40, 0});
  return picture;
}

// The screen a picture gives alone, as a headless screenshot shows it.
inline std::vector<std::uint8_t> pictureRgb(const pbm::Picture& picture) {
  std::vector<std::uint8_t> rgb;
  for (std::uint8_t index : picture.pixels) {
    for (int c = 0; c < 3; ++c)
      rgb.push_back(host::widenDac(static_cast<std::uint8_t>(picture.colourMap[index * 3 + c] >> 2)));
  }
  return rgb;
}

// A volume of `entries` normal entry lines and a closing one, CR LF lines.
inline std::string volumeText(int entries) {
  std::string text;
  for (int i = 0; i < entries; ++i)
    text += "@Entry " + std::to_string(i) + "\r\nA line of entry " + std::to_string(i) + ".\r\n";
  return text + "@End\r\n";
}

class TitlePack {
 public:
  explicit TitlePack(FontSheet font = FontSheet::solid) {
    pbm::Picture sheet;
    std::fill(sheet.pixels.begin(), sheet.pixels.end(), font == FontSheet::solid ? kMenuColour : 0);
    pbm::writePbmFile(folder_.path() / "lbm" / "FONT.LBM", sheet);
    for (const std::string& name : testing_support::kTitlePictureFiles) {
      pbm::writePbmFile(folder_.path() / "lbm" / name, titlePicture(std::stoi(name)));
    }
  }
  const std::filesystem::path& folder() const { return folder_.path(); }

  // `name` as the program names it ('\' between components).
  std::filesystem::path path(std::string name) const {
    std::replace(name.begin(), name.end(), '\\', '/');
    return folder_.path() / name;
  }
  void write(std::string name, const std::string& bytes) const {
    std::replace(name.begin(), name.end(), '\\', '/');
    folder_.write(name, bytes);
  }
  void remove(const std::string& name) const { std::filesystem::remove(path(name)); }

  // Every clip of the sound effects: a header and a few samples each.
  void writeClips() const {
    const std::string clip = std::string(44, '\0') + std::string(200, '\x80');
    for (const std::string_view name : formats::kLongClips) write(std::string(name), clip);
    for (const std::string_view name : formats::kStepClips) write(std::string(name), clip);
  }
  // The eight volumes of the menu, each a small one.
  void writeVolumes() const {
    for (std::size_t row = 1; row <= formats::kVolumeRows; ++row)
      write(std::string(formats::volumeFiles[row]), volumeText(5));
  }

 private:
  testing_support::ScratchFolder folder_{"title", {"lbm"}};
};

// A PNG as RGB triples; empty when it cannot be read.
inline std::vector<std::uint8_t> readPngRgb(const std::filesystem::path& path, int* width = nullptr,
                                            int* height = nullptr) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
  if (width != nullptr) *width = static_cast<int>(image.width);
  if (height != nullptr) *height = static_cast<int>(image.height);
  return rgb;
}

}  // namespace title_testing
