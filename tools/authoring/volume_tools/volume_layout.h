// A volume's bytes divided into lines as the reader divides them, and the checks that decide
// whether a file is a volume the reader can hold and the tools can rewrite at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "authoring/volume_tools/problem.h"

namespace volume_tools {

enum class LineEnding {
  crLf,      // text, CR, LF
  lfOnly,    // text, LF: no CR before the line feed
  crInside,  // text, CR, more bytes, LF: the bytes after the first CR are never shown
};

struct VolumeLine {
  std::size_t start;       // offset of the line's first byte
  std::size_t textLength;  // bytes up to the first CR or LF
  std::size_t length;      // bytes up to and including the line feed
  LineEnding ending;
};

struct VolumeLayout {
  std::vector<VolumeLine> lines;  // one a line feed, in file order (maxln of them)
  std::size_t trailingBytes;      // bytes after the last line feed, which are no line
  std::size_t entryLines;         // lines that begin with an entry marker
};

// The file size and line feed limits, each broken limit as a problem on the line where the
// file crosses it. Empty when the reader's buffer and line table can hold the file.
std::vector<Problem> limitProblems(std::span<const std::uint8_t> bytes);
// The same for a file of `fileSize` bytes of which `bytes` are the first (a tool reads no more than
// one byte past the limit).
std::vector<Problem> limitProblems(std::span<const std::uint8_t> bytes, std::size_t fileSize);

// Precondition: limitProblems(bytes) is empty.
VolumeLayout layOutVolume(std::span<const std::uint8_t> bytes);

// Lines that do not end in CR LF, and bytes after the last line feed.
std::vector<Problem> lineEndProblems(const VolumeLayout& layout);

std::span<const std::uint8_t> lineText(std::span<const std::uint8_t> bytes, const VolumeLine& line);

bool isEntryLine(std::span<const std::uint8_t> bytes, const VolumeLine& line);

}  // namespace volume_tools
