// The keys every host knows by name, each with the BIOS key stroke it types: a character code, or
// 0 and the scan code of an extended key. The key script's words, the keys of the window and of
// the browser page, `--help` and the user guide's key list are all made from this one table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "formats/key_stroke.h"

namespace host {

struct NamedKey {
  std::string_view name;
  formats::KeyStroke stroke;
};

inline constexpr std::array kNamedKeys{
    NamedKey{"Enter", {13, 0x1C}},    NamedKey{"Esc", {27, 0x01}},   NamedKey{"Up", {0, 72}},
    NamedKey{"Down", {0, 80}},        NamedKey{"Left", {0, 75}},     NamedKey{"Right", {0, 77}},
    NamedKey{"Home", {0, 71}},        NamedKey{"End", {0, 79}},      NamedKey{"PgUp", {0, 73}},
    NamedKey{"PgDn", {0, 81}},        NamedKey{"Space", {32, 0x39}}, NamedKey{"Tab", {9, 0x0F}},
    NamedKey{"Backspace", {8, 0x0E}}, NamedKey{"ShiftTab", {0, 15}}, NamedKey{"Insert", {0, 82}},
    NamedKey{"Delete", {0, 83}},      NamedKey{"F1", {0, 59}},       NamedKey{"F2", {0, 60}},
    NamedKey{"F3", {0, 61}},          NamedKey{"F4", {0, 62}},       NamedKey{"F5", {0, 63}},
    NamedKey{"F6", {0, 64}},          NamedKey{"F7", {0, 65}},       NamedKey{"F8", {0, 66}},
    NamedKey{"F9", {0, 67}},          NamedKey{"F10", {0, 68}},      NamedKey{"F11", {0, 133}},
    NamedKey{"F12", {0, 134}},
};

// The keys the window and a headless run answer themselves and the program never gets: the search
// panel, the reading list, Back and Forward. Each as the BIOS would give it (Ctrl with a letter its
// control character, Alt with an arrow 0 and its scan code), so that a host tells them apart from
// the program's keys by the stroke alone; '/' opens the panel too.
inline constexpr std::array kHostKeys{
    NamedKey{"ctrl+f", {6, 0x21}},
    NamedKey{"ctrl+d", {4, 0x20}},
    NamedKey{"alt+left", {0, 0x9B}},
    NamedKey{"alt+right", {0, 0x9D}},
};

// The stroke of a key by its name in the table; nothing for a name it does not hold.
std::optional<formats::KeyStroke> namedKey(std::string_view name);
// Every name in the table's order, separated by spaces.
std::string namedKeyList();
// The stroke of a host key by its name (kHostKeys), and every name of that table.
std::optional<formats::KeyStroke> hostKey(std::string_view name);
std::string hostKeyList();

}  // namespace host
