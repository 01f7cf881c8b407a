#include "authoring/clip_tool/sound_file.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "shared/tool_files/input_file.h"

namespace clip_tool {

namespace {

// The most of standard input a sound is read from: far more than any clip's source needs.
constexpr std::uint64_t kLargestSound = std::uint64_t{1} << 30;

// Why libsndfile turned down a file it could open, in the tool's words: what a WAV header says
// when that is the reason, else the library's text after what the file is not.
std::string whyNotASound(const std::filesystem::path& path, const char* library) {
  const tool_files::InputFile start = tool_files::readInputFile(path, 4096);
  const auto& b = start.bytes;
  // Little-endian, built from the highest byte down: 44 AC 00 00 gives 0xAC44, a rate of 44100.
  const auto little = [&](std::size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
  };
  if (b.size() >= 12 && std::equal(b.begin(), b.begin() + 4, "RIFF") &&
      std::equal(b.begin() + 8, b.begin() + 12, "WAVE")) {
    // Chunks start after the 12 bytes of RIFF, length and WAVE. A chunk of odd length is followed
    // by a pad byte, so one of 5 bytes moves the walk on by 8 + 5 + 1 = 14. The 24 bytes asked for
    // are the chunk's head and the 16 bytes of a plain "fmt " body, which keeps the reads at +10
    // and +12 inside the buffer.
    for (std::size_t at = 12; at + 24 <= b.size(); at += 8 + little(at + 4, 4) + (little(at + 4, 4) & 1)) {
      if (!std::equal(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                      "fmt "))
        continue;
      if (little(at + 12, 4) == 0) return "its header gives a rate of 0 samples a second";
      if (little(at + 10, 2) == 0) return "its header gives no channels";
      break;
    }
  }
  return std::string("not a sound file that can be read (libsndfile: ") + library + ")";
}

}  // namespace

MonoSound readMono(const std::filesystem::path& path, double seconds) {
  // Only a regular file is read: opened without waiting, so that a FIFO is refused, not waited on.
  // "-" is standard input, copied into a file first (libsndfile seeks in most formats).
  std::string copyError;
  const int descriptor = path == "-" ? tool_files::standardInputAsFile(kLargestSound, copyError)
                                     : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (!copyError.empty()) throw std::runtime_error("cannot read: " + copyError);
  if (descriptor < 0) throw std::runtime_error("cannot read: " + tool_files::errorWords(errno));
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    const std::string why = "cannot read: " + tool_files::notRegular(status.st_mode);
    ::close(descriptor);
    throw std::runtime_error(why);
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  SF_INFO info{};
  const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(sf_open_fd(descriptor, SFM_READ, &info, SF_TRUE), sf_close);
  if (!file) throw std::runtime_error(whyNotASound(path, sf_strerror(nullptr)));
  if (info.channels < 1) throw std::runtime_error("it has no channels");
  if (info.samplerate < 1)
    throw std::runtime_error("its rate is " + std::to_string(info.samplerate) + " samples a second");

  MonoSound sound;
  sound.rate = info.samplerate;
  sound.channels = info.channels;
  sound.frames = static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0));
  const auto wanted = static_cast<std::size_t>(std::ceil(seconds * info.samplerate));
  const auto channels = static_cast<std::size_t>(info.channels);
  std::vector<float> frames(4096 * channels);
  sf_count_t got = 0;
  while (sound.samples.size() < wanted &&
         (got = sf_readf_float(file.get(), frames.data(),
                               static_cast<sf_count_t>(std::min<std::size_t>(4096, wanted - sound.samples.size())))) >
             0) {
    mixDown(std::span<const float>(frames).first(static_cast<std::size_t>(got) * channels), channels, sound.samples);
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
    throw std::runtime_error(std::string("cannot read its samples (libsndfile: ") + sf_strerror(file.get()) + ")");
  }
  return sound;
}

void mixDown(std::span<const float> interleaved, std::size_t channels, std::vector<float>& into) {
  // A step of 0 would keep the loop below from ever moving on.
  if (channels == 0) return;
  // Seven samples of two channels give three mixed samples; the seventh is left.
  for (std::size_t at = 0; at + channels <= interleaved.size(); at += channels) {
    float sum = 0;
    for (std::size_t c = 0; c < channels; ++c) sum += interleaved[at + c];
    into.push_back(sum / static_cast<float>(channels));
  }
}

}  // namespace clip_tool
