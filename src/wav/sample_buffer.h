// The sample buffer's placement and lifetime. The DMA controller reads the buffer while the clip
// plays, and its address wraps inside a 64 KB page, so the samples must lie within one page and
// must stay put until the transfer is over.
#pragma once

#include <cstdint>

#include "platform/far_ptr.h"

namespace wav {

inline constexpr std::uint32_t kDmaPageBytes = 0x10000;

// Where a clip's samples go: inside the held block, never across a page boundary.
struct SampleSpace {
  platform::FarPtr at;
  std::uint16_t capacity;
};

// Takes a block for the next clip and holds it in WavBuffer. When the heap cannot give
// kBufferBytes at all, the run-time error report (203) ends the program.
SampleSpace takeSampleBuffer();
// Stops the transfer that may still read the held buffer, then gives the buffer back.
void cutOffClip();
// Gives back a held buffer that no transfer reads.
void releaseSampleBuffer();

bool crossesPage(std::uint32_t linear, std::uint32_t bytes);

}  // namespace wav
