#include "catalogue/catalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>
#include <map>

#include "catalogue/address.h"
#include "catalogue/forward_walk.h"
#include "formats/code_page_437.h"
#include "formats/file_reasons.h"
#include "formats/index_selection.h"
#include "formats/line_table.h"
#include "formats/menu_rows.h"
#include "formats/thousands.h"
#include "platform/dos_files.h"

namespace catalogue {

namespace {

constexpr std::uint16_t kIndexNameBytes = 75;  // an index row shows this much of the entry line

// The text of line k from its byte `skip` on, at most `limit` bytes, as the program's reader takes it.
std::string lineText(std::span<const std::uint8_t> bytes, const vxlorva::LineTable& ltab, std::uint16_t k,
                     std::size_t skip, std::size_t limit) {
  const std::size_t start = ltab[k] + skip;
  if (start >= bytes.size()) return {};
  const std::size_t length = std::min(limit, vxlorva::textLength(bytes, start));
  return std::string(reinterpret_cast<const char*>(bytes.data()) + start, length);
}

EntryKind kindOf(std::uint8_t marker) {
  if (marker == vxlorva::kHiddenMarker) return EntryKind::hidden;
  if (marker == vxlorva::kHeadingMarker) return EntryKind::heading;
  return EntryKind::normal;
}

// The selection after one key in the index, by the index's own rules.
std::uint16_t selectionAfter(PathKey key, std::uint16_t choose, const Volume& volume) {
  const auto isHeading = [&](std::uint16_t entry) { return volume.entries[entry].kind == EntryKind::heading; };
  const auto up = [&](std::uint16_t from, int steps) {
    for (int step = 0; step < steps; ++step) from = vxlorva::selectionAbove(from, isHeading);
    return from;
  };
  const auto down = [&](std::uint16_t from, int steps) {
    for (int step = 0; step < steps; ++step) from = vxlorva::selectionBelow(from, volume.subjects, isHeading);
    return from;
  };
  switch (key) {
    case PathKey::up:
      return up(choose, 1);
    case PathKey::down:
      return down(choose, 1);
    case PathKey::pageUp:
      return vxlorva::pageUpJumpsToFirst(choose) ? vxlorva::firstSelection() : up(choose, vxlorva::kIndexPageSteps);
    case PathKey::pageDown:
      return vxlorva::pageDownJumpsToLast(choose, volume.subjects) ? vxlorva::lastSelection(volume.subjects)
                                                                   : down(choose, vxlorva::kIndexPageSteps);
    case PathKey::home:
      return vxlorva::firstSelection();
    case PathKey::end:
      return vxlorva::lastSelection(volume.subjects);
    default:
      return choose;
  }
}

// Every selection the index's keys reach from `from`, each by the way a reader walks there
// (forward_walk.h).
std::vector<Reached> indexWalkFrom(const Volume& volume, std::uint16_t from) {
  return walkFrom(
      from, static_cast<WalkPlace>(volume.entries.size()),
      {PathKey::down, PathKey::pageDown, PathKey::up, PathKey::pageUp, PathKey::home, PathKey::end},
      [](const void* screen, WalkPlace at, PathKey key) -> std::optional<WalkPlace> {
        const std::uint16_t to =
            selectionAfter(key, static_cast<std::uint16_t>(at), *static_cast<const Volume*>(screen));
        if (to == at) return std::nullopt;
        return to;
      },
      &volume);
}

// Every selection the index's keys can reach from the one it opens with.
void markReach(Volume& volume) {
  const auto isHeading = [&](std::uint16_t entry) { return volume.entries[entry].kind == EntryKind::heading; };
  volume.openingSelection = vxlorva::selectionBelow(vxlorva::kIndexOpeningFrom, volume.subjects, isHeading);
  const std::vector<Reached> reached = indexWalkFrom(volume, volume.openingSelection);
  for (std::size_t selection = 0; selection < reached.size(); ++selection) {
    if (!reached[selection].reached) continue;
    Entry& entry = volume.entries[selection];
    entry.selectable = true;
    if (const auto& step = reached[selection].step) {
      entry.reachedFrom = static_cast<std::int32_t>(step->from);
      entry.reachedBy = step->key;
    }
  }
  for (Entry& entry : volume.entries) entry.openable = entry.selectable && entry.kind != EntryKind::heading;
}

char hexDigit(unsigned value) { return "0123456789ABCDEF"[value & 0xF]; }

struct VolumeFile {
  std::vector<std::uint8_t> bytes;  // at most one byte past the largest volume
  std::uint64_t size = 0;           // what the file holds
  std::string why;                  // why it cannot be read; empty when it was
};

// A volume's file, read as outside bytes: only a regular file (a FIFO or a device is neither
// waited on nor read), and no further than one byte past the largest volume, so that a sparse
// file of gigabytes costs nothing.
VolumeFile readVolumeFile(const std::filesystem::path& path) {
  VolumeFile file;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (descriptor < 0) {
    file.why = formats::errorWords(errno);
    return file;
  }
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) {
    file.why = formats::errorWords(errno);
  } else if (!S_ISREG(info.st_mode)) {
    file.why = formats::notRegular(info.st_mode);
  } else {
    file.size = static_cast<std::uint64_t>(info.st_size);
    file.bytes.resize(std::min<std::uint64_t>(file.size, vxlorva::kMaxVolumeBytes + 1));
    std::size_t got = 0;
    while (got < file.bytes.size()) {
      const ssize_t n = ::read(descriptor, file.bytes.data() + got, file.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        file.why = formats::errorWords(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    file.bytes.resize(got);
  }
  ::close(descriptor);
  return file;
}

}  // namespace

std::string_view keyName(PathKey key) {
  switch (key) {
    case PathKey::up:
      return "Up";
    case PathKey::down:
      return "Down";
    case PathKey::pageUp:
      return "PgUp";
    case PathKey::pageDown:
      return "PgDn";
    case PathKey::home:
      return "Home";
    case PathKey::end:
      return "End";
    case PathKey::enter:
      return "Enter";
    case PathKey::esc:
      return "Esc";
  }
  return "";
}

std::string utf8Of(std::string_view cp437) {
  // Every name and line of every volume comes through here: each code's UTF-8 (at most three
  // bytes, its length last) is made once.
  struct Encoded {
    std::array<char, 3> bytes{};
    std::uint8_t length = 0;
  };
  static const std::array<Encoded, 256> kUtf8 = [] {
    std::array<Encoded, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
      const std::string utf8 = host::cp437ToUtf8(static_cast<std::uint8_t>(code));
      std::copy_n(utf8.begin(), std::min<std::size_t>(utf8.size(), 3), table[code].bytes.begin());
      table[code].length = static_cast<std::uint8_t>(std::min<std::size_t>(utf8.size(), 3));
    }
    return table;
  }();
  std::string text;
  text.reserve(cp437.size() + cp437.size() / 2);
  for (const char byte : cp437) {
    const Encoded& encoded = kUtf8[static_cast<std::uint8_t>(byte)];
    text.append(encoded.bytes.data(), encoded.length);
  }
  return text;
}

std::optional<std::vector<PathKey>> indexKeysTowards(const Volume& volume, std::uint16_t from, std::uint16_t to) {
  if (from >= volume.entries.size() || to >= volume.entries.size()) return std::nullopt;
  struct Towards {
    const Volume* volume;
    std::uint16_t low;
    std::uint16_t high;
  };
  const Towards towards{&volume, std::min(from, to), std::max(from, to)};
  const bool down = to > from;
  const std::vector<Reached> reached = walkFrom(
      from, static_cast<WalkPlace>(volume.entries.size()),
      {down ? PathKey::down : PathKey::up, down ? PathKey::pageDown : PathKey::pageUp},
      [](const void* screen, WalkPlace at, PathKey key) -> std::optional<WalkPlace> {
        const Towards& walk = *static_cast<const Towards*>(screen);
        const std::uint16_t next = selectionAfter(key, static_cast<std::uint16_t>(at), *walk.volume);
        if (next == at || next < walk.low || next > walk.high) return std::nullopt;
        return next;
      },
      &towards);
  if (!reached[to].reached) return std::nullopt;
  return wayTo(reached, to);
}

std::string volumeNameOf(std::string_view dosPath) {
  const std::size_t slash = dosPath.find_last_of('\\');
  std::string_view file = slash == std::string_view::npos ? dosPath : dosPath.substr(slash + 1);
  file = file.substr(0, file.find('.'));
  std::string name;
  std::transform(file.begin(), file.end(), std::back_inserter(name),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return name;
}

namespace {

// An entry's address from its name already in UTF-8 (entryAddress).
std::string addressOfUtf8(std::string_view volume, std::string_view utf8Name, std::uint16_t occurrence) {
  // The bytes an address holds as they are; every other byte is percent-encoded (a '~' and an '@'
  // too, which only ever start the occurrence and the line).
  static const std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (unsigned byte = 0; byte < plain.size(); ++byte) {
      plain[byte] = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                    std::string_view("-._!$&'()*+,;=:/").find(static_cast<char>(byte)) != std::string_view::npos;
    }
    return plain;
  }();
  std::string address(volume);
  address.reserve(volume.size() + 1 + 3 * utf8Name.size());
  address += '/';
  for (const char c : utf8Name) {
    const auto byte = static_cast<unsigned char>(c);
    if (kPlain[byte]) {
      address += c;
    } else {
      address += '%';
      address += hexDigit(byte >> 4);
      address += hexDigit(byte);
    }
  }
  if (occurrence > 1) address += "~" + std::to_string(occurrence);
  return address;
}

}  // namespace

// An entry's address: the volume, a slash and the name in UTF-8 with every byte but letters,
// digits and a few marks percent-encoded (a '~' too, which only ever starts the occurrence, and a
// '@', which only ever starts the line).
std::string entryAddress(std::string_view volume, std::string_view cp437Name, std::uint16_t occurrence) {
  return addressOfUtf8(volume, utf8Of(cp437Name), occurrence);
}

std::string lineAddress(const Entry& entry, std::uint16_t line) {
  return line == 0 ? entry.address : entry.address + "@" + std::to_string(line);
}

Volume readVolume(std::span<const std::uint8_t> bytes, std::string_view name, std::string_view dosPath,
                  std::uint16_t menuRow, std::string_view title) {
  Volume volume{std::string(name), std::string(dosPath), menuRow, std::string(title)};
  if (bytes.size() > vxlorva::kMaxVolumeBytes) {
    volume.error = "Lorva file too large!";
    volume.why = "more than the " + formats::withThousands(vxlorva::kMaxVolumeBytes) + " bytes a volume may hold";
    return volume;
  }
  if (const std::size_t lineFeeds = vxlorva::countLineFeeds(bytes); lineFeeds > vxlorva::kMaxLineFeeds) {
    volume.error = "Lorva file too large!";
    volume.why = formats::withThousands(lineFeeds) + " lines, more than the " +
                 formats::withThousands(vxlorva::kMaxLineFeeds) + " a volume may hold";
    return volume;
  }
  vxlorva::LineTable ltab{};
  const std::uint16_t maxln = vxlorva::buildLineTable(bytes, ltab);
  const std::uint16_t count = vxlorva::countEntryLines(bytes, ltab, maxln);
  if (count < vxlorva::kMinEntryLines) {
    volume.error = "Lorva file has too few entries!";
    volume.why = bytes.empty() ? std::string("empty")
                               : std::to_string(count) + (count == 1 ? " entry line" : " entry lines") +
                                     ", fewer than the " + std::to_string(vxlorva::kMinEntryLines) + " a volume needs";
    return volume;
  }
  volume.subjects = static_cast<std::uint16_t>(count - 1);
  std::map<std::string, std::uint16_t> seen;
  for (std::uint16_t k = 0; k < maxln; ++k) {
    if (ltab[k] >= bytes.size() || !vxlorva::isEntryMarker(bytes[ltab[k]])) continue;
    Entry entry;
    entry.number = static_cast<std::uint16_t>(volume.entries.size());
    entry.line = k;
    entry.kind = kindOf(bytes[ltab[k]]);
    entry.name = lineText(bytes, ltab, k, 1, kIndexNameBytes);
    entry.wholeName = lineText(bytes, ltab, k, 1, vxlorva::kMaxVolumeBytes);
    // Counted by the name as its address holds it: two names that differ only in bytes shown alike
    // (a NUL and a blank) are two occurrences of one address, not two entries with the same one.
    std::string utf8Name = utf8Of(entry.wholeName);
    entry.occurrence = ++seen[utf8Name];
    entry.address = addressOfUtf8(volume.name, utf8Name, entry.occurrence);
    entry.closing = entry.number == volume.subjects;
    for (auto body = static_cast<std::uint16_t>(k + 1);
         body < maxln && !(ltab[body] < bytes.size() && vxlorva::isEntryMarker(bytes[ltab[body]])); ++body) {
      entry.lines.push_back(lineText(bytes, ltab, body, 0, vxlorva::kMaxVolumeBytes));
    }
    volume.entries.push_back(std::move(entry));
  }
  markReach(volume);
  return volume;
}

Catalogue Catalogue::read(const std::filesystem::path& dataFolder) {
  const platform::DosFiles files(dataFolder);
  std::vector<Volume> volumes;
  for (std::uint16_t row = 1; row <= formats::kVolumeRows; ++row) {
    const std::string_view dosPath = formats::volumeFiles[row];
    const std::string name = volumeNameOf(dosPath);
    const std::string_view title = formats::options[row];
    const auto path = files.resolve(dosPath);
    const VolumeFile file = path ? readVolumeFile(*path) : VolumeFile{{}, 0, "no such file"};
    if (!file.why.empty()) {
      Volume missing{name, std::string(dosPath), row, std::string(title)};
      missing.error = "Bloody, lorva file not found!";
      missing.why = file.why;
      volumes.push_back(std::move(missing));
      continue;
    }
    Volume volume = readVolume(file.bytes, name, dosPath, row, title);
    // Read only one byte past the limit: the reason says the whole size.
    if (file.size > vxlorva::kMaxVolumeBytes) {
      volume.why = formats::withThousands(file.size) + " bytes, more than the " +
                   formats::withThousands(vxlorva::kMaxVolumeBytes) + " a volume may hold";
    }
    volumes.push_back(std::move(volume));
  }
  return Catalogue(std::move(volumes));
}

const Volume* Catalogue::volume(std::string_view name) const {
  const auto found = std::find_if(volumes_.begin(), volumes_.end(), [&](const Volume& v) { return v.name == name; });
  return found == volumes_.end() ? nullptr : &*found;
}

const Volume* Catalogue::volumeAtRow(std::uint16_t menuRow) const {
  const auto found =
      std::find_if(volumes_.begin(), volumes_.end(), [&](const Volume& v) { return v.menuRow == menuRow; });
  return found == volumes_.end() ? nullptr : &*found;
}

}  // namespace catalogue
