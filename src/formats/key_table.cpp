#include "formats/key_table.h"

namespace host {

std::optional<formats::KeyStroke> namedKey(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return key.stroke;
  }
  return std::nullopt;
}

std::string namedKeyList() {
  std::string list;
  for (const NamedKey& key : kNamedKeys) {
    if (!list.empty()) list += ' ';
    list += key.name;
  }
  return list;
}

}  // namespace host
