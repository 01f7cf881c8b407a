// Back and Forward through the places a reader has been, as a browser keeps them: the addresses
// of the entries and indexes visited in order, with the one shown now among them. Going back and
// then to a new place drops the places that were ahead.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace host {

class ReaderHistory {
 public:
  // The most places kept; the oldest go first.
  static constexpr std::size_t kMostPlaces = 200;

  // The reader is at `address`: after the place shown now unless it is that place.
  void visit(const std::string& address);
  // The place before (after) the one shown now, which it becomes; nothing at the start (end).
  std::optional<std::string> back();
  std::optional<std::string> forward();
  // A way to a place of the history led to `address` instead (an entry that is gone, say): it
  // takes that place's spot rather than dropping the places ahead.
  void arrivedAt(const std::string& address);

  const std::vector<std::string>& places() const { return places_; }
  std::optional<std::string> current() const;

 private:
  std::vector<std::string> places_;
  std::size_t at_ = 0;  // the place shown now, when there is one
};

}  // namespace host
