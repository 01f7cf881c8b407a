// The sound of a step and the sound of going into or out of a volume or an entry: each a clip
// chosen at random from its list; nothing at all while sound is off.
#pragma once

#include <array>
#include <string_view>

namespace vxlorva {

extern const std::array<std::string_view, 2> longClips;
extern const std::array<std::string_view, 7> dotClips;

void Playdot();
void Playlong();

}  // namespace vxlorva
