// The entries a reader keeps for later (Ctrl+D), in the order kept, and the entries read last, the
// latest first: what the search panel shows before anything is typed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace host {

class ReadingList {
 public:
  // Keeps `address` at the end, or takes it off when it is kept; true when it is kept now.
  bool toggle(const std::string& address);
  bool holds(const std::string& address) const;
  // The list as a state file gives it (cut to its limit, each address once).
  void set(const std::vector<std::string>& addresses);
  const std::vector<std::string>& addresses() const { return addresses_; }

 private:
  std::vector<std::string> addresses_;
};

class EntriesReadLast {
 public:
  // `address` was read: it goes first, once.
  void read(const std::string& address);
  void set(const std::vector<std::string>& addresses);
  const std::vector<std::string>& addresses() const { return addresses_; }

 private:
  std::vector<std::string> addresses_;
};

}  // namespace host
