#include "lbm/picture_loader.h"

#include <array>

#include "lbm/lbm.h"
#include "lbm/screen.h"
#include "platform/services.h"

namespace lbm {

platform::FarPtr p{};
bool pictureHeld = false;
std::int32_t fs = 0;
std::uint16_t x = 0;
std::uint16_t y = 0;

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
constexpr std::uint16_t kDacWriteIndexPort = 0x3C8;
constexpr std::uint16_t kDacDataPort = 0x3C9;
constexpr std::int16_t kKeep = 2;
constexpr std::int16_t kPaintKept = 3;

// Every read of the file goes through here first: only the bytes that were loaded may be read.
// Offsets are 32-bit so that a chunk's claimed length cannot wrap back into the file.
bool inFile(std::uint32_t offset, std::uint32_t count) {
  return pictureHeld && static_cast<std::uint64_t>(offset) + count <= static_cast<std::uint64_t>(fs);
}

std::uint8_t fileByte(std::uint32_t offset) { return m(static_cast<std::uint16_t>(offset)); }

// Only the low 16 bits of a chunk's length count.
std::uint32_t chunkLength(std::uint32_t header) {
  return static_cast<std::uint32_t>(fileByte(header + 6) << 8 | fileByte(header + 7));
}

void releaseBuffer() {
  if (!pictureHeld) return;
  platform::freeMem(p, kPictureBufferBytes);
  p = platform::kNil;
  pictureHeld = false;
}

bool isPbmForm() {
  constexpr std::array<std::uint8_t, 4> kPbm{'P', 'B', 'M', ' '};
  for (std::size_t i = 0; i < kPbm.size(); ++i) {
    if (fileByte(kFormTypeAt + i) != kPbm[i]) return false;
  }
  return true;
}

bool hasScreenBitmapHeader() {
  const std::uint16_t at = findhunk("BMHD");
  if (at == kNoChunk || !inFile(at, kBitmapHeaderBytesExamined)) return false;
  return fileByte(at) == 1 && fileByte(at + 1) == 64       // width 320
         && fileByte(at + 2) == 0 && fileByte(at + 3) == 200  // height 200
         && fileByte(at + 8) == 8                              // planes
         && fileByte(at + 10) == 1;                            // ByteRun1
}

// One index write, then red, green and blue of every colour; the DAC takes 6 bits a component.
void setPalette(std::uint16_t colourMap) {
  platform::portOut(kDacWriteIndexPort, 0);
  for (std::uint32_t i = 0; i < kColourMapBytes; ++i) {
    platform::portOut(kDacDataPort, static_cast<std::uint8_t>(fileByte(colourMap + i) >> 2));
  }
}

// ByteRun1 as one stream of pixels across rows. Control byte 128 is a run of 129, not a no-op. The
// end test comes after each whole run, so at least one run is decoded. The file's end is a hard
// stop: a run that reaches past the last byte loaded decodes what is there and ends the picture.
void decodeBody(std::uint16_t body) {
  const std::uint32_t end = body + chunkLength(body - kChunkHeaderBytes);
  std::uint32_t at = body;
  x = 0;
  y = 0;
  do {
    if (!inFile(at, 1)) return;
    const std::uint8_t n = fileByte(at);
    if (n < 128) {
      for (std::uint32_t i = 1; i <= n + 1U; ++i) {
        if (!inFile(at + i, 1)) return;
        plotneste(fileByte(at + i));
      }
      at += n + 2U;
    } else {
      if (!inFile(at + 1, 1)) return;
      const std::uint8_t c = fileByte(at + 1);
      for (int i = 0; i < 257 - n; ++i) plotneste(c);
      at += 2;
    }
  } while (y < kScreenHeight && at < end);
}

// Palette and body from the picture in the buffer. A colour map shorter than 256 colours refuses
// the picture before the palette is touched.
bool paintPicture(std::int16_t show) {
  const std::uint16_t colourMap = findhunk("CMAP");
  if (colourMap == kNoChunk || !inFile(colourMap, kColourMapBytes)) {
    releaseBuffer();
    return false;
  }
  setPalette(colourMap);
  const std::uint16_t body = findhunk("BODY");
  if (body == kNoChunk) {
    releaseBuffer();
    return false;
  }
  decodeBody(body);
  if (show != kKeep && show != kPaintKept) releaseBuffer();
  return true;
}

}  // namespace

bool loadlbm(std::string_view s, std::int16_t show) {
  if (show == kPaintKept) return pictureHeld && paintPicture(show);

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

  if (fs < kSmallestFile || !isPbmForm() || !hasScreenBitmapHeader()) {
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

std::uint16_t findhunk(std::string_view s) {
  if (s.size() != 4) return kNoChunk;
  // A chunk header must lie whole inside the file; one cut off by the file's end ends the walk.
  for (std::uint32_t at = kFirstChunkAt; inFile(at, kChunkHeaderBytes);) {
    bool same = true;
    for (std::uint32_t i = 0; i < 4 && same; ++i) same = fileByte(at + i) == static_cast<std::uint8_t>(s[i]);
    if (same) return static_cast<std::uint16_t>(at + kChunkHeaderBytes);
    const std::uint32_t length = chunkLength(at);
    const std::uint32_t next = at + kChunkHeaderBytes + length + (length & 1);
    if (next >= static_cast<std::uint32_t>(fs)) break;
    at = next;
  }
  return kNoChunk;
}

void plotneste(std::uint8_t c) {
  if (y >= kScreenHeight) return;
  Plot(x, static_cast<std::uint8_t>(y), c);
  if (++x == kScreenWidth) {
    x = 0;
    ++y;
  }
}

void resetPictureLoader() {
  p = platform::kNil;
  pictureHeld = false;
  fs = 0;
  x = 0;
  y = 0;
}

}  // namespace lbm
