// How the host's own drawing looks on the overlay, in the program's font: the search panel, the
// short line that says what a key did, and the outlines around words on the screen. One style for
// all three, so that whatever the host draws reads as the host's and never as the program's.
#pragma once

#include <string_view>
#include <vector>

#include "host/core/overlay/overlay.h"
#include "host/core/overlay/overlay_text.h"
#include "host/session/search_panel.h"

namespace host {

// The panel's rows shown at once.
inline constexpr std::size_t kPanelRowsShown = 7;

// A box on the screen, in frame pixels: a word drawn there, say.
struct ScreenBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

void drawPanel(Overlay& overlay, const OverlayText& text, const SearchPanel& panel);
// What a click at frame pixel (x, y) lands on while the panel is shown: one of its rows (the index
// into panel.rows()), the panel elsewhere, or the screen outside it.
struct PanelSpot {
  enum class Kind { row, panel, outside };
  Kind kind = Kind::outside;
  std::size_t row = 0;
};
PanelSpot panelSpotAt(const SearchPanel& panel, int x, int y);
// One short line (code page 437) at the foot of the screen.
void drawNote(Overlay& overlay, const OverlayText& text, std::string_view cp437);
// A line around each box.
void drawOutlines(Overlay& overlay, const std::vector<ScreenBox>& boxes);
// A box drawn as chosen (a cross-reference chosen with Tab).
void drawChosenBox(Overlay& overlay, const ScreenBox& box);

}  // namespace host
