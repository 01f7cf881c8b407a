// Every variable of the sound module as one value: a fresh ModuleState is the module as the
// program starts, so that resetModule is one assignment and no variable can be left out of it. The
// driver uses the members by their own names (wav.h).
#pragma once

#include <cstdint>

#include "platform/far_ptr.h"

namespace wav {

struct ModuleState {
  // Where the card is, set at start-up.
  std::int16_t Base = 0;
  std::uint8_t Channel = 0;
  std::uint8_t Pg = 0;
  std::uint8_t Add = 0;
  std::uint8_t Len = 0;
  std::uint8_t ModeReg = 0;
  // The sample buffer of the clip that may still be playing, held until the next clip cuts it off;
  // kNil when none is held.
  platform::FarPtr WavBuffer = platform::kNil;
  // Set when the DSP never became ready: the card is taken to be absent and is left alone.
  bool CardSilent = false;
};

extern ModuleState moduleState;

}  // namespace wav
