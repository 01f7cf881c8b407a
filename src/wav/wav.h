// The sound module: one clip from a WAV file played on a Sound Blaster compatible card as a
// single-cycle DMA transfer, started and left to play on while the program goes on.
#pragma once

#include <cstdint>
#include <string_view>

#include "formats/clip_limits.h"
#include "platform/far_ptr.h"
#include "wav/wav_state.h"

namespace wav {

inline constexpr std::int32_t Freq = formats::kClipRate;
inline constexpr std::uint16_t kBufferBytes = formats::kClipMaxSampleBytes;  // 32,767
inline constexpr std::int32_t kHeaderBytes = formats::kClipHeaderBytes;

// The module's state (wav_state.h) by its members' names.
inline std::int16_t& Base = moduleState.Base;
inline std::uint8_t& Channel = moduleState.Channel;
inline std::uint8_t& Pg = moduleState.Pg;
inline std::uint8_t& Add = moduleState.Add;
inline std::uint8_t& Len = moduleState.Len;
inline std::uint8_t& ModeReg = moduleState.ModeReg;
inline platform::FarPtr& WavBuffer = moduleState.WavBuffer;
inline bool& CardSilent = moduleState.CardSilent;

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
// The module back to its state before the program runs (for tests).
void resetModule();

}  // namespace wav
