// The way a reader walks to a place with a screen's keys: of the ways with the fewest keys, the
// one that walks forward from the top (Down, PgDn) the most: End counts against a way above all,
// since it leaves the screen scrolled as if the reader came from the end, and then each Up, PgUp
// and Home. Of ways equal in both, the one whose keys come first in the order they are offered.
// The subject index's selection and the viewer's page are walked this way.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/catalogue.h"

namespace catalogue {

// A place of a walk: a number below the walk's count (an entry number, a page's first line).
using WalkPlace = std::uint32_t;

struct WalkStep {
  WalkPlace from = 0;
  PathKey key = PathKey::down;
  std::uint32_t keys = 0;
  std::uint32_t penalty = 0;
};

// How a place is reached: not at all, as the start (no step), or by a step.
struct Reached {
  bool reached = false;
  std::optional<WalkStep> step;
};

// The place a key leads to from a place (`screen` says what is walked), or nothing when the key
// does nothing there.
using WalkAfter = std::optional<WalkPlace> (*)(const void* screen, WalkPlace place, PathKey key);

// Every place below `count` reached from `start` by `keys`.
std::vector<Reached> walkFrom(WalkPlace start, WalkPlace count, const std::vector<PathKey>& keys, WalkAfter after,
                              const void* screen);

// The keys of the way to `place` from the start of the walk.
std::vector<PathKey> wayTo(const std::vector<Reached>& reached, WalkPlace place);

}  // namespace catalogue
