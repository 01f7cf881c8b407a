/*
 * Assembles an IFF picture from the inside out: the chunks are gathered in one buffer first,
 * because the enclosing FORM must state their total size ahead of them. Numbers are written high
 * byte first, unlike in a RIFF file. Saving starts only once the whole file exists in memory, so a
 * picture with the wrong pixel count throws before the path is touched.
 */
#include "shared/pbm/pbm_writer.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/output_file.h"

namespace pbm {
namespace {

constexpr std::uint8_t kPlanes = 8;
constexpr std::uint8_t kByteRun1 = 1;
constexpr std::uint8_t kAspectX = 5;
constexpr std::uint8_t kAspectY = 6;

void putId(std::vector<std::uint8_t>& out, std::string_view id) { out.insert(out.end(), id.begin(), id.end()); }

// Keeps the low 16 bits of the value: 320 is written as 01 40 in hex.
void putU16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  putU16(out, value >> 16);
  putU16(out, value & 0xFFFF);
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view id, std::span<const std::uint8_t> data) {
  putId(out, id);
  putU32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  // The pad byte keeps the next chunk on an even offset but is not counted in the size: 5 bytes of
  // data state 5 and take 6.
  if (data.size() % 2 != 0) out.push_back(0);
}

// The fields come to 20 bytes, and their order is fixed by the format.
std::vector<std::uint8_t> bitmapHeader(const Picture& picture) {
  std::vector<std::uint8_t> header;
  putU16(header, picture.width);
  putU16(header, picture.height);
  putU16(header, 0);  // origin x
  putU16(header, 0);  // origin y
  header.push_back(kPlanes);
  header.push_back(0);  // no masking
  header.push_back(kByteRun1);
  header.push_back(0);  // pad
  putU16(header, 0);    // transparent colour
  header.push_back(kAspectX);
  header.push_back(kAspectY);
  putU16(header, picture.width);   // page width
  putU16(header, picture.height);  // page height
  return header;
}

std::vector<std::uint8_t> body(const Picture& picture) {
  const std::span<const std::uint8_t> pixels = picture.pixels;
  std::vector<std::uint8_t> out;
  for (std::size_t y = 0; y < picture.height; ++y) {
    // Packing row by row keeps a run from crossing into the next row. A row of 320 equal pixels
    // becomes runs of 128, 128 and 64, 6 bytes in all. The slices rely on the pixel count that
    // writePbm has checked.
    const std::vector<std::uint8_t> packed = encodeByteRun1(pixels.subspan(y * picture.width, picture.width));
    out.insert(out.end(), packed.begin(), packed.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> writePbm(const Picture& picture) {
  // Widening one factor first makes the product a size_t, where two large 16-bit sizes would
  // overflow an int.
  if (picture.pixels.size() != std::size_t{picture.width} * picture.height)
    throw std::invalid_argument("picture holds " + std::to_string(picture.pixels.size()) + " pixels, not " +
                                std::to_string(picture.width) + " x " + std::to_string(picture.height));
  std::vector<std::uint8_t> chunks;
  putId(chunks, "PBM ");
  putChunk(chunks, "BMHD", bitmapHeader(picture));
  putChunk(chunks, "CMAP", picture.colourMap);
  putChunk(chunks, "BODY", body(picture));

  std::vector<std::uint8_t> file;
  putId(file, "FORM");
  // Counts "PBM " and the chunks with their heads and pad bytes, but not these first 8 bytes. A
  // 320 x 200 picture of one colour states 2,016 in a file of 2,024.
  putU32(file, static_cast<std::uint32_t>(chunks.size()));
  file.insert(file.end(), chunks.begin(), chunks.end());
  return file;
}

void writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (const std::string failure = formats::writeWholeFile(path, bytes); !failure.empty()) {
    throw std::runtime_error(failure);
  }
}

std::size_t writePbmFile(const std::filesystem::path& path, const Picture& picture) {
  const std::vector<std::uint8_t> bytes = writePbm(picture);
  writeFile(path, bytes);
  return bytes.size();
}

}  // namespace pbm
