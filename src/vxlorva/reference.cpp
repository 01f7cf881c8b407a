#include "vxlorva/reference.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "platform/services.h"
#include "vxlorva/shell.h"

namespace vxlorva {

namespace {

// Refuses a volume the line table or the entry numbering cannot hold: the block is given back
// and the file closed first, so the heap is as it was before the open.
[[noreturn]] void refuse(std::string_view message, bool blockTaken) {
  if (blockTaken) releaseReference();
  platform::closeFile(f);
  Error(message);
}

// The reference buffer's bytes, taken once by each reader; empty when no buffer is held.
std::span<const std::uint8_t> referenceBytes() {
  if (!helpHeld || storelse <= 0) return {};
  return platform::memoryBytes(help, static_cast<std::uint32_t>(storelse));
}

// isEntryLine with the reference's bytes taken once for a whole walk.
bool startsEntry(std::span<const std::uint8_t> bytes, int line) {
  if (line < 0 || line >= maxln) return false;
  const std::size_t offset = ltab[std::min<std::size_t>(static_cast<std::uint16_t>(line), kMaxLineFeeds)];
  return isEntryMarker(offset < bytes.size() ? bytes[offset] : 0);
}

}  // namespace

void Init(std::string_view filen) {
  if (platform::openFile(f, filen) != 0) Error("Bloody, lorva file not found!");
  platform::checkIo(platform::fileSize(f, storelse));
  if (storelse < 0 || static_cast<std::uint32_t>(storelse) > kMaxVolumeBytes) {
    refuse("Lorva file too large!", false);
  }
  if (platform::maxAvail() < storelse) {
    platform::closeFile(f);
    Error("Not enough memory!");
  }
  if (storelse == 0) refuse("Lorva file has too few entries!", false);
  const auto size = static_cast<std::uint16_t>(storelse);
  help = platform::getMem(size);
  helpHeld = true;
  // Only the bytes that were really read make lines: the rest of the block is cleared, so a
  // short read never shows memory that was not part of the file.
  std::uint16_t countRead = 0;
  platform::readFile(f, help, size, countRead);
  const auto block = platform::memoryBytes(help, size);
  std::fill(block.begin() + countRead, block.end(), 0);
  const auto bytes = block.first(countRead);
  if (countLineFeeds(bytes) > kMaxLineFeeds) refuse("Lorva file too large!", true);
  maxln = buildLineTable(bytes, ltab);
  platform::closeFile(f);
  const std::uint16_t entries = buildEntryTable(bytes, ltab, maxln, etab);
  entryCount = entries;
  if (entries < kMinEntryLines) {
    releaseReference();
    Error("Lorva file has too few entries!");
  }
  subjects = static_cast<std::uint16_t>(entries - 1);
}

void releaseReference() {
  if (!helpHeld) return;
  platform::freeMem(help, static_cast<std::uint16_t>(storelse));
  helpHeld = false;
}

std::uint8_t referenceByte(std::uint32_t offset) {
  const auto bytes = referenceBytes();
  return offset < bytes.size() ? bytes[offset] : 0;
}

std::uint8_t lineMarker(std::uint16_t k) { return referenceByte(ltab[std::min<std::size_t>(k, kMaxLineFeeds)]); }

bool isEntryLine(int line) {
  return line >= 0 && line < maxln && isEntryMarker(lineMarker(static_cast<std::uint16_t>(line)));
}

std::int16_t entryLineAbove(std::int16_t line) {
  std::int16_t at = line;
  if (at <= 0) return at;
  const auto bytes = referenceBytes();
  while (at > 0) {
    --at;
    if (startsEntry(bytes, at)) break;
  }
  return at;
}

std::int16_t entryLineBelow(std::int16_t line) {
  std::int16_t at = line;
  if (at >= maxln - 1) return at;
  const auto bytes = referenceBytes();
  while (at < maxln - 1) {
    ++at;
    if (startsEntry(bytes, at)) break;
  }
  return at;
}

namespace {

// Where the text of line k from its byte `skip` on may lie: its start and at most how many bytes,
// before the search for its end; nothing for a k that is no line or a start past the buffer.
struct TextSpan {
  std::size_t start = 0;
  std::size_t most = 0;
};

std::optional<TextSpan> textSpan(std::uint16_t k, std::uint16_t skip, std::uint16_t limit) {
  // The bytes after the last line feed belong to no line.
  if (k >= maxln) return std::nullopt;
  const std::size_t start = static_cast<std::size_t>(ltab[std::min<std::size_t>(k, kMaxLineFeeds)]) + skip;
  const std::size_t size = storelse > 0 ? static_cast<std::size_t>(storelse) : 0;
  if (start >= size) return std::nullopt;
  return TextSpan{start, std::min<std::size_t>(limit, size - start)};
}

std::string_view textIn(std::span<const std::uint8_t> bytes, TextSpan span) {
  const auto line = bytes.subspan(span.start, span.most);
  const auto end = std::find_if(line.begin(), line.end(),
                                [](std::uint8_t byte) { return byte == kCarriageReturn || byte == kLineFeed; });
  return {reinterpret_cast<const char*>(line.data()), static_cast<std::size_t>(end - line.begin())};
}

}  // namespace

std::string lineText(std::uint16_t k, std::uint16_t skip, std::uint16_t limit) {
  return std::string(lineView(k, skip, limit));
}

std::string_view lineView(std::uint16_t k, std::uint16_t skip, std::uint16_t limit) {
  // A buffer given back reads as zeros here too.
  static constexpr std::array<char, kMaxVolumeBytes> kZeros{};
  const auto span = textSpan(k, skip, limit);
  if (!span) return {};
  const auto bytes = referenceBytes();
  if (bytes.empty()) return {kZeros.data(), span->most};
  return textIn(bytes, *span);
}

}  // namespace vxlorva
