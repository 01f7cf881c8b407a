// lorva-clip make [--normalise] [--cut] IN OUT.WAV: any sound file into a clip the reader plays as
// meant. lorva-clip check FILE.WAV...: whether the reader plays each file as it sounds elsewhere.
// What it made and what it found on standard output; an input it cannot read or use on standard
// error. Exit code 0 when all went well, 1 when an input is bad or a problem was found, 2 on a usage error.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/clip_tool/clip_making.h"
#include "authoring/clip_tool/sound_file.h"
#include "shared/clip_file/clip_check.h"
#include "shared/clip_file/clip_format.h"
#include "shared/clip_file/clip_writer.h"
#include "shared/tool_files/input_file.h"
#include "shared/tool_usage/usage_error.h"

namespace {

using tool_usage::usageError;

constexpr std::string_view kTool = "lorva-clip";
constexpr std::string_view kUsage =
    "usage: lorva-clip make [--normalise] [--cut] IN OUT.WAV\n"
    "       lorva-clip check FILE.WAV...\n"
    "make   reads any sound file that libsndfile reads (WAV, FLAC, Ogg, ...), mixes it to mono,\n"
    "       resamples it to the card's 11,111 samples a second and writes a canonical 8-bit clip\n"
    "       that ends on silence. --normalise scales the loudest sample to 90 % of full scale;\n"
    "       --cut keeps the first 2.95 s of a longer sound instead of refusing it.\n"
    "check  says for each file whether the reader plays it as it sounds elsewhere.\n"
    "Exit code: 0 all well, 1 a bad input or a problem found, 2 usage error.\n";

std::string secondsText(std::size_t samples, int rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(samples) / rate);
  return text;
}

struct Arguments {
  std::vector<std::string> options;
  std::vector<std::string> files;
};

// Options come before "--", files anywhere; an option not in `known` is a usage error.
std::optional<Arguments> splitArguments(const std::vector<std::string>& arguments,
                                        const std::vector<std::string_view>& known, std::string& unknown) {
  Arguments split;
  bool optionsEnded = false;
  for (const std::string& arg : arguments) {
    const bool option = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (option && arg == "--") {
      optionsEnded = true;
    } else if (option && std::find(known.begin(), known.end(), arg) == known.end()) {
      unknown = arg;
      return std::nullopt;
    } else {
      (option ? split.options : split.files).push_back(arg);
    }
  }
  return split;
}

int make(const std::vector<std::string>& arguments) {
  std::string unknown;
  const auto split = splitArguments(arguments, {"--normalise", "--normalize", "--cut"}, unknown);
  if (!split) return usageError(kTool, "unknown option '" + unknown + "'");
  clip_tool::MakeOptions options;
  for (const std::string& option : split->options) {
    if (option == "--cut") {
      options.cut = true;
    } else {
      options.normalise = true;
    }
  }
  const std::vector<std::string>& files = split->files;
  if (files.size() != 2) return usageError(kTool, "make takes one input and one output file");
  const std::string& in = files[0];
  const std::string& out = files[1];
  // An output that is the input itself (by another name or a link too) would be lost as it is read.
  if (tool_files::sameFile(in, out)) {
    std::fprintf(stderr, "%s: refused: the output is the input file %s; nothing written\n", out.c_str(), in.c_str());
    return 1;
  }
  try {
    const clip_tool::MonoSound sound = clip_tool::readMono(in, clip_tool::kSecondsUsed);
    const std::string source = secondsText(sound.frames, sound.rate) + " at " + clips::withThousands(sound.rate) +
                               " a second, " + std::to_string(sound.channels) +
                               (sound.channels == 1 ? " channel" : " channels");
    const clip_tool::MadeClip clip = clip_tool::makeClip(sound, options);
    std::size_t written = 0;
    try {
      written = clips::saveClip(out, clip.samples);
    } catch (const std::runtime_error& failed) {
      // The output's own line ("cannot write OUT: REASON"), not one about the input.
      std::fprintf(stderr, "lorva-clip: %s\n", failed.what());
      return 1;
    }
    if (clip.wasCut) {
      std::fprintf(stderr, "%s: cut from %s to %s to fit in the reader's %s sample bytes\n", in.c_str(),
                   secondsText(clip.fullLength, clips::kCardRate).c_str(),
                   secondsText(written, clips::kCardRate).c_str(),
                   clips::withThousands(clips::kMaxSampleBytes).c_str());
    }
    std::printf("%s: %s samples, %s at %s a second, from %s (%s)\n", out.c_str(), clips::withThousands(written).c_str(),
                secondsText(written, clips::kCardRate).c_str(), clips::withThousands(clips::kCardRate).c_str(),
                in.c_str(), source.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", in.c_str(), e.what());
    return 1;
  }
}

// The most of a file the check reads: far more than any clip the reader plays whole (44 bytes of
// header and 32,767 of samples), so that what a longer one holds is still said.
constexpr std::size_t kLargestCheckedFile = 1 << 20;

// Prints the file's problems, or that it plays as it sounds; true when it does.
bool checkFile(const std::string& name) {
  const tool_files::InputFile file = tool_files::readInputFile(name, kLargestCheckedFile);
  if (!file.error.empty()) {
    std::fprintf(stderr, "%s: cannot read: %s\n", name.c_str(), file.error.c_str());
    return false;
  }
  if (file.tooLarge(kLargestCheckedFile)) {
    std::fprintf(stderr,
                 "%s: too large: %s bytes, over the %s this check reads; the reader plays at most the %s bytes "
                 "after the header (%s)\n",
                 name.c_str(), clips::withThousands(file.size).c_str(),
                 clips::withThousands(kLargestCheckedFile).c_str(),
                 clips::withThousands(clips::kMaxSampleBytes).c_str(),
                 secondsText(clips::kMaxSampleBytes, clips::kCardRate).c_str());
    return false;
  }
  const clips::ClipCheck check = clips::checkClip(file.bytes);
  for (const std::string& problem : check.problems) std::printf("%s: %s\n", name.c_str(), problem.c_str());
  if (check.problems.empty()) {
    std::printf("%s: plays as it sounds elsewhere: %s samples, %s\n", name.c_str(),
                clips::withThousands(check.playedBytes).c_str(),
                secondsText(check.playedBytes, clips::kCardRate).c_str());
  }
  return check.problems.empty();
}

int check(const std::vector<std::string>& arguments) {
  std::string unknown;
  const auto split = splitArguments(arguments, {}, unknown);
  if (!split) return usageError(kTool, "unknown option '" + unknown + "'");
  const std::vector<std::string>& files = split->files;
  if (files.empty()) return usageError(kTool, "no clip named");
  bool clean = true;
  for (const std::string& name : files) clean = checkFile(name) && clean;
  return clean ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return usageError(kTool, "no command");
  const std::string& command = arguments.front();
  if (command == "-h" || command == "--help") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return 0;
  }
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  if (command == "make") return make(rest);
  if (command == "check") return check(rest);
  return usageError(kTool, "unknown command '" + command + "'");
}
