// Cross-references: any bytes as a volume (its first 2 KB, so that each run stays quick under the
// sanitizers; the volume's own limits are the volume target's), read into a catalogue as the
// program reads it, and every entry's references found. Each word span lies inside its line and
// they come in order; a reference that opens one thing has an address that leads there, one that
// fits several names two or more candidates and opens nothing, one that names nothing opens
// nothing; and its --links line is one line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/address.h"
#include "catalogue/catalogue.h"
#include "catalogue/links.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kLargestFuzzedVolume = 2048;

std::size_t lineLength(const catalogue::Entry& entry, std::uint16_t line) {
  return line == 0 ? entry.name.size() : entry.lines[line - 1].size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, std::min(size, kLargestFuzzedVolume));
  std::vector<catalogue::Volume> volumes{catalogue::readVolume(bytes, "vol", "DATA\\V.TXT", 1, "A volume")};
  const catalogue::Catalogue catalogue(std::move(volumes));
  const catalogue::Volume& volume = catalogue.volumes()[0];
  if (!volume.readable()) return 0;
  for (const catalogue::Entry& entry : volume.entries) {
    for (const catalogue::Reference& reference : catalogue::findReferences(catalogue, volume, entry)) {
      if (reference.spans.empty()) fuzzing::broken("a reference of no words");
      std::uint32_t after = 0;
      for (const catalogue::TextSpan& span : reference.spans) {
        if (span.line > entry.lines.size()) fuzzing::broken("a span past the entry's lines");
        if (std::size_t{span.offset} + span.length > lineLength(entry, span.line))
          fuzzing::broken("a span past its line");
        const std::uint32_t at = (std::uint32_t{span.line} << 16) | span.offset;
        if (at < after) fuzzing::broken("spans out of order");
        after = at + span.length;
      }
      switch (reference.fit) {
        case catalogue::ReferenceFit::one:
          if (reference.address.empty() || !catalogue::findAddress(catalogue, reference.address).found()) {
            fuzzing::broken("a reference that opens nothing it names");
          }
          break;
        case catalogue::ReferenceFit::several:
          if (reference.candidates.size() < 2 || !reference.address.empty()) {
            fuzzing::broken("a reference that fits several is not told as such");
          }
          break;
        case catalogue::ReferenceFit::none:
          if (!reference.address.empty()) fuzzing::broken("a reference that names nothing opens something");
          break;
      }
      if (catalogue::linkLine(reference).find('\n') != std::string::npos) fuzzing::broken("a --links line of two");
    }
  }
  return 0;
}
