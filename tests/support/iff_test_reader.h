// A strict reader of our own picture files for the tests: it walks the chunks with their full
// 32-bit lengths, refuses anything that reaches past the end of the file, and decodes the body
// row by row, so that a run crossing a row end or a control byte 128 shows up as a fault.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace iff_test {

struct Chunk {
  std::string id;
  std::size_t dataOffset = 0;
  std::uint32_t length = 0;
};

struct Walk {
  std::string group;  // "FORM"
  std::uint32_t formLength = 0;
  std::string formType;  // "PBM "
  std::vector<Chunk> chunks;
  std::string fault;  // empty when the walk reached the end of the file exactly
};

inline std::uint32_t u16(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t{b[at]} << 8) | b[at + 1];
}
inline std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
  return (u16(b, at) << 16) | u16(b, at + 2);
}

inline Walk walk(std::span<const std::uint8_t> file) {
  Walk result;
  if (file.size() < 12) {
    result.fault = "shorter than a FORM header";
    return result;
  }
  result.group.assign(file.begin(), file.begin() + 4);
  result.formLength = u32(file, 4);
  result.formType.assign(file.begin() + 8, file.begin() + 12);
  std::size_t at = 12;
  while (at < file.size()) {
    if (file.size() - at < 8) {
      result.fault = "chunk header cut off at " + std::to_string(at);
      return result;
    }
    Chunk chunk{
        std::string(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at) + 4),
        at + 8, u32(file, at + 4)};
    const std::size_t padded = std::size_t{chunk.length} + chunk.length % 2;
    if (file.size() - chunk.dataOffset < padded) {
      result.fault = "chunk " + chunk.id + " reaches past the end of the file";
      return result;
    }
    result.chunks.push_back(chunk);
    at = chunk.dataOffset + padded;
  }
  return result;
}

inline std::optional<Chunk> find(const Walk& w, const std::string& id) {
  for (const Chunk& chunk : w.chunks)
    if (chunk.id == id) return chunk;
  return std::nullopt;
}

struct Decoded {
  std::vector<std::uint8_t> pixels;
  std::string fault;  // empty when every row decoded to exactly its width and the body ended there
};

struct Size {
  std::size_t width = 0;
  std::size_t rows = 0;
};

// Decodes `size.rows` rows of `size.width` pixels each.
inline Decoded decodeRows(std::span<const std::uint8_t> body, Size size) {
  const std::size_t width = size.width;
  const std::size_t rows = size.rows;
  Decoded result;
  std::size_t at = 0;
  for (std::size_t y = 0; y < rows; ++y) {
    std::vector<std::uint8_t> row;
    while (row.size() < width) {
      if (at >= body.size()) {
        result.fault = "body ends in row " + std::to_string(y);
        return result;
      }
      const std::uint8_t control = body[at++];
      if (control < 128) {
        const std::size_t count = control + 1u;
        if (body.size() - at < count) {
          result.fault = "literal group cut off in row " + std::to_string(y);
          return result;
        }
        row.insert(row.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                   body.begin() + static_cast<std::ptrdiff_t>(at + count));
        at += count;
      } else if (control == 128) {
        result.fault = "control byte 128 in row " + std::to_string(y);
        return result;
      } else {
        if (at >= body.size()) {
          result.fault = "repeat run cut off in row " + std::to_string(y);
          return result;
        }
        row.insert(row.end(), 257u - control, body[at++]);
      }
    }
    if (row.size() != width) {
      result.fault = "a run crosses the end of row " + std::to_string(y);
      return result;
    }
    result.pixels.insert(result.pixels.end(), row.begin(), row.end());
  }
  if (at != body.size()) result.fault = std::to_string(body.size() - at) + " bytes left after the last row";
  return result;
}

}  // namespace iff_test
