// Addresses of the volumes and their entries. The first byte picks what the rest is: (even) any
// bytes as an address, parsed; (odd) any bytes as a volume, read into a catalogue the way the
// program reads it, then every entry's address parsed again, found again and walked to as keys,
// and so the addresses of its first and last lines.
// A parsed address is either its parts or one line saying why not; an entry's own address gives
// back its volume, name and occurrence, leads to it (or, for one the index cannot open, to another
// with a note), and its keys are a key script the headless host reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/address.h"
#include "catalogue/catalogue.h"
#include "fuzz_support.h"
#include "host/headless/key_script.h"

namespace {

// findAddress looks an entry up by name among all of them: the first and last few keep a run quick.
constexpr std::size_t kEntriesFound = 40;
// A volume is read, and every entry's address walked, for each input: one of up to 4 KB (over a
// thousand entries, every kind of name) keeps a run quick under the sanitizers. The volume's own
// limits are the volume target's; an address may still be as long as the input.
constexpr std::size_t kLargestFuzzedVolume = 4096;

void parseAny(std::string_view address) {
  const catalogue::ParsedAddress parsed = catalogue::parseAddress(address);
  if (parsed.parts.has_value() == !parsed.error.empty()) fuzzing::broken("an address is both or neither");
  if (!parsed.parts) return;
  if (parsed.parts->volume.empty()) fuzzing::broken("an address without a volume");
  if (parsed.parts->occurrence < 1 || (!parsed.parts->name && parsed.parts->occurrence != 1)) {
    fuzzing::broken("an occurrence out of place");
  }
}

// Addresses that name a line: the first and the last body line of an entry are its own with the
// line, lead there with that line, and walk there by keys a script holds; one past the last
// leads nowhere.
void walkToLines(const catalogue::Catalogue& catalogue, const catalogue::Entry& entry) {
  if (!entry.openable || entry.lines.empty() || entry.lines.size() > 65535) return;
  const auto last = static_cast<std::uint16_t>(entry.lines.size());
  for (const std::uint16_t line : {std::uint16_t{1}, last}) {
    const std::string address = catalogue::lineAddress(entry, line);
    const catalogue::ParsedAddress parsed = catalogue::parseAddress(address);
    if (!parsed.parts || parsed.parts->line != line || parsed.parts->occurrence != entry.occurrence) {
      fuzzing::broken("a line's address does not give back its line");
    }
    const catalogue::Destination destination = catalogue::findAddress(catalogue, address);
    if (destination.entry != &entry || destination.line != line) fuzzing::broken("a line's address leads elsewhere");
    const std::string script = catalogue::keyScript(catalogue::keyPath(destination));
    if (!host::parseKeyScript(script).error.empty()) fuzzing::broken("the keys to a line are no key script");
  }
  if (last < 65535 && catalogue::findAddress(catalogue, catalogue::lineAddress(entry, last + 1)).found()) {
    fuzzing::broken("a line past the last leads somewhere");
  }
}

void walkEveryEntry(std::span<const std::uint8_t> bytes) {
  std::vector<catalogue::Volume> volumes{catalogue::readVolume(bytes, "vol", "DATA\\V.TXT", 1, "A volume")};
  const catalogue::Catalogue catalogue(std::move(volumes));
  const catalogue::Volume& volume = catalogue.volumes()[0];
  if (!volume.readable()) {
    if (!volume.entries.empty()) fuzzing::broken("a volume refused with entries");
    return;
  }
  for (const catalogue::Entry& entry : volume.entries) {
    const catalogue::ParsedAddress parsed = catalogue::parseAddress(entry.address);
    if (!parsed.parts || parsed.parts->volume != "vol" || parsed.parts->name != catalogue::utf8Of(entry.wholeName) ||
        parsed.parts->occurrence != entry.occurrence) {
      fuzzing::broken("an entry's address does not give back its volume, name and occurrence");
    }
    if (entry.number >= kEntriesFound && entry.number + kEntriesFound < volume.entries.size()) continue;
    const catalogue::Destination destination = catalogue::findAddress(catalogue, entry.address);
    if (!destination.found()) fuzzing::broken("an entry's address leads nowhere");
    if (entry.openable && (destination.entry != &entry || !destination.note.empty())) {
      fuzzing::broken("an entry that opens is not where its address leads");
    }
    if (!entry.openable && destination.note.empty()) fuzzing::broken("another entry shown without a note");
    if (destination.entry != nullptr && !destination.entry->openable) fuzzing::broken("led to one that never opens");
    const std::string script = catalogue::keyScript(catalogue::keyPath(destination));
    if (!host::parseKeyScript(script).error.empty()) fuzzing::broken("the keys to an entry are no key script");
    walkToLines(catalogue, entry);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  if ((data[0] & 1) == 0) {
    parseAny(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
  } else {
    walkEveryEntry(rest.first(std::min(rest.size(), kLargestFuzzedVolume)));
  }
  return 0;
}
