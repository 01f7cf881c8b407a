/*
 * Finds keys by name and lists the names, through two templates because the two tables are arrays
 * of different sizes.
 */
#include "formats/key_table.h"

namespace host {

namespace {

template <std::size_t N>
std::optional<formats::KeyStroke> strokeIn(const std::array<NamedKey, N>& table, std::string_view name) {
  for (const NamedKey& key : table) {
    // The match is exact, case included: "Enter" is found, "enter" gives nothing.
    if (key.name == name) return key.stroke;
  }
  return std::nullopt;
}

template <std::size_t N>
std::string namesIn(const std::array<NamedKey, N>& table) {
  std::string list;
  for (const NamedKey& key : table) {
    // Puts the space before each name but the first, so none trails the list.
    if (!list.empty()) list += ' ';
    list += key.name;
  }
  return list;
}

}  // namespace

std::optional<formats::KeyStroke> namedKey(std::string_view name) { return strokeIn(kNamedKeys, name); }
std::string namedKeyList() { return namesIn(kNamedKeys); }
std::optional<formats::KeyStroke> hostKey(std::string_view name) { return strokeIn(kHostKeys, name); }
std::string hostKeyList() { return namesIn(kHostKeys); }

}  // namespace host
