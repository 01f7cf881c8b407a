/*
 * Turns a float canvas into a palette picture: it counts the distinct 6-bit colours, cuts them
 * into boxes, moves the box means to fit the colours nearest them, and maps each pixel to its
 * closest centre. Cutting, refining and matching run over the histogram entries rather than the
 * pixels, and the canvas is read again only for the final mapping. A centre's place in the vector
 * is its link to a palette index, so black keeps place 0 throughout and the order is settled
 * before indices are given out.
 */
#include "quantise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "interface_palette.h"

namespace pictures {
namespace {

// Colours are worked in the 6 bits a channel that the screen's palette holds.
struct Colour6 {
  int r = 0;
  int g = 0;
  int b = 0;
};

struct Entry {
  Colour6 colour;
  std::uint32_t count = 0;
};

// Added glows can push a channel past 1, so it is clamped before scaling; 0.5 gives 31.5 and
// rounds to 32.
int channel6(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 63.0f)); }
// Packs 6 bits a channel without overlap, so different colours never share a key: {1, 2, 3} gives
// 4096 + 128 + 3 = 4227.
std::uint32_t key(Colour6 c) { return static_cast<std::uint32_t>((c.r << 12) | (c.g << 6) | c.b); }

// Green counts most and blue least, roughly as the eye weighs them.
long distance(Colour6 a, Colour6 b) {
  const long dr = a.r - b.r;
  const long dg = a.g - b.g;
  const long db = a.b - b.b;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Repeating the top two bits at the bottom makes 63 reach 255 and 32 become 130; shifting the
// result right by 2 gives the 6-bit value back.
std::uint8_t widen(int v6) { return static_cast<std::uint8_t>((v6 << 2) | (v6 >> 4)); }

int axisValue(const Colour6& c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

// A group of colours that will share one centre. The other fields are derived from entries, so
// measure() must run after entries is filled and before they are read.
struct Box {
  std::vector<Entry> entries;
  int longestAxis = 0;
  int range = 0;
  std::uint64_t weight = 0;

  void measure() {
    std::array<int, 3> low{63, 63, 63};
    std::array<int, 3> high{0, 0, 0};
    weight = 0;
    for (const Entry& e : entries) {
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], axisValue(e.colour, axis));
        high[axis] = std::max(high[axis], axisValue(e.colour, axis));
      }
      weight += e.count;
    }
    // The channel weights match those in distance(): a red range of 20 scores 60 and a green range
    // of 16 scores 64, so green is the axis to cut.
    const std::array<int, 3> spread{(high[0] - low[0]) * 3, (high[1] - low[1]) * 4, (high[2] - low[2]) * 2};
    longestAxis = static_cast<int>(std::max_element(spread.begin(), spread.end()) - spread.begin());
    range = spread[static_cast<std::size_t>(longestAxis)];
  }
  // Boxes are split by their spread, tempered by how many pixels they cover, so that large flat
  // areas and small bright details both get colours.
  double priority() const { return entries.size() < 2 ? -1.0 : range * std::sqrt(static_cast<double>(weight)); }
};

// One entry for each distinct 6-bit colour; the counts add up to the pixels of the canvas.
std::vector<Entry> histogram(const RgbImage& image) {
  std::map<std::uint32_t, Entry> counts;  // ordered, so that the result is the same on every run
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb c = image.at(x, y);
      const Colour6 c6{channel6(c.r), channel6(c.g), channel6(c.b)};
      Entry& entry = counts[key(c6)];
      entry.colour = c6;
      ++entry.count;
    }
  std::vector<Entry> entries;
  entries.reserve(counts.size());
  for (const auto& [k, entry] : counts) entries.push_back(entry);
  return entries;
}

// Splits the box of highest priority until there are enough boxes or none can be split, so an
// image with few colours returns fewer centres than wanted.
std::vector<Colour6> medianCut(std::vector<Entry> entries, std::size_t wanted) {
  std::vector<Box> boxes;
  boxes.push_back(Box{std::move(entries)});
  boxes.back().measure();
  while (boxes.size() < wanted) {
    auto widest = std::max_element(boxes.begin(), boxes.end(),
                                   [](const Box& a, const Box& b) { return a.priority() < b.priority(); });
    // A box with a single colour has priority -1, so past this test the box holds at least two
    // entries and both halves can be non-empty.
    if (widest->priority() <= 0) break;
    const int axis = widest->longestAxis;
    std::vector<Entry> all = std::move(widest->entries);
    std::stable_sort(all.begin(), all.end(), [axis](const Entry& a, const Entry& b) {
      return axisValue(a.colour, axis) < axisValue(b.colour, axis);
    });
    std::uint64_t half = 0;
    std::uint64_t total = 0;
    for (const Entry& e : all) total += e.count;
    std::size_t split = 0;
    while (split < all.size() - 1 && half + all[split].count <= total / 2) half += all[split++].count;
    // A first colour with more than half the pixels leaves split at 0: counts 8, 1, 1 have a half
    // of 5, and the clamp then moves split to 1 so that the low box is not empty.
    split = std::clamp<std::size_t>(split, 1, all.size() - 1);
    Box low{std::vector<Entry>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(split))};
    Box high{std::vector<Entry>(all.begin() + static_cast<std::ptrdiff_t>(split), all.end())};
    low.measure();
    high.measure();
    *widest = std::move(low);
    // The low half has already taken the old box's place, because this push may reallocate the
    // vector and invalidate widest.
    boxes.push_back(std::move(high));
  }
  std::vector<Colour6> centres;
  for (const Box& box : boxes) {
    // The centre is the mean weighted by pixel count, so common colours in a box pull it towards
    // themselves.
    double r = 0, g = 0, b = 0;
    for (const Entry& e : box.entries) {
      r += e.colour.r * static_cast<double>(e.count);
      g += e.colour.g * static_cast<double>(e.count);
      b += e.colour.b * static_cast<double>(e.count);
    }
    const auto w = static_cast<double>(box.weight);
    centres.push_back({static_cast<int>(std::lround(r / w)), static_cast<int>(std::lround(g / w)),
                       static_cast<int>(std::lround(b / w))});
  }
  return centres;
}

std::size_t nearest(const std::vector<Colour6>& centres, Colour6 c) {
  std::size_t best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const long d = distance(centres[i], c);
    // The strict comparison gives a tie to the lower place, which keeps the choice repeatable.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// Centre 0 is black and stays black.
void refine(std::vector<Colour6>& centres, const std::vector<Entry>& entries, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::array<double, 4>> sums(centres.size(), {0, 0, 0, 0});
    for (const Entry& e : entries) {
      auto& sum = sums[nearest(centres, e.colour)];
      sum[0] += e.colour.r * static_cast<double>(e.count);
      sum[1] += e.colour.g * static_cast<double>(e.count);
      sum[2] += e.colour.b * static_cast<double>(e.count);
      sum[3] += e.count;
    }
    // Starting at 1 leaves black unmoved, though it still draws in the colours nearest to it. A
    // centre that drew none keeps its old value, which also avoids dividing by zero.
    for (std::size_t i = 1; i < centres.size(); ++i)
      if (sums[i][3] > 0)
        centres[i] = {static_cast<int>(std::lround(sums[i][0] / sums[i][3])),
                      static_cast<int>(std::lround(sums[i][1] / sums[i][3])),
                      static_cast<int>(std::lround(sums[i][2] / sums[i][3]))};
  }
}

}  // namespace

std::vector<std::uint8_t> artIndices() {
  std::vector<std::uint8_t> indices;
  for (int i = 0; i < 256; ++i)
    if (!isInterfaceIndex(static_cast<std::uint8_t>(i))) indices.push_back(static_cast<std::uint8_t>(i));
  return indices;
}

pbm::Picture quantise(const RgbImage& image, int colours) {
  const std::vector<std::uint8_t> indices = artIndices();
  // Black takes one of these places, so 160 colours means black and at most 159 from the median
  // cut. The upper limit keeps indices[i] in range below.
  const std::size_t wanted = std::clamp<std::size_t>(static_cast<std::size_t>(colours), 2, indices.size());

  const std::vector<Entry> entries = histogram(image);
  std::vector<Colour6> centres{{0, 0, 0}};
  for (const Colour6& c : medianCut(entries, wanted - 1)) centres.push_back(c);
  refine(centres, entries, 4);
  // Darkest first, so that the colour map reads as a tidy ramp in a palette view.
  std::stable_sort(centres.begin() + 1, centres.end(), [](const Colour6& a, const Colour6& b) {
    return 3 * a.r + 4 * a.g + 2 * a.b < 3 * b.r + 4 * b.g + 2 * b.b;
  });

  pbm::Picture picture;
  // From here a centre's place decides its palette index, both for the colours set now and for the
  // matching below, so the centres must not be reordered after this.
  for (std::size_t i = 0; i < centres.size(); ++i)
    picture.setColour(indices[i], {widen(centres[i].r), widen(centres[i].g), widen(centres[i].b)});
  setInterfaceColours(picture);

  // The nearest centre is searched once for each distinct colour instead of once for each pixel.
  // The pixel loop builds its keys just as histogram() does, so each lookup finds an entry.
  std::map<std::uint32_t, std::uint8_t> chosen;
  for (const Entry& e : entries) chosen[key(e.colour)] = indices[nearest(centres, e.colour)];
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Rgb c = image.at(x, y);
      picture.at(x, y) = chosen[key({channel6(c.r), channel6(c.g), channel6(c.b)})];
    }
  return picture;
}

}  // namespace pictures
