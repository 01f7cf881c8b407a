#include "wav/sample_buffer.h"

#include "platform/dma_controller.h"
#include "platform/services.h"
#include "wav/wav.h"

namespace wav {

namespace {

// The larger of the two parts of a straddling block that lie each within one page.
SampleSpace largerPartOf(platform::FarPtr block) {
  const std::uint32_t start = block.linear();
  const std::uint32_t boundary = (start / kDmaPageBytes + 1) * kDmaPageBytes;
  const auto below = static_cast<std::uint16_t>(boundary - start);
  const auto above = static_cast<std::uint16_t>(kBufferBytes - below);
  if (below >= above) return SampleSpace{block, below};
  return SampleSpace{platform::FarPtr::fromLinear(boundary), above};
}

}  // namespace

bool crossesPage(std::uint32_t linear, std::uint32_t bytes) {
  return bytes > 0 && linear / kDmaPageBytes != (linear + bytes - 1) / kDmaPageBytes;
}

SampleSpace takeSampleBuffer() {
  // From the top of the heap, the buffer sits in the same place clip after clip, above the blocks
  // that the screens take and give back, so it splits none of their free space.
  if (const auto top = platform::getDmaMem(kBufferBytes)) {
    WavBuffer = *top;
    return SampleSpace{*top, kBufferBytes};
  }
  // No free run holds the whole buffer within one page. Take it where the heap gives it (or end
  // with the run-time error report when it cannot) and fill only its larger part on one side of
  // the page boundary: a long clip is cut short rather than played across the page.
  const platform::FarPtr block = platform::getMem(kBufferBytes);
  WavBuffer = block;
  if (!crossesPage(block.linear(), kBufferBytes)) return SampleSpace{block, kBufferBytes};
  return largerPartOf(block);
}

void cutOffClip() {
  if (WavBuffer == platform::kNil) return;
  // Masking the channel ends the transfer on the spot; only then may the buffer be reused.
  platform::portOut(platform::DmaController::kMaskPort,
                    static_cast<std::uint8_t>(Channel + platform::DmaController::kMaskBit));
  releaseSampleBuffer();
}

void releaseSampleBuffer() {
  if (WavBuffer == platform::kNil) return;
  platform::freeMem(WavBuffer, kBufferBytes);
  WavBuffer = platform::kNil;
}

}  // namespace wav
