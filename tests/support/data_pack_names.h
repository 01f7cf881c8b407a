// The data pack's pictures and clips by their names within their folders ("1.lbm", "beep22.WAV"),
// from the one list the program and the generators use (formats/data_pack.h).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "formats/data_pack.h"

namespace testing_support {

template <std::size_t N>
std::vector<std::string> fileNames(const std::array<std::string_view, N>& dosNames) {
  std::vector<std::string> names;
  for (const std::string_view dosName : dosNames) names.emplace_back(formats::fileName(dosName));
  return names;
}

// The ten title pictures, by pic 1 to 10.
inline const std::vector<std::string> kTitlePictureFiles = fileNames(formats::kTitlePictures);
// The long clips, then the steps.
inline const std::vector<std::string> kLongClipFiles = fileNames(formats::kLongClips);
inline const std::vector<std::string> kStepClipFiles = fileNames(formats::kStepClips);

}  // namespace testing_support
