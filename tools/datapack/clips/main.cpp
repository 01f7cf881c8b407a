// Synthesises the nine interface sound clips into a folder: vxl-sound-clips FOLDER.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "datapack/clips/clips.h"
#include "shared/clip_file/clip_writer.h"

// Exits with 2 for a wrong argument count, 1 when anything throws and 0 otherwise. Clips saved
// before a failure stay in the folder.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const clips::Clip& clip : clips::interfaceClips()) {
      const std::size_t samples = clips::saveClip(folder / clip.file, clip.make());
      // The length uses the card's rate, not the composed one. The string copies supply the
      // terminating null that %s needs and a string_view does not promise.
      std::printf("%-13s %5.0f ms  %s\n", std::string(clip.file).c_str(),
                  1000.0 * static_cast<double>(samples) / clips::kCardRate, std::string(clip.sound).c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
