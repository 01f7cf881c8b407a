// Any bytes as a sound clip, played twice through the card driver, the modelled card and the DMA
// controller, with the heap's top at a place that depends on the input, so sample buffers land on
// both sides of 64 KB page boundaries. The card plays exactly the clip's bytes from
// offset 44 on (at most 32,767), or nothing when there are none; no transfer reads outside the
// sample buffer or crosses a page; one buffer at most stays held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "platform/services.h"
#include "vxlorva/vxlorva.h"
#include "wav/sample_buffer.h"
#include "wav/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  fuzzing::writeScratchFile("WAVS/CLIP.WAV", bytes);
  auto machine = fuzzing::freshMachine();
  vxlorva::resetProgram();
  const auto shorter = static_cast<std::uint32_t>((size * 2654435761U) % 0x10000);
  machine->pc.heap.reset(platform::Heap::kDefaultBytes - shorter);
  const std::int32_t start = platform::maxAvail();
  std::int32_t afterFirst = 0;
  const int code = fuzzing::runOnFreshMachine(*machine, [&] {
    wav::startUp();
    wav::Playwav("WAVS\\CLIP.WAV");
    afterFirst = platform::maxAvail();
    wav::Playwav("WAVS\\CLIP.WAV");
  });
  if (code != -1) fuzzing::broken("playing a clip ended the program");
  if (machine->pc.files.openFiles() != 0) fuzzing::broken("a clip file was left open");
  if (platform::maxAvail() != afterFirst) fuzzing::broken("sample buffers pile up");
  const std::size_t samples = size > 44 ? std::min<std::size_t>(size - 44, wav::kBufferBytes) : 0;
  const auto& clips = machine->host.clips;
  if (samples == 0) {
    if (!clips.empty()) fuzzing::broken("a clip without samples was played");
    if (platform::maxAvail() != start) fuzzing::broken("a buffer was kept for a clip without samples");
    return 0;
  }
  if (clips.size() != 2) fuzzing::broken("each clip with samples starts one transfer");
  for (const auto& clip : clips) {
    if (clip.samples.size() != samples || !std::equal(clip.samples.begin(), clip.samples.end(), data + 44)) {
      fuzzing::broken("the card did not play the clip's own bytes");
    }
    if (clip.volume != 0xDD) fuzzing::broken("the clip is not at the master volume 0xDD");
  }
  const auto& channel = machine->pc.dma.channel(1);
  const std::uint32_t first = static_cast<std::uint32_t>(channel.page) << 16 | channel.baseAddress;
  if (wav::crossesPage(first, static_cast<std::uint32_t>(channel.baseCount) + 1)) {
    fuzzing::broken("a transfer crosses a 64 KB page");
  }
  // The last clip's buffer is all that is held: given back, the heap is whole again.
  wav::releaseSampleBuffer();
  if (platform::maxAvail() != start) fuzzing::broken("a block besides the last clip's buffer is held");
  return 0;
}
