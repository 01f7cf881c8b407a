#include "platform/fatal_error_report.h"
#include "platform/services.h"
#include "wav/sample_buffer.h"
#include "wav/wav.h"

namespace wav {

void Playwav(std::string_view aFileName) {
  SpeakerOn();
  SetVolume();
  // The clip still playing stops here, so its buffer can be given back before the next is
  // taken: one buffer is held at a time, however many clips are started.
  cutOffClip();
  const SampleSpace space = takeSampleBuffer();

  platform::DosFile WavFile;
  if (platform::openFile(WavFile, aFileName) != 0) Error("Hell, wav file not found!");
  platform::seekFile(WavFile, kHeaderBytes);
  std::uint16_t Length = 0;
  if (platform::readFile(WavFile, space.at, space.capacity, Length) != 0) Length = 0;

  // With no samples read there is nothing to play: a count of 0 - 1 would send the DMA
  // controller through 64 KB of whatever lies there.
  if (Length > 0) {
    DMAPlay(space.at.segment, space.at.offset, static_cast<std::int16_t>(Length));
  } else {
    releaseSampleBuffer();
  }
  platform::closeFile(WavFile);
}

void Error(std::string_view s) { platform::fatalErrorReport(s); }

}  // namespace wav
