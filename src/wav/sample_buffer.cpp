#include "wav/sample_buffer.h"

#include <array>
#include <cstddef>

#include "platform/services.h"
#include "wav/dma_ports.h"
#include "wav/wav.h"

namespace wav {

namespace {

// The heap gives the lowest block that fits, so a block that straddles a page boundary is
// followed in its free run by one that starts past the boundary and ends before the next: one
// more try normally finds a page-safe block. A few more cover free runs elsewhere.
constexpr std::size_t kMaxPlacements = 4;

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
  const platform::FarPtr first = platform::getMem(kBufferBytes);
  WavBuffer = first;
  if (!crossesPage(first.linear(), kBufferBytes)) return SampleSpace{first, kBufferBytes};

  // Straddling blocks stay held while the next is taken, so the heap cannot hand them out again.
  std::array<platform::FarPtr, kMaxPlacements> straddling{first};
  std::size_t held = 1;
  platform::FarPtr chosen = platform::kNil;
  while (held < kMaxPlacements && platform::maxAvail() >= kBufferBytes) {
    const platform::FarPtr next = platform::getMem(kBufferBytes);
    if (!crossesPage(next.linear(), kBufferBytes)) {
      chosen = next;
      break;
    }
    straddling[held++] = next;
  }

  if (chosen != platform::kNil) {
    for (std::size_t i = 0; i < held; ++i) platform::freeMem(straddling[i], kBufferBytes);
    WavBuffer = chosen;
    return SampleSpace{chosen, kBufferBytes};
  }
  // Memory is short: keep the first block and fill only the part of it on one side of the
  // boundary; a clip longer than that part is cut short rather than played across the page.
  for (std::size_t i = 1; i < held; ++i) platform::freeMem(straddling[i], kBufferBytes);
  return largerPartOf(first);
}

void cutOffClip() {
  if (WavBuffer == platform::kNil) return;
  // Masking the channel ends the transfer on the spot; only then may the buffer be reused.
  platform::portOut(kDmaMaskPort, static_cast<std::uint8_t>(Channel + kDmaMaskBit));
  releaseSampleBuffer();
}

void releaseSampleBuffer() {
  if (WavBuffer == platform::kNil) return;
  platform::freeMem(WavBuffer, kBufferBytes);
  WavBuffer = platform::kNil;
}

}  // namespace wav
