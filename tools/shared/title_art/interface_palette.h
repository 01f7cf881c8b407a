// The colours that every title picture gives the interface. All text on the screen is drawn in
// palette indices, so these indices mean the same in all ten pictures; the art uses the others.
//
// Who uses which index (main colour, second colour; a glyph's highlight codes become main + 1 to 5):
//   240-246  normal text: the font's own colours, 241 body, 240 shadow, 242-246 highlights
//    90- 96  the entry title in the viewer (91, 90)
//    96-102  the selected topic menu row (97, 96)
//    99-105  hidden entries in the index (100, 99)
//   178-184  headings in the index (179, 178)
//    32- 49  the pulsing selection of the index (32 + n, 31 + n for n = 1 to 12)
//
// Two ranges overlap, so those indices serve two uses at once:
//   96       the title's fifth highlight and the selected row's shadow: it is dark, because the
//            shadow is on every glyph and the fifth highlight is rarely drawn;
//   99-102   the selected row's highlights 2 to 5 and the hidden entries' shadow, body and first
//            highlights: they are dim greys, because the hidden rows are drawn all over the index
//            while a selected row is one row and mostly body and first highlight.
// The pulse is one rising ramp: each step's shadow is the step below it and its highlights the
// steps above, so the whole row brightens and dims together over the swing of 22 passes.
#pragma once

#include <array>
#include <cstdint>

#include "shared/pbm/pbm_writer.h"

namespace pictures {

struct InterfaceColour {
  std::uint8_t index;
  pbm::Colour colour;
};

inline constexpr std::array<InterfaceColour, 7> kNormalText{{
    {240, {16, 16, 40}},     // shadow
    {241, {224, 228, 236}},  // body
    {242, {236, 240, 246}},
    {243, {244, 246, 250}},
    {244, {255, 255, 255}},
    {245, {255, 248, 224}},
    {246, {224, 240, 255}},
}};

inline constexpr std::array<InterfaceColour, 7> kEntryTitle{{
    {90, {48, 24, 0}},     // shadow
    {91, {255, 200, 88}},  // body
    {92, {255, 216, 124}},
    {93, {255, 228, 156}},
    {94, {255, 238, 188}},
    {95, {255, 246, 220}},
    {96, {8, 32, 48}},  // shared with the selected row's shadow
}};

// The selected row is a clear step darker than the normal text as well as another hue, so that it
// stands out to an eye that hardly tells hues apart, and still far brighter than a black sky.
inline constexpr std::array<InterfaceColour, 2> kSelectedMenuRow{{
    {97, {48, 188, 224}},  // body; its shadow is 96
    {98, {96, 208, 240}},  // first highlight; 99-102 are the hidden entries' colours
}};

inline constexpr std::array<InterfaceColour, 7> kHiddenEntry{{
    {99, {24, 26, 36}},      // shadow
    {100, {120, 128, 144}},  // body
    {101, {132, 140, 156}},
    {102, {144, 152, 168}},
    {103, {156, 164, 180}},
    {104, {168, 176, 192}},
    {105, {180, 188, 204}},
}};

inline constexpr std::array<InterfaceColour, 7> kHeading{{
    {178, {56, 16, 4}},     // shadow
    {179, {255, 148, 84}},  // body
    {180, {255, 168, 112}},
    {181, {255, 184, 136}},
    {182, {255, 200, 160}},
    {183, {255, 214, 184}},
    {184, {255, 228, 208}},
}};

// The pulse ramp, indices 32 to 49: a dark teal at 32, the first step's shadow only; then the
// bodies of the twelve steps from a mid teal at 33, which still reads as well as a hidden entry,
// up to bright cyan at 44; then on to near white for the highlights of the brightest steps.
inline constexpr std::uint8_t kPulseFirst = 32;
inline constexpr std::uint8_t kPulseLast = 49;
inline constexpr std::uint8_t kPulseDimmestBody = 33;
inline constexpr std::uint8_t kPulseBrightestBody = 44;
inline constexpr pbm::Colour kPulseShadow{16, 48, 60};
inline constexpr pbm::Colour kPulseDimmest{56, 150, 176};
inline constexpr pbm::Colour kPulseBrightest{160, 248, 255};
inline constexpr pbm::Colour kPulseWhite{232, 255, 255};

// Every index above, for the art to keep off.
constexpr bool isInterfaceIndex(std::uint8_t index) {
  return (index >= kPulseFirst && index <= kPulseLast) || (index >= 90 && index <= 105) ||
         (index >= 178 && index <= 184) || (index >= 240 && index <= 246);
}

// The colour of an index of the pulse ramp.
pbm::Colour pulseColour(std::uint8_t index);

// Sets every interface index of `picture`'s colour map and leaves the others alone.
void setInterfaceColours(pbm::Picture& picture);

}  // namespace pictures
