#include "lbm/picture_loader.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

#include "lbm/decoded_picture.h"
#include "lbm/lbm.h"
#include "lbm/screen.h"
#include "platform/services.h"
#include "platform/vga.h"

namespace lbm {

namespace {

constexpr std::int32_t kLargestFile = kPictureBufferBytes - 1;
// The form header and one chunk header: anything shorter cannot hold a picture.
constexpr std::int32_t kSmallestFile = 20;
constexpr std::uint16_t kFormTypeAt = 8;
constexpr std::uint32_t kFirstChunkAt = 12;
constexpr std::uint32_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kColourMapBytes = 768;
// The bitmap header is examined up to its compression byte.
constexpr std::uint32_t kBitmapHeaderBytesExamined = 11;

// The loaded file's bytes, taken from the picture buffer once per load or repaint. Every read of
// the file is tested against their end first: only the bytes that were loaded may be read (the
// rest of the buffer holds whatever the heap held before). Offsets are 32-bit so that a chunk's
// claimed length cannot wrap back into the file.
class LoadedFile {
 public:
  LoadedFile() {
    if (pictureHeld && fs > 0) bytes_ = platform::memoryBytes(p, static_cast<std::uint32_t>(fs));
  }
  bool has(std::uint32_t offset, std::uint32_t count) const {
    return pictureHeld && static_cast<std::uint64_t>(offset) + count <= bytes_.size();
  }
  // Every byte of the file but the body's is read through m, the module's byte of the buffer.
  std::uint8_t at(std::uint32_t offset) const {
    return offset < bytes_.size() ? m(static_cast<std::uint16_t>(offset)) : 0;
  }
  // Only the low 16 bits of a chunk's length count.
  std::uint32_t chunkLength(std::uint32_t header) const {
    return static_cast<std::uint32_t>(at(header + 6) << 8 | at(header + 7));
  }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  std::span<const std::uint8_t> bytes_;
};

// The first chunk with id `id` in `file`: the offset of its data, or kNoChunk. A chunk header must
// lie whole inside the file; one cut off by the file's end ends the walk.
std::uint16_t findChunk(const LoadedFile& file, std::string_view id) {
  if (id.size() != 4) return kNoChunk;
  for (std::uint32_t at = kFirstChunkAt; file.has(at, kChunkHeaderBytes);) {
    bool same = true;
    for (std::uint32_t i = 0; i < 4 && same; ++i) same = file.at(at + i) == static_cast<std::uint8_t>(id[i]);
    if (same) return static_cast<std::uint16_t>(at + kChunkHeaderBytes);
    const std::uint32_t length = file.chunkLength(at);
    const std::uint32_t next = at + kChunkHeaderBytes + length + (length & 1);
    if (next >= static_cast<std::uint32_t>(fs)) break;
    at = next;
  }
  return kNoChunk;
}

void releaseBuffer() {
  if (!pictureHeld) return;
  platform::freeMem(p, kPictureBufferBytes);
  p = platform::kNil;
  pictureHeld = false;
}

bool isPbmForm(const LoadedFile& file) {
  constexpr std::array<std::uint8_t, 4> kPbm{'P', 'B', 'M', ' '};
  for (std::size_t i = 0; i < kPbm.size(); ++i) {
    if (file.at(kFormTypeAt + i) != kPbm[i]) return false;
  }
  return true;
}

bool hasScreenBitmapHeader(const LoadedFile& file) {
  const std::uint16_t at = findChunk(file, "BMHD");
  if (at == kNoChunk || !file.has(at, kBitmapHeaderBytesExamined)) return false;
  return file.at(at) == 1 && file.at(at + 1) == 64          // width 320
         && file.at(at + 2) == 0 && file.at(at + 3) == 200  // height 200
         && file.at(at + 8) == 8                            // planes
         && file.at(at + 10) == 1;                          // ByteRun1
}

// One index write, then red, green and blue of every colour; the DAC takes 6 bits a component.
// The caller has checked that the whole colour map lies in the file, so its bytes are read as one
// checked span rather than through m byte by byte.
void setPalette(const LoadedFile& file, std::uint16_t colourMap) {
  const auto colours = file.bytes().subspan(colourMap, kColourMapBytes);
  std::array<std::uint8_t, kColourMapBytes> components{};
  for (std::uint32_t i = 0; i < kColourMapBytes; ++i) components[i] = static_cast<std::uint8_t>(colours[i] >> 2);
  platform::portOut(platform::Vga::kDacWriteIndexPort, 0);
  platform::portOutBytes(platform::Vga::kDacDataPort, components);
}

// The one rule of where a decoded pixel goes: the decode cursor x, y taken as one offset x + 320 y
// into the frame buffer, rows one after another, the whole screen once the last row is full (y is
// then 200); pixels past that are dropped. plotneste places one pixel by it; the body's decode
// fills the screen from its first pixel the same way.
class DecodeCursor {
 public:
  // A cursor where the module's x and y stand.
  DecodeCursor()
      : frame_(platform::memoryBytes(platform::FarPtr{platform::kVideoSegment, 0},
                                     static_cast<std::uint32_t>(kScreenWidth) * kScreenHeight)),
        at_(std::min<std::size_t>(x + static_cast<std::size_t>(kScreenWidth) * y, frame_.size())) {}
  void put(std::uint8_t pixel) {
    if (at_ < frame_.size()) frame_[at_++] = pixel;
  }
  // Moves the module's x and y to where this cursor stands.
  void store() const {
    x = static_cast<std::uint16_t>(at_ % kScreenWidth);
    y = static_cast<std::uint16_t>(at_ / kScreenWidth);
  }

 private:
  std::span<std::uint8_t> frame_;
  std::size_t at_ = 0;
};

// The body from the top left corner, as ByteRun1 decodes it (decoded_picture.h): the pixels of
// the file painted last are reused when the same file is painted again. The decode cursor is left
// where the pixels ended.
void decodeBody(const LoadedFile& file, std::uint16_t body) {
  if (!decodedPicture) decodedPicture = std::make_unique<DecodedPicture>();
  const std::uint32_t end = body + file.chunkLength(body - kChunkHeaderBytes);
  const std::span<const std::uint8_t> pixels = decodedPicture->pixels(file.bytes(), body, end);
  const auto frame =
      platform::memoryBytes(platform::FarPtr{platform::kVideoSegment, 0}, static_cast<std::uint32_t>(pixels.size()));
  std::copy(pixels.begin(), pixels.end(), frame.begin());
  x = static_cast<std::uint16_t>(pixels.size() % kScreenWidth);
  y = static_cast<std::uint16_t>(pixels.size() / kScreenWidth);
}

// Palette and body from the picture in the buffer. A colour map shorter than 256 colours refuses
// the picture before the palette is touched.
bool paintPicture(std::int16_t show) {
  const LoadedFile file;
  const std::uint16_t colourMap = findChunk(file, "CMAP");
  if (colourMap == kNoChunk || !file.has(colourMap, kColourMapBytes)) {
    releaseBuffer();
    return false;
  }
  setPalette(file, colourMap);
  const std::uint16_t body = findChunk(file, "BODY");
  if (body == kNoChunk) {
    releaseBuffer();
    return false;
  }
  decodeBody(file, body);
  // The decode left its cursor in x and y: the picture covers the frame up to there, text included.
  platform::screenText().painted(x + std::uint32_t{kScreenWidth} * y);
  if (show != kShowAndKeep && show != kShowKept) releaseBuffer();
  return true;
}

}  // namespace

bool loadlbm(std::string_view s, std::int16_t show) {
  if (show == kShowKept) return pictureHeld && paintPicture(show);

  // Only one picture is held: a new load lets go of the kept one first, so it can never leak.
  releaseBuffer();
  if (platform::maxAvail() < kPictureBufferBytes) return false;

  platform::DosFile file;
  if (platform::openFile(file, s) != 0) Error("Blast, file not found!");
  platform::checkIo(platform::fileSize(file, fs));
  if (fs < 0 || fs > kLargestFile) {
    platform::checkIo(platform::closeFile(file));
    return false;
  }
  p = platform::getMem(kPictureBufferBytes);
  pictureHeld = true;
  platform::checkIo(platform::readExact(file, p, static_cast<std::uint16_t>(fs)));
  platform::checkIo(platform::closeFile(file));

  const LoadedFile loaded;
  if (fs < kSmallestFile || !isPbmForm(loaded) || !hasScreenBitmapHeader(loaded)) {
    releaseBuffer();
    return false;
  }
  return paintPicture(show);
}

void lbmfreemem() { releaseBuffer(); }

std::uint8_t m(std::uint16_t w) {
  // Only the file's own bytes: the rest of the buffer holds whatever the heap held before.
  if (!pictureHeld || w >= fs) return 0;
  return platform::readByte(p, w);
}

std::uint16_t findhunk(std::string_view s) { return findChunk(LoadedFile(), s); }

void plotneste(std::uint8_t c) {
  DecodeCursor cursor;
  cursor.put(c);
  cursor.store();
}

}  // namespace lbm
