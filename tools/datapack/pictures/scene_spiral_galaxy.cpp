// A spiral galaxy seen at a slant: a warm core, blue arms strung with star clouds, and a dust
// lane along its near edge, over a field of faint foreground stars.
#include <cmath>

#include "datapack/pictures/scenes.h"

namespace pictures {
namespace {

constexpr Ring kDisc{{226, 100}, 0.42f, -0.45f};
constexpr float kSize = 92;

}  // namespace

RgbImage paintSpiralGalaxy() {
  RgbImage image;
  const GradientStop sky[] = {{0, rgb(2, 2, 7)}};
  verticalGradient(image, sky);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 80; x < kWidth; ++x) {
      const RingPoint p = ringPoint(kDisc, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float r = p.radius / kSize;
      if (r > 1.3f) continue;
      // Two logarithmic arms.
      const float arm = std::cos(2 * (p.angle - 3.6f * std::log(r + 0.05f)));
      const float clumps = fractalNoise(static_cast<float>(x) / 7, static_cast<float>(y) / 7, 41, 3);
      const float armLight =
          std::pow(std::max(0.0f, arm), 2.0f) * (0.35f + clumps) * std::exp(-r * 1.8f) * smoothstep(0.05f, 0.2f, r);
      const float disc = std::exp(-r * 3.0f) * 0.4f;
      const float core = std::exp(-r * r * 40);
      // Knots of young stars along the arms.
      const float knots = smoothstep(0.72f, 0.85f, clumps) * std::max(0.0f, arm) * std::exp(-r * 1.2f);
      Rgb c = rgb(110, 140, 255) * (armLight * 1.3f) + rgb(170, 160, 200) * disc + rgb(255, 220, 160) * (core * 0.95f) +
              rgb(200, 215, 255) * (knots * 0.6f);
      // The dust lane on the near side of the core.
      if (p.nearHalf) {
        const float lane = std::exp(-std::pow((r - 0.28f) / 0.08f, 2.0f));
        c = c * (1 - 0.7f * lane * clumps * 1.4f);
      }
      image.add(x, y, c * smoothstep(1.3f, 0.85f, r));
    }
  scatterStars(image, {.count = 280, .seed = 1010, .brightness = 0.8f, .crossEvery = 35});
  addGlow(image, kDisc.centre, 16, rgb(255, 230, 190) * 0.6f, 1.6f);
  return image;
}

}  // namespace pictures
