#include "catalogue/catalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <iterator>

#include "catalogue/address.h"
#include "catalogue/forward_walk.h"
#include "catalogue/volume_text.h"
#include "formats/code_page_437.h"
#include "formats/file_reasons.h"
#include "formats/index_selection.h"
#include "formats/line_table.h"
#include "formats/menu_rows.h"
#include "formats/thousands.h"
#include "platform/dos_files.h"

namespace catalogue {

namespace {

// Any marker that is neither hidden nor heading counts as normal, so the caller must first make
// sure the byte is an entry marker.
EntryKind kindOf(std::uint8_t marker) {
  if (marker == vxlorva::kHiddenMarker) return EntryKind::hidden;
  if (marker == vxlorva::kHeadingMarker) return EntryKind::heading;
  return EntryKind::normal;
}

// The selection after one key in the index, by the index's own rules.
template <class IsHeading>
std::uint16_t selectionAfter(PathKey key, std::uint16_t choose, std::uint16_t subjects, IsHeading isHeading) {
  const auto up = [&](std::uint16_t from, int steps) {
    for (int step = 0; step < steps; ++step) from = vxlorva::selectionAbove(from, isHeading);
    return from;
  };
  const auto down = [&](std::uint16_t from, int steps) {
    for (int step = 0; step < steps; ++step) from = vxlorva::selectionBelow(from, subjects, isHeading);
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
      return vxlorva::pageDownJumpsToLast(choose, subjects) ? vxlorva::lastSelection(subjects)
                                                            : down(choose, vxlorva::kIndexPageSteps);
    case PathKey::home:
      return vxlorva::firstSelection();
    case PathKey::end:
      return vxlorva::lastSelection(subjects);
    default:
      return choose;
  }
}

const std::vector<PathKey>& indexKeys() {
  static const std::vector<PathKey> kKeys{PathKey::down,   PathKey::pageDown, PathKey::up,
                                          PathKey::pageUp, PathKey::home,     PathKey::end};
  return kKeys;
}

// Every selection the index's keys reach from `from`, each by the way a reader walks there
// (forward_walk.h).
std::vector<Reached> indexWalkFrom(const Volume& volume, std::uint16_t from) {
  // The walk asks about the entries' kinds thousands of times: one byte each, side by side.
  struct Index {
    std::uint16_t subjects;
    std::vector<char> heading;
  };
  Index index{volume.subjects, std::vector<char>(volume.entries.size())};
  for (std::size_t k = 0; k < volume.entries.size(); ++k) {
    index.heading[k] = static_cast<char>(volume.entries[k].kind == EntryKind::heading);
  }
  return walkFrom(
      from, static_cast<WalkPlace>(volume.entries.size()), indexKeys(),
      [](const void* screen, WalkPlace at, PathKey key) -> std::optional<WalkPlace> {
        const Index& index = *static_cast<const Index*>(screen);
        const std::uint16_t to = selectionAfter(key, static_cast<std::uint16_t>(at), index.subjects,
                                                [&](std::uint16_t entry) { return index.heading[entry] != 0; });
        if (to == at) return std::nullopt;
        return to;
      },
      &index);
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

// Keeps the low four bits only, so a whole byte can be passed for its second digit: 0xC3 gives 'C'
// for value >> 4 and '3' for value.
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

namespace {

// What a code page 437 byte is written as: at most `Width` characters.
template <std::size_t Width>
struct Coded {
  std::array<char, Width> bytes{};
  std::uint8_t length = 0;
};

// `prefix`, then every byte of `text` as `table` codes it: `Width` characters written at every byte
// and the pen moved by its length, on the stack for a short text, so that the string made is one
// allocation of its own length and no byte is tested for room.
template <std::size_t Width>
std::string codedBy(const std::array<Coded<Width>, 256>& table, std::string_view prefix, std::string_view text) {
  constexpr std::size_t kOnTheStack = 1024;
  const std::size_t most = prefix.size() + text.size() * Width;
  std::array<char, kOnTheStack> stack;  // NOLINT: written before it is read
  std::string heap;
  if (most > stack.size()) heap.resize(most);
  char* const begin = heap.empty() ? stack.data() : heap.data();
  char* at = std::copy(prefix.begin(), prefix.end(), begin);
  for (const char byte : text) {
    const Coded<Width>& coded = table[static_cast<std::uint8_t>(byte)];
    std::memcpy(at, coded.bytes.data(), Width);
    at += coded.length;
  }
  const auto length = static_cast<std::size_t>(at - begin);
  if (heap.empty()) return std::string(begin, length);
  heap.resize(length);
  return heap;
}

}  // namespace

std::string utf8Of(std::string_view cp437) {
  // Every name and line of every volume comes through here: each code's UTF-8 (at most three
  // bytes) is made once.
  using Encoded = Coded<3>;
  static const std::array<Encoded, 256> kUtf8 = [] {
    std::array<Encoded, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
      const std::string utf8 = host::cp437ToUtf8(static_cast<std::uint8_t>(code));
      std::copy_n(utf8.begin(), std::min<std::size_t>(utf8.size(), 3), table[code].bytes.begin());
      table[code].length = static_cast<std::uint8_t>(std::min<std::size_t>(utf8.size(), 3));
    }
    return table;
  }();
  return codedBy(kUtf8, {}, cp437);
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
        const Volume& volume = *walk.volume;
        const std::uint16_t next =
            selectionAfter(key, static_cast<std::uint16_t>(at), volume.subjects,
                           [&](std::uint16_t entry) { return volume.entries[entry].kind == EntryKind::heading; });
        if (next == at || next < walk.low || next > walk.high) return std::nullopt;
        return next;
      },
      &towards);
  if (!reached[to].reached) return std::nullopt;
  return wayTo(reached, to);
}

// Cuts at the first dot, and takes the whole text when there is no backslash. Catalogue::volume
// compares exactly, so an address has to spell the volume in lower case.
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

// The bytes an address holds as they are; every other byte is percent-encoded (a '~' and an '@'
// too, which only ever start the occurrence and the line).
bool plainInAddress(unsigned byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
         std::string_view("-._!$&'()*+,;=:/").find(static_cast<char>(byte)) != std::string_view::npos;
}

void appendEscaped(std::string& address, std::string_view utf8) {
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (plainInAddress(byte)) {
      address += c;
    } else {
      address += '%';
      address += hexDigit(byte >> 4);
      address += hexDigit(byte);
    }
  }
}

std::string addressOfUtf8(std::string_view volume, std::string_view utf8Name, std::uint16_t occurrence) {
  std::string address(volume);
  address.reserve(volume.size() + 1 + 3 * utf8Name.size());
  address += '/';
  appendEscaped(address, utf8Name);
  if (occurrence > 1) address += "~" + std::to_string(occurrence);
  return address;
}

// The same from the name in code page 437: each code's escaped UTF-8 (at most three bytes, nine
// characters) is made once.
std::string addressOfCp437(std::string_view volume, std::string_view cp437Name, std::uint16_t occurrence) {
  using Escaped = Coded<9>;
  static const std::array<Escaped, 256> kEscaped = [] {
    std::array<Escaped, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
      std::string escaped;
      appendEscaped(escaped, host::cp437ToUtf8(static_cast<std::uint8_t>(code)));
      table[code].length = static_cast<std::uint8_t>(std::min(escaped.size(), table[code].bytes.size()));
      std::copy_n(escaped.begin(), table[code].length, table[code].bytes.begin());
    }
    return table;
  }();
  std::string prefix;
  prefix.reserve(volume.size() + 1);
  prefix += volume;
  prefix += '/';
  std::string address = codedBy(kEscaped, prefix, cp437Name);
  if (occurrence > 1) address += "~" + std::to_string(occurrence);
  return address;
}

}  // namespace

// An entry's address: the volume, a slash and the name in UTF-8 with every byte but letters,
// digits and a few marks percent-encoded (a '~' too, which only ever starts the occurrence, and a
// '@', which only ever starts the line).
std::string entryAddress(std::string_view volume, std::string_view cp437Name, std::uint16_t occurrence) {
  return addressOfCp437(volume, cp437Name, occurrence);
}

std::string utf8EntryAddress(std::string_view volume, std::string_view utf8Name, std::uint16_t occurrence) {
  return addressOfUtf8(volume, utf8Name, occurrence);
}

std::string lineAddress(const Entry& entry, std::uint16_t line) {
  if (line == 0) return entry.address;
  std::string address;
  const std::string number = std::to_string(line);
  address.reserve(entry.address.size() + 1 + number.size());
  address += entry.address;
  address += '@';
  address += number;
  return address;
}

std::string_view VolumeText::text(std::uint16_t line, std::size_t skip) const {
  const std::size_t start = ltab[line] + skip;
  const std::size_t end = std::min<std::size_t>(line < maxln ? ltab[line + 1] - 1u : bytes.size(), bytes.size());
  if (start >= end) return {};
  const auto* first = reinterpret_cast<const char*>(bytes.data()) + start;
  const void* cr = std::memchr(first, vxlorva::kCarriageReturn, end - start);
  return {first, cr == nullptr ? end - start : static_cast<std::size_t>(static_cast<const char*>(cr) - first)};
}

bool divideVolume(std::span<const std::uint8_t> bytes, Volume& volume, VolumeText& text) {
  if (bytes.size() > vxlorva::kMaxVolumeBytes) {
    volume.error = "Lorva file too large!";
    volume.why = "more than the " + formats::withThousands(vxlorva::kMaxVolumeBytes) + " bytes a volume may hold";
    return false;
  }
  if (const std::size_t lineFeeds = vxlorva::countLineFeeds(bytes); lineFeeds > vxlorva::kMaxLineFeeds) {
    volume.error = "Lorva file too large!";
    volume.why = formats::withThousands(lineFeeds) + " lines, more than the " +
                 formats::withThousands(vxlorva::kMaxLineFeeds) + " a volume may hold";
    return false;
  }
  text.bytes = bytes;
  text.maxln = vxlorva::buildLineTable(bytes, text.ltab);
  const std::uint16_t count = vxlorva::countEntryLines(bytes, text.ltab, text.maxln);
  if (count < vxlorva::kMinEntryLines) {
    volume.error = "Lorva file has too few entries!";
    volume.why = bytes.empty() ? std::string("empty")
                               : std::to_string(count) + (count == 1 ? " entry line" : " entry lines") +
                                     ", fewer than the " + std::to_string(vxlorva::kMinEntryLines) + " a volume needs";
    return false;
  }
  text.subjects = static_cast<std::uint16_t>(count - 1);
  text.entryLines.reserve(count);
  text.kinds.reserve(count);
  // Occurrences are counted by the name as its address holds it: two names that differ only in
  // bytes shown alike (a NUL and a blank, the one pair code page 437's UTF-8 shares) are two
  // occurrences of one address, not two entries with the same one. The names in order (a stable
  // sort keeps the entries' order among equal ones), each run of one name counted from 1.
  std::vector<std::pair<std::string_view, std::uint16_t>> names;  // (name as counted, entry number)
  names.reserve(count);
  std::deque<std::string> blanked;  // the names holding a NUL, with blanks in its place
  for (std::uint16_t k = 0; k < text.maxln; ++k) {
    if (text.ltab[k] >= bytes.size() || !vxlorva::isEntryMarker(bytes[text.ltab[k]])) continue;
    std::string_view counted = text.text(k, 1);
    if (counted.find('\0') != std::string_view::npos) {
      std::string& copy = blanked.emplace_back(counted);
      std::replace(copy.begin(), copy.end(), '\0', ' ');
      counted = copy;
    }
    names.emplace_back(counted, static_cast<std::uint16_t>(text.entryLines.size()));
    text.entryLines.push_back(k);
    text.kinds.push_back(kindOf(bytes[text.ltab[k]]));
  }
  std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  text.occurrences.assign(names.size(), 1);
  for (std::size_t k = 1; k < names.size(); ++k) {
    if (names[k].first == names[k - 1].first) {
      text.occurrences[names[k].second] = static_cast<std::uint16_t>(text.occurrences[names[k - 1].second] + 1);
    }
  }
  return true;
}

Entry entryOf(const VolumeText& text, std::string_view volumeName, std::uint16_t number) {
  Entry entry;
  entry.number = number;
  entry.line = text.entryLines[number];
  entry.kind = text.kinds[number];
  const std::string_view wholeName = text.wholeName(number);
  entry.name = wholeName.substr(0, kIndexNameBytes);
  entry.wholeName = wholeName;
  entry.occurrence = text.occurrences[number];
  entry.address = addressOfCp437(volumeName, wholeName, entry.occurrence);
  entry.closing = number == text.subjects;
  const std::uint16_t end = text.bodyEnd(number);
  entry.lines.reserve(end - text.firstBodyLine(number));
  for (std::uint16_t body = text.firstBodyLine(number); body < end; ++body) entry.lines.emplace_back(text.text(body));
  return entry;
}

std::vector<char> selectableEntries(const VolumeText& text) {
  const auto isHeading = [&](std::uint16_t entry) { return text.kinds[entry] == EntryKind::heading; };
  std::vector<char> reached(text.entries(), 0);
  const std::uint16_t opening = vxlorva::selectionBelow(vxlorva::kIndexOpeningFrom, text.subjects, isHeading);
  if (opening >= reached.size()) return reached;
  // Every selection the keys lead to from one reached: the places markReach's walk reaches.
  std::vector<std::uint16_t> waiting{opening};
  reached[opening] = 1;
  while (!waiting.empty()) {
    const std::uint16_t from = waiting.back();
    waiting.pop_back();
    for (const PathKey key : indexKeys()) {
      const std::uint16_t to = selectionAfter(key, from, text.subjects, isHeading);
      if (to == from || to >= reached.size() || reached[to] != 0) continue;
      reached[to] = 1;
      waiting.push_back(to);
    }
  }
  return reached;
}

Entry VolumeBytes::entry(std::uint16_t number) const {
  Entry made = entryOf(text, volume.name, number);
  made.selectable = selectable[number] != 0;
  made.openable = openable(number);
  return made;
}

Volume readVolume(std::span<const std::uint8_t> bytes, std::string_view name, std::string_view dosPath,
                  std::uint16_t menuRow, std::string_view title) {
  Volume volume{std::string(name), std::string(dosPath), menuRow, std::string(title)};
  VolumeText text;
  if (!divideVolume(bytes, volume, text)) return volume;
  volume.subjects = text.subjects;
  volume.entries.reserve(text.entries());
  for (std::size_t number = 0; number < text.entries(); ++number) {
    volume.entries.push_back(entryOf(text, volume.name, static_cast<std::uint16_t>(number)));
  }
  markReach(volume);
  return volume;
}

Catalogue Catalogue::read(const std::filesystem::path& dataFolder) {
  Catalogue catalogue;
  catalogue.folder_ = dataFolder;
  for (std::uint16_t row = 1; row <= formats::kVolumeRows; ++row) {
    const std::string_view dosPath = formats::volumeFiles[row];
    catalogue.volumes_.push_back(
        Volume{volumeNameOf(dosPath), std::string(dosPath), row, std::string(formats::options[row])});
  }
  catalogue.unread_.assign(catalogue.volumes_.size(), 1);
  return catalogue;
}

namespace {

// The file of a volume in `folder`; with the program's error and the reason in `volume` when it
// cannot be read.
VolumeFile fileOf(const std::filesystem::path& folder, Volume& volume) {
  const platform::DosFiles files(folder);
  const auto path = files.resolve(volume.dosPath);
  VolumeFile file = path ? readVolumeFile(*path) : VolumeFile{{}, 0, "no such file"};
  if (!file.why.empty()) {
    volume.error = "Bloody, lorva file not found!";
    volume.why = file.why;
  }
  return file;
}

// Read only one byte past the limit: the reason says the whole size.
void sayWholeSize(const VolumeFile& file, Volume& volume) {
  if (file.size > vxlorva::kMaxVolumeBytes) {
    volume.why = formats::withThousands(file.size) + " bytes, more than the " +
                 formats::withThousands(vxlorva::kMaxVolumeBytes) + " a volume may hold";
  }
}

}  // namespace

const Volume& Catalogue::readIfUnread(std::size_t at) const {
  Volume& volume = volumes_[at];
  if (unread_[at] == 0) return volume;
  unread_[at] = 0;
  const VolumeFile file = fileOf(folder_, volume);
  if (!file.why.empty()) return volume;
  volume = readVolume(file.bytes, volume.name, volume.dosPath, volume.menuRow, volume.title);
  sayWholeSize(file, volume);
  return volume;
}

std::vector<std::unique_ptr<const VolumeBytes>> Catalogue::readBytes() const {
  std::vector<std::unique_ptr<const VolumeBytes>> pack;
  if (folder_.empty()) return pack;
  for (const Volume& header : volumes_) {
    auto read = std::make_unique<VolumeBytes>();
    read->volume = Volume{header.name, header.dosPath, header.menuRow, header.title};
    VolumeFile file = fileOf(folder_, read->volume);
    if (file.why.empty()) {
      read->bytes = std::move(file.bytes);
      if (divideVolume(read->bytes, read->volume, read->text)) {
        read->volume.subjects = read->text.subjects;
        read->selectable = selectableEntries(read->text);
      }
      sayWholeSize(file, read->volume);
    }
    pack.push_back(std::move(read));
  }
  return pack;
}

std::span<const Volume> Catalogue::volumes() const {
  for (std::size_t at = 0; at < volumes_.size(); ++at) readIfUnread(at);
  return volumes_;
}

const Volume* Catalogue::volume(std::string_view name) const {
  const auto found = std::find_if(volumes_.begin(), volumes_.end(), [&](const Volume& v) { return v.name == name; });
  return found == volumes_.end() ? nullptr : &readIfUnread(static_cast<std::size_t>(found - volumes_.begin()));
}

const Volume* Catalogue::volumeAtRow(std::uint16_t menuRow) const {
  const auto found =
      std::find_if(volumes_.begin(), volumes_.end(), [&](const Volume& v) { return v.menuRow == menuRow; });
  return found == volumes_.end() ? nullptr : &readIfUnread(static_cast<std::size_t>(found - volumes_.begin()));
}

std::vector<std::string> Catalogue::volumeNames() const {
  std::vector<std::string> names;
  for (const Volume& volume : volumes_) names.push_back(volume.name);
  return names;
}

}  // namespace catalogue
