// The 8237 DMA controller's registers shared by all four channels.
#pragma once

#include <cstdint>

namespace wav {

inline constexpr std::uint16_t kDmaMaskPort = 0x0A;  // channel + 4 masks it, the channel alone unmasks it
inline constexpr std::uint16_t kDmaModePort = 0x0B;
inline constexpr std::uint16_t kDmaFlipFlopPort = 0x0C;  // any write: the next byte is a low byte
inline constexpr std::uint8_t kDmaMaskBit = 4;

}  // namespace wav
