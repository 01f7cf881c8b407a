// The page's search (web/search.js) calls vxl_links_search with what the user typed and reads
// the hits it lists as JSON, a window of them at a time (more as its list scrolls). The index is
// built at the first query once every volume is in the program's file system (the page fetches the
// data pack a file at a time after the first frame); until then the answer says it is still loading.
#include "host/browser/browser_search.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/address.h"
#include "catalogue/input_limits.h"
#include "catalogue/search.h"
#include "formats/menu_rows.h"
#include "platform/dos_files.h"

namespace {

void appendJsonString(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

void appendField(std::string& out, std::string_view before, std::string_view text) {
  out += before;
  appendJsonString(out, text);
}

void appendPart(std::string& out, std::string_view text, bool marked) {
  if (out.back() != '[') out += ',';
  appendField(out, "[", text);
  out += marked ? ",true]" : ",false]";
}

struct Search {
  catalogue::Catalogue volumes;
  catalogue::SearchIndex index;
  explicit Search(catalogue::Catalogue read) : volumes(std::move(read)), index(volumes) {}
};

}  // namespace

namespace host {

// The hits of `query` over every volume ranked from `from` on, kHitsAtOnce of them, as JSON:
// {"hits":[{"address", "name", "volume", "parts": [[text, marked], ...], "kind": "entry" | "hidden" |
// "section", "match": "exact" | "stemmed" | "suggested"}, ...], "suggestions": [[typed, [word, ...]],
// ...], "missing": [title, ...], "index": I, "from": FROM, "total": N} (N counts every hit; I is
// the index's number, which changes when it is made again, so that windows of two are not joined),
// or {"loading": true} while a volume is not yet here. Once the page has asked for every file of
// the data pack (`settled`), the volumes that are here are searched and "missing" names the others
// (by their menu row); the index is made again when one of them has come.
std::optional<Search>& theSearch() {
  static std::optional<Search> search;
  return search;
}

WantedMarks& wantedMarks() {
  static WantedMarks wanted;
  return wanted;
}

void wantMarks(std::string_view query, std::string_view address) {
  wantedMarks() = {std::string(query), std::string(address.substr(0, address.find_last_of('@')))};
}

WantedMarks takeWantedMarks() { return std::exchange(wantedMarks(), WantedMarks{}); }

std::vector<catalogue::TextSpan> searchedWords(std::string_view address, std::string_view query) {
  const std::optional<Search>& search = theSearch();
  if (!search) return {};
  const catalogue::Destination destination = catalogue::findAddress(search->volumes, address);
  if (destination.entry == nullptr) return {};
  return search->index.wordsIn(*destination.entry, query, true);
}

std::string searchJson(std::string_view query, const std::filesystem::path& folder, bool settled, std::size_t from) {
  std::optional<Search>& search = theSearch();
  static std::size_t missingWhenMade = 0;
  static std::size_t indexesMade = 0;
  const platform::DosFiles files(folder);
  std::vector<std::string_view> missing;
  for (std::uint16_t row = 1; row <= formats::kVolumeRows; ++row) {
    if (!files.resolve(formats::volumeFiles[row])) missing.push_back(formats::options[row]);
  }
  if (!search || missing.size() < missingWhenMade) {
    if (!missing.empty() && !settled) return R"({"loading":true})";
    search.emplace(catalogue::Catalogue::read(folder));
    missingWhenMade = missing.size();
    ++indexesMade;
  }
  // A query past the limit is refused before any work that grows with it.
  if (const std::string tooLong = catalogue::queryLengthRefusal(query.size()); !tooLong.empty()) {
    std::string out = R"({"hits":[],"total":0,"refused":)";
    appendJsonString(out, tooLong);
    return out + "}";
  }
  const catalogue::SearchResult result =
      search->index.search(query, catalogue::SearchOptions{.lastWordPrefix = true, .first = from, .most = kHitsAtOnce});
  std::string out = R"({"hits":[)";
  for (const catalogue::SearchHit& hit : result.hits) {
    if (&hit != &result.hits.front()) out += ',';
    const std::string_view kind = hit.section ? "section" : hit.hidden() ? "hidden" : "entry";
    const std::string_view match = hit.match == catalogue::MatchKind::exact     ? "exact"
                                   : hit.match == catalogue::MatchKind::stemmed ? "stemmed"
                                                                                : "suggested";
    appendField(out, "{\"address\":", hit.address);
    appendField(out, ",\"name\":", catalogue::utf8Of(hit.entry->name));
    appendField(out, ",\"volume\":", catalogue::utf8Of(hit.volume->title));
    appendField(out, ",\"kind\":", kind);
    appendField(out, ",\"match\":", match);
    out += R"(,"parts":[)";
    // The snippet cut at the marks: [text, marked] for each part.
    std::size_t at = 0;
    for (std::size_t m = 0; m <= hit.marks.size(); ++m) {
      const std::size_t from = m < hit.marks.size() ? hit.marks[m].first : hit.snippet.size();
      if (from > at) appendPart(out, std::string_view(hit.snippet).substr(at, from - at), false);
      if (m == hit.marks.size()) break;
      appendPart(out, std::string_view(hit.snippet).substr(from, hit.marks[m].second), true);
      at = from + hit.marks[m].second;
    }
    out += "]}";
  }
  out += R"(],"suggestions":[)";
  for (const catalogue::Suggestion& suggestion : result.suggestions) {
    if (&suggestion != &result.suggestions.front()) out += ',';
    appendField(out, "[", suggestion.typed);
    out += ",[";
    for (const std::string& word : suggestion.words)
      appendField(out, &word == &suggestion.words.front() ? "" : ",", word);
    out += "]]";
  }
  out += R"(],"missing":[)";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, missing[i]);
  }
  out += R"(],"index":)" + std::to_string(indexesMade) + R"(,"from":)" + std::to_string(from) + R"(,"total":)" +
         std::to_string(result.total) + "}";
  return out;
}

}  // namespace host

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page writes the query into the buffer this gives (at least `bytes` long), then calls
// vxl_links_search, whose answer stays good until the next call. No ccall: the page calls while
// the program sleeps, and Asyncify's ccall would take the answer for the sleeping program's.
extern "C" EMSCRIPTEN_KEEPALIVE char* vxl_links_query_buffer(int bytes) {
  static std::string query;
  query.assign(static_cast<std::size_t>(bytes > 0 ? bytes : 1), '\0');
  return query.data();
}

// The page opens a hit: the query's words are marked on the entry's screen when it shows.
extern "C" EMSCRIPTEN_KEEPALIVE void vxl_links_mark_words(const char* query, const char* address) {
  host::wantMarks(query, address);
}

// `settled` is 1 once the page has asked for every file of the data pack (some may have failed);
// `from` is the rank of the first hit wanted (0 for the best).
extern "C" EMSCRIPTEN_KEEPALIVE const char* vxl_links_search(const char* query, int settled, int from) {
  static std::string answer;
  answer = host::searchJson(query, "/", settled != 0, from > 0 ? static_cast<std::size_t>(from) : 0);
  return answer.c_str();
}
#endif
