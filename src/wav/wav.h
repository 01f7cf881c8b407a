// The sound module: one clip from a WAV file played on a Sound Blaster compatible card as a
// single-cycle DMA transfer, started and left to play on while the program goes on.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/far_ptr.h"

namespace wav {

inline constexpr std::int32_t Freq = 11025;
inline constexpr std::uint16_t kBufferBytes = 0x7FFF;  // 32,767
inline constexpr std::int32_t kHeaderBytes = 44;

// Module state, set at start-up.
extern std::int16_t Base;
extern std::uint8_t Channel;
extern std::uint8_t Pg;
extern std::uint8_t Add;
extern std::uint8_t Len;
extern std::uint8_t ModeReg;

// The sample buffer of the clip that may still be playing, held until the next clip cuts it off;
// kNil when none is held.
extern platform::FarPtr WavBuffer;
// Set when the DSP never became ready: the card is taken to be absent and is left alone.
extern bool CardSilent;

void Playwav(std::string_view aFileName);
void SetBase(std::int16_t anAddress);
void SetChannel(std::int16_t aChannel);
void SpeakerOn();
void SetVolume();
void DMAPlay(std::uint16_t aSegment, std::uint16_t anOffset, std::int16_t aLength);
void WavWrite(std::uint8_t aByte);
[[noreturn]] void Error(std::string_view s);

// The module's start-up: base port 0x220, DMA channel 1.
void startUp();
// Every global of the module back to its start value (for tests), file by file.
void resetModule();
void resetCardSettings();
void resetCardPorts();

}  // namespace wav
