// The page's search (web/search.js) calls vxl_links_search with what the user typed and reads the
// hits as JSON. The index is built at the first query once every volume is in the program's file
// system (the page fetches the data pack a file at a time after the first frame); until then the
// answer says it is still loading.
#include "host/browser/browser_search.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/input_limits.h"
#include "catalogue/search.h"
#include "formats/menu_rows.h"
#include "platform/dos_files.h"

namespace {

constexpr std::size_t kMostHits = 50;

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

struct Search {
  catalogue::Catalogue volumes;
  catalogue::SearchIndex index;
  explicit Search(catalogue::Catalogue read) : volumes(std::move(read)), index(volumes) {}
};

}  // namespace

namespace host {

// The hits of `query` over every volume as JSON: {"hits":[{"address", "name", "volume", "parts":
// [[text, marked], ...]}, ...], "missing": [title, ...], "total": N}, or {"loading": true} while a
// volume is not yet here. Once the page has asked for every file of the data pack (`settled`), the
// volumes that are here are searched and "missing" names the others (by their menu row); the index
// is made again when one of them has come.
std::string searchJson(std::string_view query, const std::filesystem::path& folder, bool settled) {
  static std::optional<Search> search;
  static std::size_t missingWhenMade = 0;
  const platform::DosFiles files(folder);
  std::vector<std::string_view> missing;
  for (std::uint16_t row = 1; row <= formats::kVolumeRows; ++row) {
    if (!files.resolve(formats::volumeFiles[row])) missing.push_back(formats::options[row]);
  }
  if (!search || missing.size() < missingWhenMade) {
    if (!missing.empty() && !settled) return R"({"loading":true})";
    search.emplace(catalogue::Catalogue::read(folder));
    missingWhenMade = missing.size();
  }
  // A query past the limit is refused before any work that grows with it.
  if (const std::string tooLong = catalogue::queryLengthRefusal(query.size()); !tooLong.empty()) {
    std::string out = R"({"hits":[],"total":0,"refused":)";
    appendJsonString(out, tooLong);
    return out + "}";
  }
  std::size_t total = 0;
  const std::vector<catalogue::SearchHit> hits = search->index.find(query, true, kMostHits, &total);
  std::string out = R"({"hits":[)";
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const catalogue::SearchHit& hit = hits[i];
    if (i > 0) out += ',';
    out += R"({"address":)";
    appendJsonString(out, hit.entry->address);
    out += R"(,"name":)";
    appendJsonString(out, catalogue::utf8Of(hit.entry->name));
    out += R"(,"volume":)";
    appendJsonString(out, catalogue::utf8Of(hit.volume->title));
    out += R"(,"parts":[)";
    std::size_t at = 0;
    bool first = true;
    const auto part = [&](std::size_t from, std::size_t length, bool marked) {
      if (length == 0) return;
      out += first ? "[" : ",[";
      first = false;
      appendJsonString(out, std::string_view(hit.snippet).substr(from, length));
      out += marked ? ",true]" : ",false]";
    };
    for (const auto& [offset, length] : hit.marks) {
      part(at, offset - at, false);
      part(offset, length, true);
      at = offset + length;
    }
    part(at, hit.snippet.size() - at, false);
    out += "]}";
  }
  out += R"(],"missing":[)";
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, missing[i]);
  }
  out += R"(],"total":)" + std::to_string(total) + "}";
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

// `settled` is 1 once the page has asked for every file of the data pack (some may have failed).
extern "C" EMSCRIPTEN_KEEPALIVE const char* vxl_links_search(const char* query, int settled) {
  static std::string answer;
  answer = host::searchJson(query, "/", settled != 0);
  return answer.c_str();
}
#endif
