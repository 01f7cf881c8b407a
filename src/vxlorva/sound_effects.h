// The sound of a step and the sound of going into or out of a volume or an entry: each a clip
// chosen at random from its list; nothing at all while sound is off.
#pragma once

#include "formats/data_pack.h"

namespace vxlorva {

// The clips each sound is chosen from (the data pack's list).
inline constexpr const auto& longClips = formats::kLongClips;
inline constexpr const auto& dotClips = formats::kStepClips;

void Playdot();
void Playlong();

}  // namespace vxlorva
