/*
 * Turns a canvas of float colours into an indexed picture. The pixels go to libimagequant as
 * opaque 8-bit RGBA, and it gives back a palette and one palette number per pixel. That palette is
 * cut to 6 bits a channel, sorted from black up and laid into the indices the interface leaves
 * free, and the pixels are renumbered to match. The library's handles sit in unique_ptrs and its
 * error codes become exceptions, so a failure part way still releases what was made.
 */
#include "shared/title_art/palette_reduction.h"

#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>

#if VXL_HAVE_OPENMP
#include <omp.h>
#endif

#include "shared/title_art/interface_palette.h"

namespace pictures {
namespace {

struct AttrFree {
  void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct ImageFree {
  void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultFree {
  void operator()(liq_result* result) const { liq_result_destroy(result); }
};

void check(liq_error error, const char* what) {
  if (error != LIQ_OK)
    throw std::runtime_error(std::string("cannot reduce the colours: ") + what + " failed (" + std::to_string(error) +
                             ")");
}

// Clamped before scaling, since painting can leave a channel above 1 and the narrowing cast would
// wrap it. Halves round up: 0.5 gives 127.5, stored as 128.
std::uint8_t byteOf(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A colour as the DAC holds it, written back the way the other tools write 6-bit colours.
pbm::Colour sixBits(const liq_color& c) {
  const auto widen = [](std::uint8_t v) {
    // Rounds to the nearest of 64 levels, then repeats the top two bits at the bottom so that full
    // white stays 255. For example 200 becomes level 49, stored as 199, and shifting 199 right by
    // 2 gives 49 again.
    const int v6 = (v * 63 + 127) / 255;
    return static_cast<std::uint8_t>((v6 << 2) | (v6 >> 4));
  };
  return {widen(c.r), widen(c.g), widen(c.b)};
}

// Serves only to order colours. All the weights are positive, so 0 means exactly black.
int brightness(const pbm::Colour& c) { return 3 * c.red + 4 * c.green + 2 * c.blue; }

}  // namespace

std::vector<std::uint8_t> artIndices() {
  std::vector<std::uint8_t> indices;
  for (int i = 0; i < 256; ++i)
    if (!isInterfaceIndex(static_cast<std::uint8_t>(i))) indices.push_back(static_cast<std::uint8_t>(i));
  return indices;
}

pbm::Picture reduceToTitlePalette(const RgbImage& image, const Reduction& reduction) {
#if VXL_HAVE_OPENMP
  // The quantiser's loops run on OpenMP threads; on one, its sums cannot depend on how many cores
  // a machine has.
  omp_set_num_threads(1);
#endif
  const std::vector<std::uint8_t> indices = artIndices();
  // The upper bound matters further down: the palette can't have more entries than there are free
  // indices, which keeps indices[rank] in range.
  const int colours = std::clamp(reduction.colours, 2, static_cast<int>(indices.size()));

  const int width = image.width();
  const int height = image.height();
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> rgba(pixels * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = image.at(x, y);
      const std::size_t at =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
      rgba[at] = byteOf(c.r);
      rgba[at + 1] = byteOf(c.g);
      rgba[at + 2] = byteOf(c.b);
      rgba[at + 3] = 255;
    }

  // The caller's allocator is used only when both functions are given, as memory from one must go
  // back through its partner.
  const std::unique_ptr<liq_attr, AttrFree> attr(
      reduction.allocate != nullptr && reduction.release != nullptr
          ? liq_attr_create_with_allocator(reduction.allocate, reduction.release)
          : liq_attr_create());
  if (!attr) throw std::runtime_error("cannot reduce the colours: out of memory");
  check(liq_set_max_colors(attr.get(), colours), "setting the colour count");
  // Tells the quantiser to ignore the two lowest bits of each channel, so that it does not spend
  // entries on shades the 6-bit palette can't tell apart.
  check(liq_set_min_posterization(attr.get(), 2), "setting 6 bits a channel");
  check(liq_set_speed(attr.get(), std::clamp(reduction.speed, 1, 10)), "setting the speed");
  // The library reads rgba in place rather than copying it, so the buffer must outlive liqImage
  // and stay unchanged. A gamma of 0 selects the library's default.
  const std::unique_ptr<liq_image, ImageFree> liqImage(
      liq_image_create_rgba(attr.get(), rgba.data(), width, height, 0));
  if (!liqImage) throw std::runtime_error("cannot reduce the colours: the canvas was refused");
  check(liq_image_add_fixed_color(liqImage.get(), liq_color{0, 0, 0, 255}), "keeping black");
  liq_result* rawResult = nullptr;
  check(liq_image_quantize(liqImage.get(), attr.get(), &rawResult), "quantising");
  const std::unique_ptr<liq_result, ResultFree> result(rawResult);
  check(liq_set_dithering_level(result.get(), std::clamp(reduction.dithering, 0.0f, 1.0f)), "setting the dithering");
  std::vector<std::uint8_t> remapped(pixels);
  check(liq_write_remapped_image(result.get(), liqImage.get(), remapped.data(), remapped.size()), "remapping");
  // Read after the remapping, which may still adjust the palette's entries. The pointer belongs to
  // result and is valid only as long as that is.
  const liq_palette* palette = liq_get_palette(result.get());

  // Black first, then the others darkest first, so that the colour map reads as a tidy ramp.
  std::vector<pbm::Colour> shown(palette->count);
  for (unsigned i = 0; i < palette->count; ++i) shown[i] = sixBits(palette->entries[i]);
  std::vector<unsigned> order(palette->count);
  std::iota(order.begin(), order.end(), 0U);
  // The sort is stable, so entries that became equal at 6 bits keep the library's order and the
  // numbering stays repeatable.
  std::stable_sort(order.begin(), order.end(), [&shown](unsigned a, unsigned b) {
    const bool blackA = brightness(shown[a]) == 0;
    const bool blackB = brightness(shown[b]) == 0;
    if (blackA != blackB) return blackA;
    return brightness(shown[a]) < brightness(shown[b]);
  });
  std::array<std::uint8_t, 256> indexOf{};
  pbm::Picture picture{.width = static_cast<std::uint16_t>(width),
                       .height = static_cast<std::uint16_t>(height),
                       .pixels = std::vector<std::uint8_t>(pixels),
                       .colourMap = {}};
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    // From the library's number to the picture's: if its entry 5 is the black one, it has rank 0
    // and indexOf[5] becomes the first free index.
    indexOf[order[rank]] = indices[rank];
    picture.setColour(indices[rank], shown[order[rank]]);
  }
  setInterfaceColours(picture);
  for (std::size_t i = 0; i < remapped.size(); ++i) picture.pixels[i] = indexOf[remapped[i]];
  return picture;
}

}  // namespace pictures
