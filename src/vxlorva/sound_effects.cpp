#include "vxlorva/sound_effects.h"

#include "platform/services.h"
#include "vxlorva/shell.h"
#include "wav/wav.h"

namespace vxlorva {

namespace {

// With sound off nothing is drawn from the random generator either, so switching sound off
// leaves the rest of the program's random choices as they would be.
template <std::size_t N>
void playOneOf(const std::array<std::string_view, N>& clips) {
  if (!sound) return;
  wav::Playwav(clips[platform::random(static_cast<std::uint16_t>(N))]);
}

}  // namespace

void Playdot() { playOneOf(dotClips); }
void Playlong() { playOneOf(longClips); }

}  // namespace vxlorva
