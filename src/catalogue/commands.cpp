/*
 * Runs the reader's searches, link listings and printouts over the catalogue, and turns an address
 * into key strokes. What was asked for goes to `out`; refusals, notes, suggestions and unread
 * volumes go to `err` under one prefix, so `out` holds results only. Each function that takes an
 * address resolves it with findAddress first: an error ends the work there, while a note is passed
 * on and the work continues. From then on a null entry in the destination means that the address
 * named a whole volume.
 */
#include "catalogue/commands.h"

#include "catalogue/input_limits.h"
#include "formats/key_table.h"
#include "formats/quoted.h"

namespace catalogue {

namespace {
constexpr std::string_view kPrefix = "vxlorva: ";
}  // namespace

int findCommand(const Catalogue& catalogue, std::string_view words, std::ostream& out, std::ostream& err, bool hidden) {
  // The length is checked before parseQuery, so an overlong query is refused without being parsed.
  if (const std::string tooLong = queryLengthRefusal(words.size()); !tooLong.empty()) {
    err << kPrefix << tooLong << '\n';
    return kUsageError;
  }
  if (parseQuery(words).empty()) {
    err << kPrefix << "--find wants at least one word (letters or digits): " << formats::quoted(words) << '\n';
    return kUsageError;
  }
  // The volumes' files as they are, words and all, and entries made only of the hits (a catalogue made
  // of volumes, which has no files, is searched as it is).
  std::vector<std::unique_ptr<const VolumeBytes>> pack = catalogue.readBytes();
  bool incomplete = false;
  const auto sayUnread = [&](const Volume& volume) {
    if (volume.readable()) return;
    err << kPrefix << "not searched: the volume " << volume.name << " cannot be read: " << volume.dosPath << ": "
        << volume.why << '\n';
    incomplete = true;
  };
  // An empty pack gives the loop after this one nothing to name, so the catalogue's own volumes
  // are checked here.
  if (pack.empty()) {
    for (const Volume& volume : catalogue.volumes()) sayUnread(volume);
  }
  // This has to come before the index is built, which moves `pack` away and would leave nothing to
  // report.
  for (const auto& read : pack) sayUnread(read->volume);
  const SearchIndex index = pack.empty() ? SearchIndex(catalogue) : SearchIndex(std::move(pack), words);
  const SearchResult result = index.search(words, SearchOptions{.hidden = hidden});
  for (const Suggestion& suggestion : result.suggestions) {
    std::string offered;
    for (const std::string& word : suggestion.words) offered += (offered.empty() ? "" : " or ") + formats::quoted(word);
    err << kPrefix << "no entry holds " << formats::quoted(suggestion.typed) << "; did you mean " << offered << "?\n";
  }
  if (result.hits.empty()) err << kPrefix << "no entry holds all of " << formats::quoted(words) << '\n';
  for (const SearchHit& hit : result.hits) out << findLine(hit) << '\n';
  // Tested before the hits: five hits with one volume unread give 3, not 0.
  if (incomplete) return kSearchIncomplete;
  return result.hits.empty() ? kNothingFound : kFound;
}

int linksCommand(const Catalogue& catalogue, std::string_view address, std::ostream& out, std::ostream& err) {
  const Destination destination = findAddress(catalogue, address);
  if (!destination.found()) {
    err << kPrefix << destination.error << '\n';
    return kUsageError;
  }
  if (!destination.note.empty()) err << kPrefix << destination.note << '\n';
  if (destination.entry != nullptr) {
    for (const Reference& reference : findReferences(catalogue, *destination.volume, *destination.entry))
      out << linkLine(reference) << '\n';
    return 0;
  }
  for (const Entry& entry : destination.volume->entries) {
    for (const Reference& reference : findReferences(catalogue, *destination.volume, entry)) {
      out << lineAddress(entry, reference.spans.empty() ? 0 : reference.spans.front().line) << '\t'
          << linkLine(reference) << '\n';
    }
  }
  return 0;
}

int printCommand(const Catalogue& catalogue, std::string_view address, std::ostream& out, std::ostream& err) {
  const Destination destination = findAddress(catalogue, address);
  if (!destination.found()) {
    err << kPrefix << destination.error << '\n';
    return kUsageError;
  }
  if (!destination.note.empty()) err << kPrefix << destination.note << '\n';
  if (destination.entry == nullptr) {
    out << utf8Of(destination.volume->title) << '\n';
    // No kind is skipped: hidden entries, headings and the closing line are named too.
    for (const Entry& entry : destination.volume->entries) out << utf8Of(entry.name) << '\n';
    return 0;
  }
  // `name` stops at 75 bytes for the index row, so the whole name is printed here.
  out << utf8Of(destination.entry->wholeName) << '\n';
  for (const std::string& line : destination.entry->lines) out << utf8Of(line) << '\n';
  return 0;
}

std::optional<std::vector<platform::KeyStroke>> openingKeys(const Catalogue& catalogue, std::string_view address,
                                                            std::ostream& err) {
  const Destination destination = findAddress(catalogue, address);
  if (!destination.found()) {
    err << kPrefix << destination.error << '\n';
    return std::nullopt;
  }
  if (!destination.note.empty()) err << kPrefix << destination.note << '\n';
  return keyStrokes(keyPath(destination));
}

std::vector<platform::KeyStroke> keyStrokes(const std::vector<PathKey>& keys) {
  std::vector<platform::KeyStroke> strokes;
  // One stroke for each key, in order: a name that namedKey does not know still adds a default
  // KeyStroke.
  for (const PathKey key : keys) strokes.push_back(host::namedKey(keyName(key)).value_or(platform::KeyStroke{}));
  return strokes;
}

}  // namespace catalogue
