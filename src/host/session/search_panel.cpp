/*
 * Turns key strokes into a query and the query into rows to draw, with one row chosen. Opening the
 * panel or editing the line runs search, which rebuilds the rows: from the two lists when the line
 * is empty, else from the index. Hits become rows in batches, while total_ holds the count of them
 * all. The catalogue and the index are held by pointer and the lists as copies, so open must come
 * first and listsChanged must pass on later changes to the lists.
 */
#include "host/session/search_panel.h"

#include <algorithm>

#include "catalogue/address.h"
#include "formats/code_page_437.h"
#include "formats/key_table.h"

namespace host {

namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;
constexpr std::ptrdiff_t kPage = 8;

// Keys that give no character all carry 0 there, so only the scan code tells them apart; for the
// others the character alone decides.
bool isKey(platform::KeyStroke key, std::string_view name) {
  const auto named = namedKey(name);
  return named && named->character == key.character && (key.character != 0 || named->scan == key.scan);
}

// A stray continuation byte (0x80 to 0xBF) counts as one byte, so the length is never 0 and a loop
// over broken text still moves on.
std::size_t utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// UTF-8 text in code page 437, with byte ranges in it moved to where they land.
std::string cp437Of(std::string_view utf8, std::vector<std::pair<std::size_t, std::size_t>>* marks = nullptr) {
  std::string text;
  // One place more than there are bytes, so that a range ending at the end of the text has
  // somewhere to land.
  std::vector<std::size_t> landsAt(utf8.size() + 1, 0);
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t length = std::min(utf8Length(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
    for (std::size_t i = 0; i < length; ++i) landsAt[at + i] = text.size();
    for (const platform::KeyStroke& stroke : textKeyStrokes(utf8.substr(at, length))) {
      text += static_cast<char>(stroke.character);
    }
    at += length;
  }
  landsAt[utf8.size()] = text.size();
  if (marks != nullptr) {
    for (auto& [offset, length] : *marks) {
      // The end is worked out before offset is overwritten, and both are held within the text. In
      // "né a", if é gives one character, the range at 1 of length 2 becomes 1 of length 1, and
      // the one at 4 moves to 3.
      const std::size_t end = std::min(offset + length, utf8.size());
      offset = landsAt[std::min(offset, utf8.size())];
      length = landsAt[end] - offset;
    }
  }
  return text;
}

}  // namespace

void SearchPanel::open(const catalogue::Catalogue& catalogue, const catalogue::SearchIndex& index,
                       const std::vector<std::string>& readingList, const std::vector<std::string>& readLast) {
  catalogue_ = &catalogue;
  index_ = &index;
  readingList_ = readingList;
  readLast_ = readLast;
  open_ = true;
  query_.clear();
  search();
}

void SearchPanel::listsChanged(const std::vector<std::string>& readingList, const std::vector<std::string>& readLast) {
  readingList_ = readingList;
  readLast_ = readLast;
  if (!open_) return;
  for (Row& row : rows_) {
    row.kept = std::find(readingList_.begin(), readingList_.end(), row.address) != readingList_.end();
  }
  if (query_.empty()) {
    // The choice stays at its row number, not at its address. With rows heading, A, B, heading, C
    // and B (2) chosen, taking B off leaves a heading at 2, so the choice steps on to C at 3.
    const std::optional<std::size_t> was = chosen_;
    showLists();
    if (was && !rows_.empty()) {
      chosen_ = std::min(*was, rows_.size() - 1);
      if (rows_[*chosen_].kind == Row::Kind::heading) choose(1);
      if (chosen_ && rows_[*chosen_].kind == Row::Kind::heading) choose(-1);
    }
  }
}

SearchPanel::Outcome SearchPanel::key(platform::KeyStroke key) {
  if (!open_) return Outcome::unchanged;
  if (key.character == kEsc) {
    open_ = false;
    return Outcome::closed;
  }
  // The panel stays open on opening; closing it is up to the caller.
  if (key.character == kEnter) return chosenRow() != nullptr ? Outcome::opening : Outcome::unchanged;
  if (key.character == kBackspace) {
    if (query_.empty()) return Outcome::unchanged;
    // The query is in code page 437, one byte a character, so this takes off a whole character,
    // and the size of the query is its length in characters.
    query_.pop_back();
    search();
    return Outcome::changed;
  }
  const std::optional<std::size_t> was = chosen_;
  if (isKey(key, "Up")) choose(-1);
  else if (isKey(key, "Down")) choose(1);
  else if (isKey(key, "PgUp")) choose(-kPage);
  else if (isKey(key, "PgDn")) choose(kPage);
  else if (isKey(key, "Home")) choose(-static_cast<std::ptrdiff_t>(rows_.size()));
  else if (isKey(key, "End")) choose(static_cast<std::ptrdiff_t>(total_ + rows_.size()));
  else if (key.character >= 32 && key.character != 127) {
    if (query_.size() >= kLongestQuery) return Outcome::unchanged;
    query_ += static_cast<char>(key.character);
    search();
    return Outcome::changed;
  } else {
    return Outcome::unchanged;
  }
  return chosen_ != was ? Outcome::changed : Outcome::unchanged;
}

bool SearchPanel::chooseRow(std::size_t row) {
  if (row >= rows_.size() || rows_[row].kind == Row::Kind::heading) return false;
  chosen_ = row;
  return true;
}

const SearchPanel::Row* SearchPanel::chosenRow() const {
  // An address that is in no volume still counts here, so Enter can give opening for a row whose
  // entry does not exist.
  if (!chosen_ || *chosen_ >= rows_.size() || rows_[*chosen_].address.empty()) return nullptr;
  return &rows_[*chosen_];
}

std::string SearchPanel::queryUtf8() const { return catalogue::utf8Of(query_); }

std::size_t SearchPanel::firstShown(std::size_t rowsShown) const {
  if (!chosen_ || rowsShown == 0) return firstShown_ = 0;
  if (*chosen_ < firstShown_) firstShown_ = *chosen_;
  // Scrolls just far enough: with 10 rows shown from 0 and row 12 chosen, the first becomes 3 and
  // row 12 is the last in view.
  if (*chosen_ >= firstShown_ + rowsShown) firstShown_ = *chosen_ + 1 - rowsShown;
  // A heading shows above the first row of its list.
  if (firstShown_ > 0 && rows_[firstShown_ - 1].kind == Row::Kind::heading && *chosen_ + 1 < firstShown_ + rowsShown) {
    // Going up one row pushes the last one out of view, hence the test above that the chosen row
    // is not that last one.
    --firstShown_;
  }
  return firstShown_;
}

void SearchPanel::choose(std::ptrdiff_t by) {
  if (rows_.empty()) return;
  const auto last = static_cast<std::ptrdiff_t>(rows_.size()) - 1;
  // With nothing chosen the walk starts before the first row, so choose(1) lands on the first
  // entry.
  std::ptrdiff_t at = chosen_ ? static_cast<std::ptrdiff_t>(*chosen_) : -1;
  const std::ptrdiff_t step = by < 0 ? -1 : 1;
  for (std::ptrdiff_t moved = 0; moved != by;) {
    if (step > 0 && at >= last && made_ < total_) {
      makeMoreHits();
      continue;
    }
    std::ptrdiff_t next = at + step;
    while (next >= 0 && next <= static_cast<std::ptrdiff_t>(rows_.size()) - 1 &&
           rows_[static_cast<std::size_t>(next)].kind == Row::Kind::heading) {
      next += step;
    }
    if (next < 0 || next > static_cast<std::ptrdiff_t>(rows_.size()) - 1) break;
    at = next;
    // Only entries count as moves; headings are passed over above without using up a step.
    moved += step;
  }
  if (at >= 0) chosen_ = static_cast<std::size_t>(at);
}

void SearchPanel::makeMoreHits() {
  made_ = std::min(total_, made_ + kHitsAtOnce);
  const std::vector<catalogue::SearchHit> hits =
      index_->search(queryUtf8(), {.lastWordPrefix = true, .most = made_}).hits;
  // The search runs again from the best hit, and only hits past the rows already there are added.
  // This needs the rows to be hits alone, without headings, and the same order of hits each time.
  for (std::size_t i = rows_.size(); i < hits.size(); ++i) {
    const catalogue::SearchHit& hit = hits[i];
    Row row;
    row.address = hit.address;
    row.name = hit.entry->name;
    row.tag = hit.section ? "section" : hit.hidden() ? "hidden" : "";
    // The marks are copied first because cp437Of changes them in place, from offsets in the UTF-8
    // snippet to offsets in the converted one.
    row.marks = hit.marks;
    row.detail = cp437Of(hit.snippet, &row.marks);
    row.kept = std::find(readingList_.begin(), readingList_.end(), row.address) != readingList_.end();
    rows_.push_back(std::move(row));
  }
  made_ = rows_.size();
}

void SearchPanel::search() {
  rows_.clear();
  chosen_.reset();
  firstShown_ = 0;
  total_ = 0;
  made_ = 0;
  if (query_.empty()) {
    showLists();
    return;
  }
  if (catalogue::queryWords(queryUtf8()).empty()) {
    status_ = "type a word to find";
    return;
  }
  const catalogue::SearchResult counted = index_->search(queryUtf8(), {.lastWordPrefix = true, .most = 0});
  // Set before makeMoreHits, which asks for no more than total_ hits and would ask for none while
  // it is 0.
  total_ = counted.total;
  makeMoreHits();
  if (!rows_.empty()) chosen_ = 0;
  status_ = total_ == 0   ? "no entry holds all of these words"
            : total_ == 1 ? "1 entry"
                          : std::to_string(total_) + " entries";
  // A word the volumes hold in no form: the words found in its place.
  for (const catalogue::Suggestion& suggestion : counted.suggestions) {
    status_ += "; \"" + suggestion.typed + "\": did you mean \"" + suggestion.words.front() + "\"?";
  }
}

void SearchPanel::showLists() {
  rows_.clear();
  chosen_.reset();
  // These rows are not hits; with total_ and made_ both 0, choose does not go to the index for
  // more. firstShown_ is left alone, so a change to the lists does not reset the scrolling.
  total_ = 0;
  made_ = 0;
  const auto listed = [&](const std::string& address) {
    Row row;
    row.address = address;
    row.kept = std::find(readingList_.begin(), readingList_.end(), address) != readingList_.end();
    const catalogue::Destination found = catalogue::findAddress(*catalogue_, address);
    if (found.found() && found.entry != nullptr) {
      row.name = found.entry->name;
      row.detail = found.volume->title;
      if (found.entry->kind == catalogue::EntryKind::hidden) row.tag = "hidden";
    } else if (found.found()) {
      row.name = found.volume->title;
      row.detail = "the volume's index";
    } else {
      // An address that is not found keeps its row, named by the address itself, so it can still
      // be chosen.
      row.name = cp437Of(address);
      row.detail = "not in these volumes";
    }
    rows_.push_back(std::move(row));
  };
  if (!readingList_.empty()) {
    rows_.push_back(Row{Row::Kind::heading, {}, "Reading list", {}, {}, false});
    for (const std::string& address : readingList_) listed(address);
  }
  if (!readLast_.empty()) {
    rows_.push_back(Row{Row::Kind::heading, {}, "Read last", {}, {}, false});
    for (const std::string& address : readLast_) listed(address);
  }
  choose(1);
  status_ = rows_.empty() ? "nothing kept or read yet" : "type to search, or open an entry";
}

}  // namespace host
