/*
 * Two bounded lists of addresses, each address held at most once: one changed by the reader's
 * choice, the other ordered by the latest reading. Both go through the same cut when they are set
 * whole.
 */
#include "host/session/reading_list.h"

#include <algorithm>

#include "host/session/reader_state.h"

namespace host {

namespace {

// The first of several equal addresses stays, and repeats do not count towards `most`: a, b, a, c
// cut to 3 gives a, b, c.
std::vector<std::string> eachOnce(const std::vector<std::string>& addresses, std::size_t most) {
  std::vector<std::string> once;
  for (const std::string& address : addresses) {
    if (once.size() >= most) break;
    if (std::find(once.begin(), once.end(), address) == once.end()) once.push_back(address);
  }
  return once;
}

}  // namespace

bool ReadingList::toggle(const std::string& address) {
  const auto kept = std::find(addresses_.begin(), addresses_.end(), address);
  if (kept != addresses_.end()) {
    addresses_.erase(kept);
    return false;
  }
  // A full list lets its oldest go, so that keeping one more never fails.
  if (addresses_.size() >= kMostKept) addresses_.erase(addresses_.begin());
  addresses_.push_back(address);
  return true;
}

bool ReadingList::holds(const std::string& address) const {
  return std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end();
}

void ReadingList::set(const std::vector<std::string>& addresses) { addresses_ = eachOnce(addresses, kMostKept); }

void EntriesReadLast::read(const std::string& address) {
  // Taken out first, an address read again only moves to the front and pushes no other off the
  // end.
  std::erase(addresses_, address);
  addresses_.insert(addresses_.begin(), address);
  if (addresses_.size() > kMostReadLast) addresses_.resize(kMostReadLast);
}

void EntriesReadLast::set(const std::vector<std::string>& addresses) {
  addresses_ = eachOnce(addresses, kMostReadLast);
}

}  // namespace host
