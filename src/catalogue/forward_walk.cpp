#include "catalogue/forward_walk.h"

#include <algorithm>

namespace catalogue {

namespace {

std::uint32_t penaltyOf(PathKey key) {
  if (key == PathKey::down || key == PathKey::pageDown) return 0;
  return key == PathKey::end ? 1000 : 1;
}

}  // namespace

std::vector<Reached> walkFrom(WalkPlace start, WalkPlace count, const std::vector<PathKey>& keys, WalkAfter after,
                              const void* screen) {
  std::vector<Reached> reached(count);
  if (start >= count) return reached;
  reached[start].reached = true;
  const auto penalty = [&](WalkPlace place) { return reached[place].step ? reached[place].step->penalty : 0; };
  std::vector<WalkPlace> layer{start};
  for (std::uint32_t length = 1; !layer.empty(); ++length) {
    // The places of this length, the least penalised first, each keeping the best step to it.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> order;  // (penalty, where in the layer)
    for (std::uint32_t k = 0; k < layer.size(); ++k) order.emplace_back(penalty(layer[k]), k);
    std::sort(order.begin(), order.end());
    std::vector<WalkPlace> sorted;
    for (const auto& [ignored, k] : order) sorted.push_back(layer[k]);
    layer = std::move(sorted);
    std::vector<WalkPlace> next;
    for (const WalkPlace from : layer) {
      // A place's own step is set by now: the keys from it reach places of the next length only.
      const std::uint32_t fromPenalty = penalty(from);
      for (const PathKey key : keys) {
        const std::optional<WalkPlace> to = after(screen, from, key);
        if (!to || *to >= count) continue;
        const WalkStep step{from, key, length, fromPenalty + penaltyOf(key)};
        Reached& there = reached[*to];
        if (!there.reached) {
          there = {true, step};
          next.push_back(*to);
        } else if (there.step && there.step->keys == length && step.penalty < there.step->penalty) {
          there.step = step;
        }
      }
    }
    layer = std::move(next);
  }
  return reached;
}

std::vector<PathKey> wayTo(const std::vector<Reached>& reached, WalkPlace place) {
  std::vector<PathKey> keys;
  while (place < reached.size() && reached[place].step) {
    keys.push_back(reached[place].step->key);
    place = reached[place].step->from;
  }
  std::reverse(keys.begin(), keys.end());
  return keys;
}

}  // namespace catalogue
