/*
 * Judges a picture file from its bytes, then runs the loader itself on the files that pass.
 * loaderRefusal checks size, form and header fields in turn and returns the first reason it meets.
 * showAsTheProgramDoes calls it before it touches the disk, writes the bytes to a scratch folder,
 * loads them on a modelled PC and copies out the frame, the colours and a pixel count. cutShort
 * then needs only that count.
 */
#include "authoring/picture_tool/shown_picture.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "formats/scratch_folder.h"
#include "host/core/runner/still_host.h"
#include "lbm/lbm.h"
#include "lbm/picture_loader.h"
#include "platform/pc.h"
#include "platform/program_exit.h"

namespace picture_tool {
namespace {

constexpr std::size_t kLargestFile = lbm::kPictureBufferBytes - 1;
// The header gives the limit as a plain number, so a change to the loader's buffer size stops the
// build here until the two agree again.
static_assert(kLargestFile == kLargestPictureFile);
// With at least 20 bytes, the form name at bytes 8 to 11 and a first chunk header at 12 to 19 can
// be read without a further size check.
constexpr std::size_t kSmallestFile = 20;
constexpr std::size_t kScreenPixels = std::size_t{pbm::kScreenWidth} * pbm::kScreenHeight;

std::string withCommas(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits still to come are a multiple of three: 65279 has three left at
    // i = 2, giving 65,279. The test on i keeps 200 from becoming ,200.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// The data offset of the first chunk with `id`, walked as the loader walks.
std::optional<std::size_t> findChunk(std::span<const std::uint8_t> file, std::string_view id) {
  for (std::size_t at = 12; at + 8 <= file.size();) {
    if (std::equal(id.begin(), id.end(), file.begin() + static_cast<std::ptrdiff_t>(at))) return at + 8;
    const std::size_t length = std::size_t{file[at + 6]} << 8 | file[at + 7];
    // Chunk data is padded to an even length: a length of 5 moves on by 8 + 5 + 1 bytes, one of 20
    // by 28. Each step is at least 8, so the walk always ends.
    const std::size_t next = at + 8 + length + (length & 1);
    if (next >= file.size()) break;
    at = next;
  }
  return std::nullopt;
}

}  // namespace

std::string tooLargeRefusal(std::uint64_t fileSize) {
  return "too large: " + withCommas(static_cast<std::size_t>(fileSize)) + " bytes, and the program loads at most " +
         withCommas(kLargestFile);
}

std::optional<std::string> loaderRefusal(std::span<const std::uint8_t> file) {
  if (file.size() > kLargestFile) return tooLargeRefusal(file.size());
  if (file.size() < kSmallestFile) {
    return "not a picture of the expected form: " + std::to_string(file.size()) + " bytes is too short for one";
  }
  if (!std::equal(file.begin() + 8, file.begin() + 12, "PBM ")) {
    return "not a picture of the expected form: the file is not an IFF \"PBM \" picture";
  }
  const auto header = findChunk(file, "BMHD");
  // The highest field read below is the byte at offset 10, so 11 bytes of data must lie inside the
  // file.
  if (!header || *header + 11 > file.size()) return "not a picture of the expected form: no BMHD bitmap header";
  // Big-endian: the bytes 01 40 give 320.
  const auto word = [&](std::size_t at) { return std::size_t{file[*header + at]} << 8 | file[*header + at + 1]; };
  if (word(0) != 320) return "BMHD field: the width is " + std::to_string(word(0)) + ", not 320";
  if (word(2) != 200) return "BMHD field: the height is " + std::to_string(word(2)) + ", not 200";
  if (file[*header + 8] != 8) return "BMHD field: " + std::to_string(file[*header + 8]) + " planes, not 8";
  if (file[*header + 10] != 1) {
    return "BMHD field: compression " + std::to_string(file[*header + 10]) + ", not 1 (ByteRun1)";
  }
  const auto colourMap = findChunk(file, "CMAP");
  if (!colourMap || *colourMap + pbm::kColourMapSize > file.size()) {
    return "not a picture of the expected form: no colour map of 256 colours";
  }
  // Only the chunk's header is required. A body with too little data passes here and shows up
  // later in pixelsPainted.
  if (!findChunk(file, "BODY")) return "not a picture of the expected form: no BODY";
  return std::nullopt;
}

ShowResult showAsTheProgramDoes(std::span<const std::uint8_t> file) {
  if (auto refusal = loaderRefusal(file)) return {std::nullopt, *refusal};
  const formats::ScratchFolder scratch("lorva-pic");  // for the one file the modelled PC opens
  pbm::writeFile(scratch.path() / "PICTURE.LBM", file);
  host::StillHost host;
  platform::Pc pc(host,
                  platform::PcConfig{
                      .currentDirectory = scratch.path(), .arguments = {}, .heapBytes = platform::Heap::kDefaultBytes});
  const platform::MachineScope scope(pc);
  try {
    lbm::Setmode(lbm::kGraphicsMode);
    if (!lbm::loadlbm("PICTURE.LBM", 0)) return {std::nullopt, "refused by the program's loader"};
  } catch (const platform::ProgramExit&) {
    return {std::nullopt, "the program's loader ended the program"};
  }
  ShownPicture shown;
  const auto frame = pc.memory.frameBuffer();
  std::copy(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(kScreenPixels), shown.picture.pixels.begin());
  const auto& dac = pc.vga.dac();
  for (std::size_t i = 0; i < pbm::kColourMapSize; ++i) {
    const auto v = static_cast<std::uint8_t>(dac[i] & 0x3F);
    // Repeating the top two bits at the bottom spreads 0..63 over the whole of 0..255: 63 becomes
    // 252 + 3 = 255, 32 becomes 128 + 2 = 130, and 0 stays 0.
    shown.picture.colourMap[i] = static_cast<std::uint8_t>((v << 2) | (v >> 4));
  }
  // Capped at 64,000, so a count past the last pixel reads as a full screen in cutShort.
  shown.pixelsPainted = std::min(kScreenPixels, std::size_t{lbm::y} * pbm::kScreenWidth + lbm::x);
  return {shown, ""};
}

std::optional<std::string> cutShort(const ShownPicture& shown) {
  if (shown.pixelsPainted >= kScreenPixels) return std::nullopt;
  return "cut short: the body fills " + withCommas(shown.pixelsPainted) + " of the screen's " +
         withCommas(kScreenPixels) + " pixels";
}

}  // namespace picture_tool
