// The data pack's pictures and sound clips by their DOS names: the one list that the program opens,
// the generators write, the build names as its outputs (cmake/data_pack.cmake reads the arrays
// below, so each keeps one quoted name to an item) and the tests check.
#pragma once

#include <array>
#include <string_view>

namespace formats {

// The title pictures of /P 1 to /P 10.
inline constexpr std::array<std::string_view, 10> kTitlePictures{
    "lbm\\1.lbm",  "lbm\\5.lbm",  "lbm\\9.lbm",  "lbm\\10.lbm", "lbm\\13.lbm",
    "lbm\\14.lbm", "lbm\\16.lbm", "lbm\\17.lbm", "lbm\\18.lbm", "lbm\\20.lbm",
};

// The long sounds, going into or out of a volume or an entry.
inline constexpr std::array<std::string_view, 2> kLongClips{
    "WAVS\\VEXLPOP1.WAV",
    "WAVS\\VEXLPOP2.WAV",
};

// The short sounds, a step in the menus and the index.
inline constexpr std::array<std::string_view, 7> kStepClips{
    "WAVS\\VEXLok1.WAV", "WAVS\\beep22.WAV",  "WAVS\\beep29b.WAV", "WAVS\\beep32.WAV",
    "WAVS\\beep31.WAV",  "WAVS\\bleep3b.WAV", "WAVS\\bleep1g.WAV",
};

// A data pack file's name within its folder: "1.lbm" of "lbm\\1.lbm".
constexpr std::string_view fileName(std::string_view dosName) {
  const std::size_t slash = dosName.rfind('\\');
  return slash == std::string_view::npos ? dosName : dosName.substr(slash + 1);
}

}  // namespace formats
