/*
 * Turns a written address, in the form VOLUME or VOLUME/NAME~N@LINE, into a place in the catalogue
 * and then into the keys that lead there. parseAddress cuts the text into decoded parts without
 * looking at the catalogue. findAddress looks those parts up, and settles for another entry, with
 * a note, when the one asked for differs only in case or cannot be opened; a failed lookup leaves
 * its message in the result's error. keyPath takes a found destination and joins three stretches
 * of keys, through the menu, the index and the viewer's pages.
 */
#include "catalogue/address.h"

#include <algorithm>
#include <numeric>

#include "catalogue/forward_walk.h"
#include "catalogue/input_limits.h"
#include "catalogue/suggestions.h"
#include "formats/quoted.h"
#include "formats/viewer_page.h"

namespace catalogue {

namespace {

// Both bounds are the largest 16-bit value, because parseAddress narrows the checked numbers to
// uint16_t.
constexpr std::uint32_t kMostOccurrence = 65535;
constexpr std::uint32_t kMostLine = 65535;

// A number from `least` to `most` written in digits without leading zeros; 0 when it is none.
std::uint32_t boundedNumber(std::string_view digits, std::uint32_t least, std::uint32_t most) {
  // Five digits are enough for 65535, and the cap keeps std::stoul from throwing on a long run of
  // digits. 70000 passes here and is turned down by the range check below.
  const bool number = !digits.empty() && digits.size() <= 5 && digits[0] != '0' &&
                      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
  const std::uint32_t value = number ? static_cast<std::uint32_t>(std::stoul(std::string(digits))) : 0;
  // Callers pass a least of 1 or more, so 0 can stand for no number without hiding a real value.
  return value >= least && value <= most ? value : 0;
}
constexpr std::size_t kComparedBytes = 256;  // of two names, what their spelling is compared on

// The value of one hex digit in either case, or -1, which percentDecoded also uses for a digit
// past the end of the text.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Changes ASCII letters only. The bytes of other UTF-8 letters stay as they are, so accented
// capitals and small letters still differ, and the length never changes.
std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Expects text already put through lowerCase, since a capital would count as a word's edge. Bytes
// from 0x80 up count as letters, so a word does not end in front of an accented letter.
bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
}

// `text` holds `word` with no letter or digit right before or after it.
bool holdsWord(std::string_view text, std::string_view word) {
  // Goes on from the next byte after a match inside a longer word. For "art" in "start art" the
  // match at 2 fails because a 't' stands before it, and the one at 6 succeeds.
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool startsWord = at == 0 || !isWordByte(text[at - 1]);
    const bool endsWord = at + word.size() == text.size() || !isWordByte(text[at + word.size()]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

// Names and addresses come from volumes and callers: quoted, escaped and cut as every message does.
std::string inQuotes(std::string_view text) { return formats::quoted(text); }

std::string closestList(const std::vector<std::string>& closest) {
  std::string list;
  for (const std::string& name : closest) list += (list.empty() ? "" : ", ") + inQuotes(name);
  return list;
}

}  // namespace

// Decodes in one pass, so "%2541" gives "%41" and not "A". The result can hold any byte, a NUL or
// broken UTF-8 included.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') {
      decoded += text[at];
      continue;
    }
    const int high = at + 1 < text.size() ? hexValue(text[at + 1]) : -1;
    const int low = at + 2 < text.size() ? hexValue(text[at + 2]) : -1;
    // A bad digit or a text that ends too soon, such as "%4", refuses the whole text instead of
    // keeping the '%' as typed.
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high << 4 | low);
    // Passes the two digits; the loop's own step passes the '%'.
    at += 2;
  }
  return decoded;
}

ParsedAddress parseAddress(std::string_view address) {
  if (address.empty()) return {std::nullopt, "the address is empty"};
  if (std::string tooLong = addressLengthRefusal(address.size()); !tooLong.empty()) return {std::nullopt, tooLong};
  // Only the first slash separates; later ones belong to the name.
  const std::size_t slash = address.find('/');
  const std::string_view volumePart = address.substr(0, slash);
  if (volumePart.empty()) return {std::nullopt, "the address names no volume"};
  const auto volume = percentDecoded(volumePart);
  if (!volume) return {std::nullopt, "the address has a malformed escape (a '%' not followed by two hex digits)"};
  // A missing name differs from an empty one: "V" asks for the volume itself, while "V/" asks for
  // an entry whose name is empty.
  if (slash == std::string_view::npos) return {AddressParts{*volume, std::nullopt, 1}, {}};
  std::string_view namePart = address.substr(slash + 1);
  std::uint16_t line = 0;
  // An '@' without a valid line number after it is ordinary text, so "a@b" and "a@007" stay whole
  // names. With "a@b@12" only the last '@' is cut off.
  if (const std::size_t at = namePart.find_last_of('@'); at != std::string_view::npos) {
    if (const std::uint32_t value = boundedNumber(namePart.substr(at + 1), 1, kMostLine); value != 0) {
      line = static_cast<std::uint16_t>(value);
      namePart = namePart.substr(0, at);
    }
  }
  std::uint16_t occurrence = 1;
  if (const std::size_t tilde = namePart.find('~'); tilde != std::string_view::npos) {
    // Unlike '@', a raw '~' must be followed by a valid number or the address is refused. The
    // least is 2 because a first entry is written without a suffix, so "~1" is refused as well.
    const std::uint32_t value = boundedNumber(namePart.substr(tilde + 1), 2, kMostOccurrence);
    if (value == 0) {
      return {std::nullopt, "a '~' in an address only ends it, as ~2, ~3, ... for a later entry of the same name"};
    }
    occurrence = static_cast<std::uint16_t>(value);
    namePart = namePart.substr(0, tilde);
  }
  auto name = percentDecoded(namePart);
  if (!name) return {std::nullopt, "the address has a malformed escape (a '%' not followed by two hex digits)"};
  return {AddressParts{*volume, std::move(name), occurrence, line}, {}};
}

// Gives at most `count` names, each spelling once, with the lowest score first. For "cat", "The
// Cat" scores 0, "Category" 1, and "cap" 3, which is 2 plus one edit.
std::vector<std::string> closestNames(std::string_view wanted, const std::vector<std::string>& names,
                                      std::size_t count) {
  const std::string lowWanted = lowerCase(wanted);
  std::vector<std::pair<std::size_t, std::string>> scored;
  for (const std::string& name : names) {
    const std::string low = lowerCase(name);
    // A name that holds what was asked for as a word comes first, then one that holds it at all
    // (or is held by it), then the others by how far their spelling is.
    // Spelled alike or not is told by the first bytes of each, so that a long name or address costs
    // no more than its length.
    const std::string_view a = std::string_view(lowWanted).substr(0, kComparedBytes);
    const std::string_view b = std::string_view(low).substr(0, kComparedBytes);
    // The 2 keeps names judged by spelling behind both kinds of containment. The limit is the
    // longer length, so the distance is not cut short.
    std::size_t score = 2 + editDistance(a, b, std::max(a.size(), b.size()));
    // An empty text is found in every name, which would give them all the same score, so an empty
    // request is ranked by spelling alone.
    if (!lowWanted.empty()) {
      if (low.find(lowWanted) != std::string::npos || lowWanted.find(low) != std::string::npos) score = 1;
      if (holdsWord(low, lowWanted)) score = 0;
    }
    if (std::none_of(scored.begin(), scored.end(), [&](const auto& s) { return s.second == name; })) {
      scored.emplace_back(score, name);
    }
  }
  // The stable sort leaves names of equal score in the order they were given.
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> closest;
  for (std::size_t i = 0; i < scored.size() && i < count; ++i) closest.push_back(scored[i].second);
  return closest;
}

namespace {

// The one entry whose name is `name` when case is ignored, with a note saying so; nothing when
// none or several are.
const Entry* onlyEntryIgnoringCase(const Volume& volume, const std::string& name, std::uint16_t occurrence,
                                   std::string& note) {
  const std::string wanted = lowerCase(name);
  const Entry* only = nullptr;
  for (const Entry& entry : volume.entries) {
    if (entry.closing || lowerCase(utf8Of(entry.wholeName)) != wanted) continue;
    // A second match makes the choice ambiguous, so neither entry is taken.
    if (only != nullptr) return nullptr;
    only = &entry;
  }
  // A request for a later occurrence is not guessed at, since the match found here is the only
  // one. The note is written only when an entry is returned.
  if (only == nullptr || occurrence != 1) return nullptr;
  note = "no entry " + inQuotes(name) + " in " + volume.name + "; opening " + inQuotes(utf8Of(only->wholeName)) +
         ", which differs only in case";
  return only;
}

}  // namespace

Destination findAddress(const Catalogue& catalogue, std::string_view address) {
  Destination destination;
  const ParsedAddress parsed = parseAddress(address);
  if (!parsed.parts) {
    destination.error = parsed.error + ": " + formats::quoted(address);
    return destination;
  }
  const AddressParts& parts = *parsed.parts;
  const Volume* volume = catalogue.volume(parts.volume);
  if (volume == nullptr) {
    destination.error =
        "no volume " + inQuotes(parts.volume) + "; the volumes are " + closestList(catalogue.volumeNames());
    return destination;
  }
  if (!volume->readable()) {
    destination.error = "the volume " + volume->name + " cannot be read: " + volume->dosPath + ": " + volume->why;
    return destination;
  }
  // A volume with a null entry means the volume's index.
  if (!parts.name) {
    destination.volume = volume;
    return destination;
  }
  // The entry whose address is the one asked for without its line.
  const Entry* wanted = nullptr;
  // Building the address again from the decoded parts lets a needless escape match: "%41bc" and
  // "Abc" give the same text here.
  const std::string entryPart = utf8EntryAddress(volume->name, *parts.name, parts.occurrence);
  for (const Entry& entry : volume->entries) {
    if (entry.address == entryPart) {
      wanted = &entry;
      break;
    }
  }
  std::string caseNote;
  // Case is ignored only after the exact search has failed, so an exact spelling wins over entries
  // that differ from it in case.
  if (wanted == nullptr) wanted = onlyEntryIgnoringCase(*volume, *parts.name, parts.occurrence, caseNote);
  if (wanted == nullptr) {
    std::vector<std::string> names;
    // Headings too: their addresses lead to the entry after them.
    for (const Entry& entry : volume->entries) {
      if (!entry.closing) names.push_back(utf8Of(entry.wholeName));
    }
    const std::string asked = *parts.name + (parts.occurrence > 1 ? "~" + std::to_string(parts.occurrence) : "");
    const std::string which =
        parts.name->empty()
            ? "with an empty name" + std::string(parts.occurrence > 1 ? " ~" + std::to_string(parts.occurrence) : "")
            : inQuotes(asked);
    destination.error = "no entry " + which + " in " + volume->name + "; the closest are " +
                        closestList(closestNames(*parts.name, names));
    return destination;
  }
  destination.volume = volume;
  destination.entry = wanted;
  destination.note = caseNote;
  if (!wanted->openable) {
    // Looks from position `number` on for an openable entry, which must not lie past the end of
    // the list. If there is none, the last openable entry of the volume is the nearest one before.
    // With neither, the entry stays null and the index is shown.
    const auto after = std::find_if(volume->entries.begin() + wanted->number, volume->entries.end(),
                                    [](const Entry& entry) { return entry.openable; });
    const Entry* shown = nullptr;
    if (after != volume->entries.end()) {
      shown = &*after;
    } else {
      const auto before = std::find_if(volume->entries.rbegin(), volume->entries.rend(),
                                       [](const Entry& entry) { return entry.openable; });
      if (before != volume->entries.rend()) shown = &*before;
    }
    const std::string why = wanted->kind == EntryKind::heading ? "is a heading"
                            : wanted->closing                  ? "closes the volume"
                                                               : "is never selected by the index";
    destination.entry = shown;
    // Replaces a note about case that may have been set above.
    destination.note = inQuotes(utf8Of(wanted->name)) + " " + why + "; showing " +
                       (shown ? inQuotes(utf8Of(shown->name)) : "the volume's index") + " instead";
  }
  // The line is checked against the entry that will be shown, which may not be the one asked for.
  // It is ignored when only the index is shown.
  if (parts.line != 0 && destination.entry != nullptr) {
    const std::size_t lines = destination.entry->lines.size();
    if (parts.line > lines) {
      // A fresh result drops the volume and entry already filled in, so an error never comes with
      // half a destination.
      return Destination{nullptr, nullptr,
                         inQuotes(utf8Of(destination.entry->name)) + " in " + volume->name + " has " +
                             std::to_string(lines) + (lines == 1 ? " line" : " lines") + ", no line " +
                             std::to_string(parts.line) + ": " + std::string(address)};
    }
    destination.line = parts.line;
  }
  return destination;
}

std::vector<PathKey> keyPath(const Destination& destination, std::uint16_t fromRow) {
  std::vector<PathKey> keys;
  if (!destination.found()) return keys;
  const std::uint16_t row = destination.volume->menuRow;
  // At most one of these loops runs: from row 2 to row 5 it is three downs, from 5 to 2 three ups.
  for (std::uint16_t at = fromRow; at < row; ++at) keys.push_back(PathKey::down);
  for (std::uint16_t at = fromRow; at > row; --at) keys.push_back(PathKey::up);
  keys.push_back(PathKey::enter);
  if (destination.entry == nullptr) return keys;
  // Collected backwards from the entry to the index's start, where reachedFrom is negative, then
  // appended in reverse. The Enter that opens the entry is therefore put in first and comes out
  // last. The links must not form a circle, or the walk would not end.
  std::vector<PathKey> inIndex{PathKey::enter};
  for (const Entry* at = destination.entry; at->reachedFrom >= 0;
       at = &destination.volume->entries[static_cast<std::size_t>(at->reachedFrom)]) {
    inIndex.push_back(at->reachedBy);
  }
  keys.insert(keys.end(), inIndex.rbegin(), inIndex.rend());
  const std::vector<PathKey> onPage = pageKeysTo(destination.line, destination.entry->lines.size());
  keys.insert(keys.end(), onPage.begin(), onPage.end());
  return keys;
}

namespace {

// pageKeysTo uses the result without checking it, so each key it hands to walkFrom needs a case
// here.
std::optional<vxlorva::PageKey> pageKeyOf(PathKey key) {
  switch (key) {
    case PathKey::up:
      return vxlorva::PageKey::up;
    case PathKey::down:
      return vxlorva::PageKey::down;
    case PathKey::pageUp:
      return vxlorva::PageKey::pageUp;
    case PathKey::pageDown:
      return vxlorva::PageKey::pageDown;
    case PathKey::home:
      return vxlorva::PageKey::home;
    case PathKey::end:
      return vxlorva::PageKey::end;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::vector<PathKey> pageKeysTo(std::uint16_t line, std::size_t lines) {
  // Past the first page every page the keys show is 22 lines from its first: the walk's place.
  const auto bodyLines = static_cast<std::int32_t>(lines);
  const vxlorva::ViewerPage first;
  // An empty list means that no keys are needed or that the line does not exist; callers cannot
  // tell the two apart.
  if (line == 0 || line > lines || line <= first.last) return {};
  const std::vector<Reached> reached = walkFrom(
      1, static_cast<WalkPlace>(lines + 1),
      {PathKey::down, PathKey::pageDown, PathKey::up, PathKey::pageUp, PathKey::home, PathKey::end},
      [](const void* screen, WalkPlace top, PathKey key) -> std::optional<WalkPlace> {
        const auto first = static_cast<std::int32_t>(top);
        const vxlorva::PageStep step = vxlorva::pageAfter(
            *pageKeyOf(key), {first, first + vxlorva::kViewerPageRows - 1}, *static_cast<const std::int32_t*>(screen));
        // A key that leaves the page where it is counts as no step.
        if (!step.acts || step.page.first == first) return std::nullopt;
        return static_cast<WalkPlace>(step.page.first);
      },
      &bodyLines);
  // The page that shows the line by the fewest keys, the least penalised, the nearest the top.
  std::optional<WalkPlace> best;
  // A page starting below the line cannot show it, so tops end at the line. Since tops rise and
  // only a strictly better step replaces the best, a tie keeps the page nearest the top.
  for (WalkPlace top = 1; top <= line; ++top) {
    if (!reached[top].step || top + first.last - 1 < line) continue;
    const WalkStep& step = *reached[top].step;
    const WalkStep* was = best ? &*reached[*best].step : nullptr;
    if (was == nullptr || step.keys < was->keys || (step.keys == was->keys && step.penalty < was->penalty)) best = top;
  }
  return best ? wayTo(reached, *best) : std::vector<PathKey>{};
}

std::string keyScript(const std::vector<PathKey>& keys) {
  std::string script;
  for (const PathKey key : keys) {
    if (!script.empty()) script += ' ';
    script += keyName(key);
  }
  return script;
}

}  // namespace catalogue
