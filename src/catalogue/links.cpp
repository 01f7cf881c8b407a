#include "catalogue/links.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace catalogue {

namespace {

// A word or a mark of punctuation of an entry's text, in lower case, with where it stands.
struct Token {
  std::string text;
  TextSpan at;
};
using Tokens = std::vector<Token>;

bool isWordByte(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The words (runs of letters and digits) and marks (any other byte but a blank) of one line.
void addTokens(std::string_view bytes, std::uint16_t line, Tokens& tokens) {
  for (std::size_t at = 0; at < bytes.size();) {
    const auto c = static_cast<std::uint8_t>(bytes[at]);
    if (c == ' ' || c == '\t' || c < 0x20) {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    if (isWordByte(c)) {
      while (end < bytes.size() && isWordByte(static_cast<std::uint8_t>(bytes[end]))) ++end;
    }
    Token token{std::string(bytes.substr(at, end - at)),
                {line, static_cast<std::uint16_t>(at), static_cast<std::uint16_t>(end - at)}};
    std::transform(token.text.begin(), token.text.end(), token.text.begin(), lower);
    tokens.push_back(std::move(token));
    at = end;
  }
}

Tokens tokensOf(std::string_view bytes) {
  Tokens tokens;
  addTokens(bytes, 0, tokens);
  return tokens;
}

// The passages a reference may run through: the name, and each paragraph of the body (lines up
// to a line with no text), its lines read as one.
std::vector<Tokens> passagesOf(const Entry& entry) {
  std::vector<Tokens> passages{tokensOf(entry.name)};
  Tokens paragraph;
  for (std::size_t k = 0; k < entry.lines.size(); ++k) {
    const std::size_t before = paragraph.size();
    addTokens(entry.lines[k], static_cast<std::uint16_t>(k + 1), paragraph);
    if (paragraph.size() == before && !paragraph.empty()) {
      passages.push_back(std::move(paragraph));
      paragraph.clear();
    }
  }
  if (!paragraph.empty()) passages.push_back(std::move(paragraph));
  return passages;
}

bool isAny(const Tokens& tokens, std::size_t at, std::initializer_list<std::string_view> texts) {
  return at < tokens.size() && std::find(texts.begin(), texts.end(), tokens[at].text) != texts.end();
}

// How many of `words` stand in `tokens` from `at` on, in order.
std::size_t matchedFrom(const Tokens& tokens, std::size_t at, const std::vector<std::string>& words) {
  std::size_t k = 0;
  while (k < words.size() && at + k < tokens.size() && tokens[at + k].text == words[k]) ++k;
  return k;
}

std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (Token& token : tokensOf(text)) words.push_back(std::move(token.text));
  return words;
}

// A name of a volume a reference may use: "first contact", "starlance 1", "history of vexl", or
// the series "starlance" of the volumes called "Starlance, Part N".
struct VolumeName {
  std::vector<std::string> words;
  std::vector<const Volume*> volumes;  // in menu order; more than one for a series (or a clash)
  bool series = false;
};

void addVolumeName(std::vector<VolumeName>& names, std::vector<std::string> words, const Volume* volume, bool series) {
  if (words.empty()) return;
  const auto same = std::find_if(names.begin(), names.end(),
                                 [&](const VolumeName& name) { return name.words == words && name.series == series; });
  if (same == names.end()) {
    names.push_back({std::move(words), {volume}, series});
  } else if (std::find(same->volumes.begin(), same->volumes.end(), volume) == same->volumes.end()) {
    same->volumes.push_back(volume);
  }
}

// The names of a volume from a title ("VEXL: Starlance, Part 1, Year 2159") or a heading ("The
// Tides of Silence"): without the work's own name before a colon, without what follows a slash
// or ", Year", without a leading "The"; "X, Part N" is also "X N", and "X" names the series;
// "X of Y" and "X and Y" are also "X".
void addVolumeNames(std::vector<VolumeName>& names, std::string_view text, const Volume* volume) {
  std::vector<std::string> words = wordsOf(text);
  if (words.size() > 2 && words[1] == ":") words.erase(words.begin(), words.begin() + 2);
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (words[k] == "/" || (words[k] == "," && k + 1 < words.size() && words[k + 1] == "year")) {
      words.resize(k);
      break;
    }
  }
  if (!words.empty() && words[0] == "the") words.erase(words.begin());
  const std::size_t n = words.size();
  if (n >= 4 && words[n - 3] == "," && words[n - 2] == "part") {
    std::vector<std::string> series(words.begin(), words.end() - 3);
    std::vector<std::string> numbered = series;
    numbered.push_back(words[n - 1]);
    addVolumeName(names, std::move(numbered), volume, false);
    addVolumeName(names, std::move(series), volume, true);
  }
  // "The history of VEXL" is also "History", "First Contact and the Orbital Siege" "First Contact".
  for (std::size_t k = 1; k < words.size(); ++k) {
    if (words[k] == "of" || words[k] == "and") {
      addVolumeName(names, std::vector<std::string>(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(k)),
                    volume, false);
      break;
    }
  }
  addVolumeName(names, std::move(words), volume, false);
}

// What some words name: the volumes they fit (best first), and whether they name a volume's index
// or entries.
struct Named {
  std::size_t end = 0;  // the token after the words
  std::vector<const Volume*> volumes;
  std::vector<const Entry*> entries;  // empty for a volume
  bool ambiguous = false;
};

class Resolver {
 public:
  Resolver(const Catalogue& catalogue, const Volume& here) : catalogue_(catalogue), here_(here) {
    for (const Volume& volume : catalogue.volumes()) {
      if (!volume.readable()) continue;
      addVolumeNames(volumeNames_, volume.title, &volume);
      if (!volume.entries.empty() && volume.entries[0].kind == EntryKind::heading) {
        addVolumeNames(volumeNames_, volume.entries[0].name, &volume);
      }
      for (const Entry& entry : volume.entries) {
        if (entry.openable) entryNames_.push_back({wordsOf(entry.wholeName), &volume, &entry});
      }
    }
  }

  // The longest entry name or volume phrase from `at`, an entry's before a volume's.
  std::optional<Named> named(const Tokens& tokens, std::size_t at) const {
    std::optional<Named> entry = entryNamed(tokens, at);
    std::optional<Named> volume = volumeNamed(tokens, at);
    if (entry && (!volume || entry->end >= volume->end)) return entry;
    return volume;
  }

  // The entry of `volume` named as `words`, if there is one.
  const Entry* entryIn(const Volume& volume, const std::vector<std::string>& words) const {
    for (const EntryName& name : entryNames_) {
      if (name.volume == &volume && name.words == words) return name.entry;
    }
    return nullptr;
  }

 private:
  struct EntryName {
    std::vector<std::string> words;
    const Volume* volume;
    const Entry* entry;
  };

  std::optional<Named> volumeNamed(const Tokens& tokens, std::size_t at) const {
    std::size_t k = at;
    const bool the = isAny(tokens, k, {"the"});
    if (the) ++k;
    if (isAny(tokens, k, {"next"})) {
      std::size_t end = k + 1;
      if (isAny(tokens, end, {"two"})) ++end;
      const Volume* next = catalogue_.volumeAtRow(static_cast<std::uint16_t>(here_.menuRow + 1));
      if (!isAny(tokens, end, {"volume", "volumes"}) || next == nullptr || !next->readable()) return std::nullopt;
      return Named{end + 1, {next}, {}, false};
    }
    if (isAny(tokens, k, {"two", "both"})) ++k;
    // The longest fit wins, a whole name over part of one; two volumes fitting as well stand for
    // nothing, and a series for its first volume.
    std::optional<Named> best;
    bool bestWhole = false;
    for (const VolumeName& name : volumeNames_) {
      const std::size_t matched = matchedFrom(tokens, k, name.words);
      if (matched == 0) continue;
      const bool whole = matched == name.words.size();
      const bool volumeWord = isAny(tokens, k + matched, {"volume", "volumes"});
      // Part of a name only before "volume": "the History volume".
      if (!whole && !volumeWord) continue;
      const std::size_t end = k + matched + (volumeWord ? 1 : 0);
      if (best && (end < best->end || (end == best->end && bestWhole && !whole))) continue;
      if (!best || end > best->end || (whole && !bestWhole)) {
        best = Named{end, name.volumes, {}, !name.series && name.volumes.size() > 1};
        bestWhole = whole;
      } else if (best->volumes != name.volumes) {
        best->ambiguous = true;
      }
    }
    return best;
  }

  std::optional<Named> entryNamed(const Tokens& tokens, std::size_t at) const {
    std::size_t longest = 0;
    std::vector<const EntryName*> fits;
    for (const EntryName& name : entryNames_) {
      if (name.words.empty() || matchedFrom(tokens, at, name.words) != name.words.size()) continue;
      if (name.words.size() > longest) {
        longest = name.words.size();
        fits.clear();
      }
      if (name.words.size() == longest) fits.push_back(&name);
    }
    if (fits.empty()) return std::nullopt;
    Named named{at + longest, {}, {}, false};
    // ", in the Last Citadel, Part 2 volume": the entry of that volume.
    std::size_t in = named.end;
    if (isAny(tokens, in, {","})) ++in;
    if (isAny(tokens, in, {"in"})) {
      if (const std::optional<Named> volume = volumeNamed(tokens, in + 1); volume && !volume->ambiguous) {
        std::vector<const EntryName*> there;
        for (const EntryName* fit : fits) {
          if (fit->volume == volume->volumes.front()) there.push_back(fit);
        }
        if (!there.empty()) {
          fits = there;
          named.end = volume->end;
        }
      }
    }
    // One of this volume first, then of the others.
    std::vector<const EntryName*> here;
    for (const EntryName* fit : fits) {
      if (fit->volume == &here_) here.push_back(fit);
    }
    if (!here.empty()) fits = here;
    for (const EntryName* fit : fits) {
      named.volumes.push_back(fit->volume);
      named.entries.push_back(fit->entry);
    }
    named.ambiguous = fits.size() > 1;
    return named;
  }

  const Catalogue& catalogue_;
  const Volume& here_;
  std::vector<VolumeName> volumeNames_;
  std::vector<EntryName> entryNames_;
};

std::vector<TextSpan> spansOf(const Tokens& tokens, std::size_t from, std::size_t to) {
  std::vector<TextSpan> spans;
  for (std::size_t k = from; k < to; ++k) {
    const TextSpan& at = tokens[k].at;
    if (spans.empty() || spans.back().line != at.line) {
      spans.push_back(at);
    } else {
      spans.back().length = static_cast<std::uint16_t>(at.offset + at.length - spans.back().offset);
    }
  }
  return spans;
}

std::string wordsOf(const Entry& entry, const std::vector<TextSpan>& spans) {
  std::string words;
  for (const TextSpan& span : spans) {
    const std::string& line = span.line == 0 ? entry.name : entry.lines[span.line - 1u];
    if (!words.empty()) words += ' ';
    words += utf8Of(std::string_view(line).substr(span.offset, span.length));
  }
  return words;
}

// Where a reference's words stop when they name nothing: at the end of the clause.
std::size_t clauseEnd(const Tokens& tokens, std::size_t at) {
  constexpr std::size_t kMostWords = 12;
  std::size_t end = at;
  while (end < tokens.size() && end - at < kMostWords && !isAny(tokens, end, {".", ";", ",", ")", "(", ":", "!", "?"}))
    ++end;
  return end;
}

class ReferenceFinder {
 public:
  ReferenceFinder(const Catalogue& catalogue, const Volume& volume, const Entry& entry)
      : resolver_(catalogue, volume), entry_(entry) {}

  std::vector<Reference> find() {
    const std::vector<Tokens> passages = passagesOf(entry_);
    for (std::size_t p = 0; p < passages.size(); ++p) {
      const Tokens& tokens = passages[p];
      for (std::size_t at = 0; at < tokens.size(); ++at) {
        if (startsReference(tokens, at)) at = readList(tokens, at, p == 0) - 1;
      }
    }
    return std::move(references_);
  }

 private:
  static bool startsReference(const Tokens& tokens, std::size_t at) {
    return tokens[at].text == "see" &&
           (at == 0 || isAny(tokens, at - 1, {".", ";", ":", ",", "(", "!", "?", "\"", "-"}));
  }

  // The references after "see" at `at`; gives the token after the last.
  std::size_t readList(const Tokens& tokens, std::size_t at, bool inName) {
    std::size_t k = at + 1;
    if (isAny(tokens, k, {"also"})) ++k;
    if (isAny(tokens, k, {":"})) ++k;
    bool mustName = true;  // the first item, and every item after a semicolon
    while (k < tokens.size()) {
      const std::optional<Named> named = resolver_.named(tokens, k);
      if (!named) {
        if (mustName) add(tokens, k, clauseEnd(tokens, k), std::nullopt, inName ? at : 0);
        return k;
      }
      add(tokens, k, named->end, named, inName ? at : 0);
      k = named->end;
      if (isAny(tokens, k, {";"}) && !isAny(tokens, k + 1, {"see"})) {
        ++k;
        mustName = true;
      } else if (isAny(tokens, k, {","}) && isAny(tokens, k + 1, {"and"})) {
        k += 2;
        mustName = false;
      } else if (isAny(tokens, k, {"and", ","})) {
        ++k;
        mustName = false;
      } else {
        return k;
      }
      if (!mustName && !resolver_.named(tokens, k)) return k;
    }
    return k;
  }

  void add(const Tokens& tokens, std::size_t from, std::size_t to, const std::optional<Named>& named,
           std::size_t seeInName) {
    if (from >= to) return;
    Reference reference;
    reference.spans = spansOf(tokens, from, to);
    reference.words = wordsOf(entry_, reference.spans);
    if (named && named->ambiguous) {
      reference.fit = ReferenceFit::several;
      for (std::size_t k = 0; k < named->volumes.size(); ++k) {
        reference.candidates.push_back(named->entries.empty() ? named->volumes[k]->name : named->entries[k]->address);
      }
    } else if (named) {
      reference.fit = ReferenceFit::one;
      reference.volume = named->volumes.front();
      reference.entry = named->entries.empty() ? nullptr : named->entries.front();
      // "Noor Hadley: see First Contact" in an index: that volume's Noor Hadley, when it has one.
      if (reference.entry == nullptr && seeInName >= 2 && tokens[seeInName - 1].text == ":") {
        std::vector<std::string> name;
        for (std::size_t k = 0; k + 1 < seeInName; ++k) name.push_back(tokens[k].text);
        for (const Volume* volume : named->volumes) {
          if (const Entry* there = resolver_.entryIn(*volume, name)) {
            reference.volume = volume;
            reference.entry = there;
            break;
          }
        }
      }
      reference.address = reference.entry != nullptr ? reference.entry->address : reference.volume->name;
    }
    references_.push_back(std::move(reference));
  }

  Resolver resolver_;
  const Entry& entry_;
  std::vector<Reference> references_;
};

}  // namespace

std::vector<Reference> findReferences(const Catalogue& catalogue, const Volume& volume, const Entry& entry) {
  return ReferenceFinder(catalogue, volume, entry).find();
}

LinkTable::LinkTable(const Catalogue& catalogue) {
  for (const Volume& volume : catalogue.volumes()) {
    for (const Entry& entry : volume.entries) {
      std::vector<Reference> found = findReferences(catalogue, volume, entry);
      if (!found.empty()) references_.emplace_back(&entry, std::move(found));
    }
  }
}

const std::vector<Reference>& LinkTable::of(const Entry& entry) const {
  static const std::vector<Reference> kNone;
  const auto found = std::find_if(references_.begin(), references_.end(),
                                  [&](const auto& entryReferences) { return entryReferences.first == &entry; });
  return found == references_.end() ? kNone : found->second;
}

std::string linkLine(const Reference& reference) {
  std::string line =
      std::to_string(reference.spans.empty() ? 0 : reference.spans.front().line) + '\t' + reference.words + '\t';
  switch (reference.fit) {
    case ReferenceFit::one:
      return line + reference.address;
    case ReferenceFit::none:
      return line + "names nothing";
    case ReferenceFit::several: {
      std::string fits;
      for (const std::string& candidate : reference.candidates) fits += (fits.empty() ? "" : ", ") + candidate;
      return line + "fits equally: " + fits;
    }
  }
  return line;
}

}  // namespace catalogue
