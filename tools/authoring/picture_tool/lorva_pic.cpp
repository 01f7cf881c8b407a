// lorva-pic: any PNG into a title picture that keeps the interface colours, and back.
//   lorva-pic import [--crop] [--dither LEVEL] [--colours N] [--no-darken] IN.png OUT.lbm
//   lorva-pic export IN.lbm OUT.png
//   lorva-pic check IN.lbm...
// Exit code 0 when all went well, 1 when an input is bad (or a check finds a problem), 2 on a
// usage error.
#include <array>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/picture_tool/picture_check.h"
#include "authoring/picture_tool/png_canvas.h"
#include "authoring/picture_tool/shown_picture.h"
#include "formats/quoted.h"
#include "shared/title_art/png_export.h"
#include "shared/title_art/title_import.h"
#include "shared/tool_files/input_file.h"
#include "shared/tool_usage/guarded_main.h"
#include "shared/tool_usage/tool_command_line.h"
#include "shared/tool_usage/usage_error.h"

namespace {

using tool_usage::usageError;

constexpr std::string_view kTool = "lorva-pic";
constexpr std::string_view kUsage =
    "usage: lorva-pic import [--crop] [--dither LEVEL] [--colours N] [--no-darken] IN.png OUT.lbm\n"
    "       lorva-pic export IN.lbm OUT.png\n"
    "       lorva-pic check IN.lbm...\n"
    "import   scales the PNG to 320 x 200 (--crop: cuts its middle to the screen's shape instead),\n"
    "         composes it over black, darkens the viewer's text area where it is too bright\n"
    "         (--no-darken: leaves it), reduces it to at most N art colours (2 to 208, default 208)\n"
    "         beside the interface colours, dithered by LEVEL (0 to 1, default 0), and writes the\n"
    "         picture; a file too large for the program gets fewer colours and less dithering.\n"
    "export   writes the picture as the program shows it, or says why the program refuses it.\n"
    "check    says what the data pack's rules find in each picture, as FILE: MESSAGE.\n"
    "Exit code: 0 done, 1 a bad input or a problem found, 2 usage error.\n";

// A picture file named on the command line, read no further than one byte past what the program
// loads. Why it cannot be read stops the tool's work on it (standard error); a file too large is a
// finding of `check` (standard output) and stops `export` (its refusal on standard error).
std::optional<tool_files::InputFile> readPicture(const std::string& path, bool tooLargeIsAFinding) {
  tool_files::InputFile file = tool_files::readInputFile(path, picture_tool::kLargestPictureFile);
  if (!file.error.empty()) {
    std::fprintf(stderr, "lorva-pic: %s: cannot read: %s\n", formats::quoted(path).c_str(), file.error.c_str());
    return std::nullopt;
  }
  if (file.tooLarge(picture_tool::kLargestPictureFile)) {
    const std::string refusal = picture_tool::tooLargeRefusal(file.size);
    if (tooLargeIsAFinding) std::printf("%s: %s\n", formats::quotedWhereNeeded(path).c_str(), refusal.c_str());
    else std::fprintf(stderr, "lorva-pic: %s: refused: %s\n", formats::quoted(path).c_str(), refusal.c_str());
    return std::nullopt;
  }
  return file;
}

// An output named "-" is standard output, which the writer writes straight.
std::string outputPath(const std::string& name) { return name == "-" ? "/dev/stdout" : name; }

// An output that is the input itself (by another name or a link too) would be lost as it is read.
bool outputIsInput(const std::string& input, const std::string& output) {
  if (!tool_files::sameFile(input, output)) return false;
  std::fprintf(stderr, "lorva-pic: %s: refused: the output is the input file %s; nothing written\n",
               formats::quoted(output).c_str(), formats::quoted(input).c_str());
  return true;
}

// A number only if the whole text is one. std::stod stops at the first character it cannot use, so
// "0.5x" uses 3 of 4 characters and is turned down.
std::optional<double> number(const std::string& text) {
  try {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    if (used != text.size()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    // std::stod throws when no number starts the text, as with an empty one, and when the value is
    // out of a double's range, as with 1e999. Both become an empty result, so the caller can name
    // the option in its message.
    return std::nullopt;
  }
}

int runImport(const std::vector<std::string>& args) {
  pictures::ImportOptions options;
  picture_tool::Fit fit = picture_tool::Fit::scale;
  std::vector<std::string> files;
  bool crop = false;
  bool noDarken = false;
  std::string dither;
  std::string colours;
  CLI::App app;
  app.add_flag("--crop", crop);
  app.add_flag("--no-darken", noDarken);
  app.add_option("--dither", dither)->take_last();
  app.add_option("--colours", colours)->take_last();
  app.add_option("files", files);
  if (const auto end = tool_usage::parseCommandLine(app, {kTool, kUsage}, args)) return *end;
  if (crop) fit = picture_tool::Fit::crop;
  if (noDarken) options.darken = false;
  if (!dither.empty()) {
    const std::optional<double> value = number(dither);
    if (!value || *value < 0 || *value > 1) return usageError(kTool, "--dither takes a level from 0 to 1");
    options.reduction.dithering = static_cast<float>(*value);
  }
  if (!colours.empty()) {
    const std::optional<double> value = number(colours);
    if (!value || *value != static_cast<int>(*value) || *value < 2 || *value > 208) {
      return usageError(kTool, "--colours takes a whole number from 2 to 208");
    }
    options.reduction.colours = static_cast<int>(*value);
  }
  if (files.size() != 2) return usageError(kTool, "import takes one PNG and one picture file");
  if (outputIsInput(files[0], files[1])) return 1;
  // With the picture on standard output, what the import says goes to standard error.
  std::FILE* const report = files[1] == "-" ? stderr : stdout;
  const picture_tool::PngCanvas png = picture_tool::readPngCanvas(files[0], fit);
  if (!png.canvas) {
    std::fprintf(stderr, "lorva-pic: %s: %s\n", formats::quoted(files[0]).c_str(), png.error.c_str());
    return 1;
  }
  const pictures::ImportedPicture imported = pictures::importCanvas(*png.canvas, options);
  for (const std::string& step : imported.steps)
    std::fprintf(report, "%s: %s\n", formats::quotedWhereNeeded(files[1]).c_str(), step.c_str());
  if (!imported.fits) {
    std::fprintf(
        stderr,
        "lorva-pic: %s: %zu bytes even with %d colours undithered, over the %zu the program loads; nothing written\n",
        formats::quoted(files[1]).c_str(), imported.file.size(), imported.used.colours, pictures::kLargestPictureFile);
    return 1;
  }
  pbm::writeFile(outputPath(files[1]), imported.file);
  const pictures::TextBlock brightest = pictures::brightestTextBlock(imported.picture);
  std::fprintf(report, "%s: %zu bytes from %d x %d, %d colours, dithering %.2f, brightest text block %.3f\n",
               formats::quotedWhereNeeded(files[1]).c_str(), imported.file.size(), png.width, png.height,
               imported.used.colours, static_cast<double>(imported.used.dithering), brightest.meanLuminance);
  return 0;
}

int runExport(const std::vector<std::string>& arguments) {
  std::vector<std::string> args;
  CLI::App app;
  app.add_option("files", args);
  if (const auto end = tool_usage::parseCommandLine(app, {kTool, kUsage}, arguments)) return *end;
  if (args.size() != 2) return usageError(kTool, "export takes one picture file and one PNG");
  if (outputIsInput(args[0], args[1])) return 1;
  const auto file = readPicture(args[0], false);
  if (!file) return 1;
  const picture_tool::ShowResult shown = picture_tool::showAsTheProgramDoes(file->bytes);
  std::optional<std::string> refusal;
  if (!shown.shown) refusal = shown.refusal;
  else refusal = picture_tool::cutShort(*shown.shown);
  if (refusal) {
    std::fprintf(stderr, "lorva-pic: %s: refused: %s\n", formats::quoted(args[0]).c_str(), refusal->c_str());
    return 1;
  }
  pictures::writeScreenPng(outputPath(args[1]), shown.shown->picture);
  return 0;
}

int runCheck(const std::vector<std::string>& arguments) {
  std::vector<std::string> args;
  CLI::App app;
  app.add_option("files", args);
  if (const auto end = tool_usage::parseCommandLine(app, {kTool, kUsage}, arguments)) return *end;
  if (args.empty()) return usageError(kTool, "check takes one picture file or more");
  bool clean = true;
  // Every file named is checked: one that cannot be read, or is too large, gets its line and the run goes on.
  for (const std::string& name : args) {
    const auto file = readPicture(name, true);
    if (!file) {
      clean = false;
      continue;
    }
    const picture_tool::PictureCheck check = picture_tool::checkPicture(file->bytes);
    std::string summary = formats::quotedWhereNeeded(name) + ": " + std::to_string(file->bytes.size()) + " bytes";
    if (check.brightest) {
      std::array<char, 80> text{};
      std::snprintf(text.data(), text.size(), ", brightest text block %.3f at %d,%d", check.brightest->meanLuminance,
                    check.brightest->x, check.brightest->y);
      summary += text.data();
    }
    const std::size_t count = check.problems.size();
    std::printf("%s, %zu problem%s\n", summary.c_str(), count, count == 1 ? "" : "s");
    for (const std::string& problem : check.problems)
      std::printf("%s: %s\n", formats::quotedWhereNeeded(name).c_str(), problem.c_str());
    clean = clean && check.problems.empty();
  }
  return clean ? 0 : 1;
}

constexpr std::array<tool_usage::Command, 3> kCommands{{
    {"import", runImport},
    {"export", runExport},
    {"check", runCheck},
}};

int runTool(int argc, char** argv) { return tool_usage::runCommand({kTool, kUsage}, kCommands, argc, argv); }

}  // namespace

int main(int argc, char** argv) { return tool_usage::runGuarded(kTool, runTool, argc, argv); }
