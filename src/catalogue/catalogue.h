// The read-only catalogue of the volumes: every volume the topic menu opens, read from the data pack
// by the same rules as the program's loader (the line table, the entry kinds) and the subject index
// (which entries its keys can select). It gives each entry its address, name, kind and lines as the
// file holds them; the hosts open, print, search and copy entries through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

enum class EntryKind { normal, hidden, heading };

// The keys a user types to reach a screen, by the key table's names (keyName).
enum class PathKey { up, down, pageUp, pageDown, home, end, enter, esc };
std::string_view keyName(PathKey key);

struct Entry {
  std::uint16_t number = 0;  // entry lines of every kind counted from 0: the index's selection
  std::uint16_t line = 0;    // the entry line, lines counted from 0
  EntryKind kind = EntryKind::normal;
  std::string name;       // code page 437 bytes, as the index row shows it (at most 75 bytes)
  std::string wholeName;  // the whole entry line after its marker: what the address names
  std::string address;    // "volume/Name" (the whole name) with "~N" for a later occurrence of it, percent-encoded
  std::uint16_t occurrence = 1;    // 1 for the first entry of this name in the volume, 2 for the next...
  std::vector<std::string> lines;  // the body lines, code page 437 bytes without their CR LF
  bool closing = false;            // the closing entry line: listed by the index, never selected
  bool selectable = false;         // the index's keys can select it
  bool openable = false;           // selectable and no heading: Enter in the index opens it
  // The shortest way the index's keys reach it from the opening selection: the entry one key
  // before and that key (-1 for the opening selection itself and for entries never reached).
  std::int32_t reachedFrom = -1;
  PathKey reachedBy = PathKey::down;
};

struct Volume {
  std::string name;                    // the file's name without folder and extension, in lower case: "vx4lorva"
  std::string dosPath;                 // as the program opens it: "DATA\VX4LORVA.TXT"
  std::uint16_t menuRow = 0;           // the topic menu's row that opens it, 1 to 8
  std::string title;                   // that row's text
  std::string error;                   // why the program would not open it; empty when it does
  std::string why;                     // the same in plain words ("no such file", "empty", ...)
  std::vector<Entry> entries;          // every entry line, the closing one last
  std::uint16_t subjects = 0;          // the number of the closing entry line
  std::uint16_t openingSelection = 0;  // the entry selected when the index opens

  bool readable() const { return error.empty(); }
};

// One volume from its bytes, read as the program reads it. A volume the program would refuse comes
// back with `error` set to the program's own report and no entries.
Volume readVolume(std::span<const std::uint8_t> bytes, std::string_view name, std::string_view dosPath,
                  std::uint16_t menuRow, std::string_view title);

// The fewest of the index's keys that move its selection from entry `from` to entry `to` of
// `volume` without passing it (Down and PgDn below it, Up and PgUp above), so that the index's
// window moves as it would for Down or Up typed step by step: none when `to` is `from`, nothing
// when such keys do not lead there.
std::optional<std::vector<PathKey>> indexKeysTowards(const Volume& volume, std::uint16_t from, std::uint16_t to);

// The volume name of a DOS path: "DATA\VX4LORVA.TXT" gives "vx4lorva".
std::string volumeNameOf(std::string_view dosPath);

struct VolumeBytes;

class Catalogue {
 public:
  Catalogue() = default;
  explicit Catalogue(std::vector<Volume> volumes) : volumes_(std::move(volumes)), unread_(volumes_.size(), 0) {}

  // Every volume of the topic menu from the data pack in `dataFolder`, its DOS paths matched as
  // the program matches them; a volume whose file is missing, is not a regular file, cannot be
  // read or is larger than a volume may be (read no further than one byte past that) has the
  // program's error and the reason. A volume's file is read when the volume is first asked for:
  // an address costs the reading of its own volume only.
  static Catalogue read(const std::filesystem::path& dataFolder);

  // Every volume, each read by now. A volume stays where it is once read: pointers to volumes and
  // entries hold as long as the catalogue.
  std::span<const Volume> volumes() const;
  const Volume* volume(std::string_view name) const;
  const Volume* volumeAtRow(std::uint16_t menuRow) const;
  // The volumes' names in the menu's order, none of them read for it.
  std::vector<std::string> volumeNames() const;
  // Every volume's file read afresh for one pass over its words, none of its entries made
  // (volume_text.h); none for a catalogue made of volumes, which has no files to read.
  std::vector<std::unique_ptr<const VolumeBytes>> readBytes() const;

 private:
  const Volume& readIfUnread(std::size_t at) const;

  std::filesystem::path folder_;
  // A volume not yet read holds its name, DOS path, menu row and title only. Reading fills it in
  // place: one thread reads and asks.
  mutable std::vector<Volume> volumes_;
  mutable std::vector<char> unread_;
};

// The UTF-8 form of code page 437 bytes (for names and lines).
std::string utf8Of(std::string_view cp437);

}  // namespace catalogue
