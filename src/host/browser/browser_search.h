// The page's search over every volume, answered as JSON (see browser_search.cpp).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/text_span.h"

namespace host {

// The hits a page lists at once: a few screens of its list. Making a hit (its snippet) is most of a
// query's work, so the page asks for the next ones only as its list reaches them.
inline constexpr std::size_t kHitsAtOnce = 30;

std::string searchJson(std::string_view query, const std::filesystem::path& folder, bool settled = false,
                       std::size_t from = 0);

// The query whose words the page wants marked on the screen of the entry it opens (at `address`),
// once: the page sets it when it opens a hit, the page's reading takes it when that entry is shown.
void wantMarks(std::string_view query, std::string_view address);
struct WantedMarks {
  std::string query;
  std::string address;  // the entry's, without a line
};
WantedMarks takeWantedMarks();
// Where the query's words stand in the entry at `address`, as search matched them; none before the
// page's first search (which makes the index).
std::vector<catalogue::TextSpan> searchedWords(std::string_view address, std::string_view query);

}  // namespace host
