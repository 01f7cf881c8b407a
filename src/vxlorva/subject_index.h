// The subject index: one pass draws the window of entry names over the picture, waits 20 ms and
// handles at most one waiting key; the title screen calls Main and Cycle in turn.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "vxlorva/program_state.h"

namespace vxlorva {

// The selection colour pulse (program_state.h).
inline std::int16_t& cteller = programState.cteller;
inline bool& oppned = programState.oppned;

// One index pass: draws entries x to y - 1, waits, acts on one waiting key, keeps the window
// around the selection.
void Main();
// One step of the selection colour pulse: 1, 2, ..., 12, 11, ..., 1, ...; none while the host holds
// the pulse (platform::selectionPulseHeld).
void Cycle();

// The working state of one index pass, shared by the selection steps.
struct IndexPass {
  std::int16_t i = 0;  // the line being walked
  std::int16_t k = 0;  // the entry number of the next entry line the walk meets
  std::string_view t;  // the row text, in the reference buffer
  std::int16_t n = 0;  // the line of the selected entry
  bool load = false;   // the window moved: the picture is painted again

  // b selection steps up or down from the selected entry at line n, with one step sound. Each
  // step passes over one heading entry, or is undone next to the ends of the volume.
  void Up(std::int16_t b);
  void Down(std::int16_t b);

  void drawRows();
  void actOn(std::uint16_t key);
  void keepWindowAroundSelection();
};

// The line of the entry line numbered `entry`, counting entry lines of every kind from line 0.
std::optional<std::uint16_t> entryLineOf(std::uint16_t entry);

}  // namespace vxlorva
