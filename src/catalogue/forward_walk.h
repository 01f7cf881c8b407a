// The way a reader walks to a place with a screen's keys: of the ways with the fewest keys, the
// one that walks forward from the top (Down, PgDn) the most: End counts against a way above all,
// since it leaves the screen scrolled as if the reader came from the end, and then each Up, PgUp
// and Home. Of ways equal in both, the one whose keys come first in the order they are offered.
// The subject index's selection and the viewer's page are walked this way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "catalogue/catalogue.h"

namespace catalogue {

constexpr std::uint32_t walkPenalty(PathKey key) {
  if (key == PathKey::down || key == PathKey::pageDown) return 0;
  return key == PathKey::end ? 1000 : 1;
}

template <class Place>
struct WalkStep {
  Place from;
  PathKey key = PathKey::down;
  std::uint32_t keys = 0;
  std::uint32_t penalty = 0;
};

// Every place reached from `start` by `keys`, each with the key and the place one step before it
// on its way (the start has none). `after(place, key)` is the place a key leads to, or nothing
// when the key does nothing there. Places are ordered by operator<.
template <class Place, class After>
std::map<Place, std::optional<WalkStep<Place>>> walkFrom(const Place& start, const std::vector<PathKey>& keys,
                                                         After after) {
  std::map<Place, std::optional<WalkStep<Place>>> reached{{start, std::nullopt}};
  std::map<Place, std::uint32_t> penalty{{start, 0}};
  std::vector<Place> layer{start};
  for (std::uint32_t length = 1; !layer.empty(); ++length) {
    std::stable_sort(layer.begin(), layer.end(),
                     [&](const Place& a, const Place& b) { return penalty.at(a) < penalty.at(b); });
    std::vector<Place> next;
    std::map<Place, WalkStep<Place>> best;
    for (const Place& from : layer) {
      for (const PathKey key : keys) {
        const std::optional<Place> to = after(from, key);
        if (!to || reached.contains(*to)) continue;
        const WalkStep<Place> step{from, key, length, penalty.at(from) + walkPenalty(key)};
        const auto found = best.find(*to);
        if (found == best.end()) {
          best.emplace(*to, step);
          next.push_back(*to);
        } else if (step.penalty < found->second.penalty) {
          found->second = step;
        }
      }
    }
    for (const Place& place : next) {
      reached.emplace(place, best.at(place));
      penalty.emplace(place, best.at(place).penalty);
    }
    layer = std::move(next);
  }
  return reached;
}

// The keys of the way to `place` from the start of `reached`.
template <class Place>
std::vector<PathKey> wayTo(const std::map<Place, std::optional<WalkStep<Place>>>& reached, Place place) {
  std::vector<PathKey> keys;
  for (auto at = reached.find(place); at != reached.end() && at->second; at = reached.find(at->second->from)) {
    keys.push_back(at->second->key);
  }
  std::reverse(keys.begin(), keys.end());
  return keys;
}

}  // namespace catalogue
