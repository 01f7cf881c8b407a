// The window's search panel: a line to type into and, as one types, the entries that hold the
// words (the search of --find and the page, the last word also as the start of a word), best first
// with their snippets; with nothing typed, the reading list and the entries read last. Up and Down
// choose, Enter opens, Esc closes. The panel is a model only: panel_drawing.h draws it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/search.h"
#include "platform/keyboard.h"

namespace host {

class SearchPanel {
 public:
  // The longest line the panel takes, in characters.
  static constexpr std::size_t kLongestQuery = 60;
  // The hits made at once; more are made when the choice goes past them.
  static constexpr std::size_t kHitsAtOnce = 50;

  struct Row {
    enum class Kind { heading, entry };
    Kind kind = Kind::entry;
    std::string address;                                     // an entry's (or a volume's) address; empty for a heading
    std::string name;                                        // code page 437: the entry's name, or the heading's words
    std::string detail;                                      // code page 437: the snippet, or the volume's title
    std::vector<std::pair<std::size_t, std::size_t>> marks;  // the query's words in detail: offset, length
    bool kept = false;                                       // on the reading list
    std::string tag;  // "hidden" for a hidden entry, "section" for a heading that opens the entry under it
  };

  // What a key did to the panel.
  enum class Outcome { unchanged, changed, closed, opening };

  // `index` and `catalogue` must outlive the panel's use of them.
  void open(const catalogue::Catalogue& catalogue, const catalogue::SearchIndex& index,
            const std::vector<std::string>& readingList, const std::vector<std::string>& readLast);
  void close() { open_ = false; }
  bool isOpen() const { return open_; }

  // A key while the panel is open: a character types into the line, Backspace takes one off, Up
  // and Down (PgUp and PgDn by a page, Home and End to the ends) choose among the rows, Enter opens
  // the chosen one (opening), Esc closes (closed).
  Outcome key(platform::KeyStroke key);
  // Chooses row `row` (a click on it); false for a heading or a row that is not there.
  bool chooseRow(std::size_t row);
  // The reading list changed while the panel is open (Ctrl+D on a row): the rows follow it.
  void listsChanged(const std::vector<std::string>& readingList, const std::vector<std::string>& readLast);

  const std::string& query() const { return query_; }  // code page 437
  const std::vector<Row>& rows() const { return rows_; }
  std::optional<std::size_t> chosen() const { return chosen_; }
  // The row Enter opens: its address and, for a hit, the words that found it (UTF-8).
  const Row* chosenRow() const;
  std::string queryUtf8() const;
  // The number of all hits (more than the rows when they are not all made yet); a line about them.
  std::size_t total() const { return total_; }
  const std::string& status() const { return status_; }
  // The first row shown, so that the chosen one is in view of `rowsShown` rows.
  std::size_t firstShown(std::size_t rowsShown) const;

 private:
  void search();
  void showLists();
  void choose(std::ptrdiff_t by);
  void makeMoreHits();

  const catalogue::Catalogue* catalogue_ = nullptr;
  const catalogue::SearchIndex* index_ = nullptr;
  std::vector<std::string> readingList_;
  std::vector<std::string> readLast_;
  bool open_ = false;
  std::string query_;
  std::vector<Row> rows_;
  std::optional<std::size_t> chosen_;
  std::size_t total_ = 0;
  std::size_t made_ = 0;  // the hits asked for
  std::string status_;
  mutable std::size_t firstShown_ = 0;
};

}  // namespace host
