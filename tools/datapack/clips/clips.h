// The nine interface sound clips: two long ones for going into or out of a volume or an entry,
// seven short steps for a moving selection, each with its own character so that a run of steps
// never sounds like one sample repeated.
#pragma once

#include <span>
#include <string_view>

#include "datapack/clips/synth.h"

namespace clips {

struct Clip {
  std::string_view file;   // the file name in the clip folder
  std::string_view sound;  // what it sounds like
  Samples (*make)();
};

inline constexpr float kPeak = 0.7f;  // loudest sample, as a share of full scale

// The long sounds first, then the steps, in the program's own list order.
std::span<const Clip> interfaceClips();

}  // namespace clips
