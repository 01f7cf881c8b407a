/*
 * Keeps visited addresses in one list with a position `at_`: visit() drops what lies past it and
 * appends, back() and forward() only move it.
 */
#include "host/session/reader_history.h"

namespace host {

void ReaderHistory::visit(const std::string& address) {
  if (!places_.empty() && places_[at_] == address) return;
  if (!places_.empty()) places_.resize(at_ + 1);
  places_.push_back(address);
  if (places_.size() > kMostPlaces) places_.erase(places_.begin());
  // Set after the erase, which shifts the places down by one.
  at_ = places_.size() - 1;
}

std::optional<std::string> ReaderHistory::back() {
  if (places_.empty() || at_ == 0) return std::nullopt;
  return places_[--at_];
}

std::optional<std::string> ReaderHistory::forward() {
  if (places_.empty() || at_ + 1 >= places_.size()) return std::nullopt;
  return places_[++at_];
}

void ReaderHistory::arrivedAt(const std::string& address) {
  if (places_.empty()) {
    visit(address);
    return;
  }
  // Replaces the address in place, so the places ahead stay.
  places_[at_] = address;
}

std::optional<std::string> ReaderHistory::current() const {
  if (places_.empty()) return std::nullopt;
  return places_[at_];
}

}  // namespace host
