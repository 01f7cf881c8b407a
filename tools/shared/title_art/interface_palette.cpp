/*
 * Fills in the interface's part of a picture's colour map: the pulse ramp is calculated, the other
 * colours are copied from tables. No index is set twice, so the order of the steps does not
 * matter.
 */
#include "shared/title_art/interface_palette.h"

#include <cmath>
#include <span>

namespace pictures {
namespace {

pbm::Colour mix(pbm::Colour from, pbm::Colour to, double t) {
  const auto channel = [t](std::uint8_t a, std::uint8_t b) {
    // The difference is a signed int, so a channel may also fall.
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  };
  return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

void set(pbm::Picture& picture, std::span<const InterfaceColour> colours) {
  for (const InterfaceColour& entry : colours) picture.setColour(entry.index, entry.colour);
}

}  // namespace

// Index 34 is 1/11 of the way up the first slope: 65, 159, 183. Past 49 t exceeds 1, so callers
// keep to the ramp.
pbm::Colour pulseColour(std::uint8_t index) {
  if (index < kPulseDimmestBody) return kPulseShadow;
  if (index <= kPulseBrightestBody) {
    const double t = static_cast<double>(index - kPulseDimmestBody) / (kPulseBrightestBody - kPulseDimmestBody);
    return mix(kPulseDimmest, kPulseBrightest, t);
  }
  const double t = static_cast<double>(index - kPulseBrightestBody) / (kPulseLast - kPulseBrightestBody);
  return mix(kPulseBrightest, kPulseWhite, t);
}

void setInterfaceColours(pbm::Picture& picture) {
  for (int index = kPulseFirst; index <= kPulseLast; ++index)
    picture.setColour(static_cast<std::uint8_t>(index), pulseColour(static_cast<std::uint8_t>(index)));
  set(picture, kEntryTitle);
  set(picture, kSelectedMenuRow);
  set(picture, kHiddenEntry);
  set(picture, kHeading);
  set(picture, kNormalText);
}

}  // namespace pictures
