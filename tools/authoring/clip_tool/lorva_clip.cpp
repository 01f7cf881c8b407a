// lorva-clip make [--normalise] [--cut] IN OUT.WAV: any sound file into a clip the reader plays as
// meant. lorva-clip check FILE.WAV...: whether the reader plays each file as it sounds elsewhere.
// What it made and what it found on standard output; an input it cannot read or use on standard
// error. Exit code 0 when all went well, 1 when an input is bad or a problem was found, 2 on a usage error.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/clip_tool/clip_making.h"
#include "authoring/clip_tool/sound_file.h"
#include "formats/quoted.h"
#include "shared/clip_file/clip_check.h"
#include "shared/clip_file/clip_format.h"
#include "shared/clip_file/clip_writer.h"
#include "shared/tool_files/input_file.h"
#include "shared/tool_usage/guarded_main.h"
#include "shared/tool_usage/tool_command_line.h"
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

int make(const std::vector<std::string>& arguments) {
  clip_tool::MakeOptions options;
  std::vector<std::string> files;
  CLI::App app;
  app.add_flag("--normalise,--normalize", options.normalise);
  app.add_flag("--cut", options.cut);
  app.add_option("files", files);
  if (const auto end = tool_usage::parseCommandLine(app, {kTool, kUsage}, arguments)) return *end;
  if (files.size() != 2) return usageError(kTool, "make takes one input and one output file");
  const std::string& in = files[0];
  const std::string& out = files[1];
  // An output that is the input itself (by another name or a link too) would be lost as it is read.
  if (tool_files::sameFile(in, out)) {
    std::fprintf(stderr, "lorva-clip: %s: refused: the output is the input file %s; nothing written\n",
                 formats::quoted(out).c_str(), formats::quoted(in).c_str());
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
      written = clips::saveClip(out == "-" ? "/dev/stdout" : out, clip.samples);
    } catch (const std::runtime_error& failed) {
      // The output's own line ("cannot write OUT: REASON"), not one about the input.
      std::fprintf(stderr, "lorva-clip: %s\n", failed.what());
      return 1;
    }
    if (clip.wasCut) {
      std::fprintf(stderr, "lorva-clip: %s: cut from %s to %s to fit in the reader's %s sample bytes\n",
                   formats::quoted(in).c_str(), secondsText(clip.fullLength, clips::kCardRate).c_str(),
                   secondsText(written, clips::kCardRate).c_str(),
                   clips::withThousands(clips::kMaxSampleBytes).c_str());
    }
    // With the clip on standard output ("-"), what was made is said on standard error.
    std::fprintf(out == "-" ? stderr : stdout, "%s: %s samples, %s at %s a second, from %s (%s)\n",
                 formats::quotedWhereNeeded(out).c_str(), clips::withThousands(written).c_str(),
                 secondsText(written, clips::kCardRate).c_str(), clips::withThousands(clips::kCardRate).c_str(),
                 formats::quotedWhereNeeded(in).c_str(), source.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lorva-clip: %s: %s\n", formats::quoted(in).c_str(), e.what());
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
    std::fprintf(stderr, "lorva-clip: %s: cannot read: %s\n", formats::quoted(name).c_str(), file.error.c_str());
    return false;
  }
  if (file.tooLarge(kLargestCheckedFile)) {
    std::fprintf(
        stderr,
        "lorva-clip: %s: too large: %s bytes, over the %s this check reads; the reader plays at most the %s bytes "
        "after the header (%s)\n",
        formats::quoted(name).c_str(), clips::withThousands(file.size).c_str(),
        clips::withThousands(kLargestCheckedFile).c_str(), clips::withThousands(clips::kMaxSampleBytes).c_str(),
        secondsText(clips::kMaxSampleBytes, clips::kCardRate).c_str());
    return false;
  }
  const clips::ClipCheck check = clips::checkClip(file.bytes);
  for (const std::string& problem : check.problems)
    std::printf("%s: %s\n", formats::quotedWhereNeeded(name).c_str(), problem.c_str());
  if (check.problems.empty()) {
    std::printf("%s: plays as it sounds elsewhere: %s samples, %s\n", formats::quotedWhereNeeded(name).c_str(),
                clips::withThousands(check.playedBytes).c_str(),
                secondsText(check.playedBytes, clips::kCardRate).c_str());
  }
  return check.problems.empty();
}

int check(const std::vector<std::string>& arguments) {
  std::vector<std::string> files;
  CLI::App app;
  app.add_option("files", files);
  if (const auto end = tool_usage::parseCommandLine(app, {kTool, kUsage}, arguments)) return *end;
  if (files.empty()) return usageError(kTool, "no clip named");
  bool clean = true;
  for (const std::string& name : files) clean = checkFile(name) && clean;
  return clean ? 0 : 1;
}

constexpr std::array<tool_usage::Command, 2> kCommands{{
    {"make", make},
    {"check", check},
}};

int runTool(int argc, char** argv) { return tool_usage::runCommand({kTool, kUsage}, kCommands, argc, argv); }

}  // namespace

int main(int argc, char** argv) { return tool_usage::runGuarded(kTool, runTool, argc, argv); }
