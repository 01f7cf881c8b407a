// A star-forming cloud: glowing red hydrogen, a blue-green heart around a cluster of hot young
// stars, and dark dust lanes cutting through it.
#include <cmath>

#include "datapack/pictures/scenes.h"

namespace pictures {
namespace {

constexpr Point kHeart{238, 92};

}  // namespace

RgbImage paintEmissionNebula() {
  RgbImage image;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      // The cloud is thick around its heart and thins out to the left.
      const float dx = (fx - kHeart.x) / 150;
      const float dy = (fy - kHeart.y) / 110;
      const float reach = std::exp(-(dx * dx + dy * dy) * 1.6f);
      const float warp = fractalNoise(fx / 60, fy / 60, 7, 3);
      const float gas = fractalNoise(fx / 48 + warp * 1.8f, fy / 48 - warp, 3, 5);
      const float dust = fractalNoise(fx / 34 + 9, fy / 26 + warp * 1.5f, 4, 4);
      const float glow = std::max(0.0f, gas - 0.35f) * 2.2f * reach;
      const float heart = std::exp(-((fx - kHeart.x) * (fx - kHeart.x) + (fy - kHeart.y) * (fy - kHeart.y)) / 1100.0f);
      Rgb c = rgb(4, 2, 8);
      c = c + rgb(200, 40, 70) * glow;
      c = c + rgb(255, 110, 120) * (glow * glow * 0.6f);
      c = c + rgb(60, 190, 200) * (heart * std::max(0.0f, gas - 0.25f) * 1.6f);
      // Dust: dark clouds in front of the glow.
      const float cloud = smoothstep(0.54f, 0.72f, dust);
      c = c * (1 - 0.9f * cloud * std::min(1.0f, reach * 1.3f));
      image.at(x, y) = c;
    }
  // Fewer stars show through the thick of the cloud.
  scatterStars(image, {.count = 300, .seed = 909, .brightness = 0.8f, .crossEvery = 30}, [](int x, int y) {
    const float d = std::hypot(static_cast<float>(x) - kHeart.x, static_cast<float>(y) - kHeart.y);
    return smoothstep(20, 90, d) * 0.8f + 0.2f;
  });
  // The young cluster at the heart.
  Scatter cluster(77);
  for (int i = 0; i < 14; ++i) {
    const Point p{kHeart.x + cluster.between(-22, 22), kHeart.y + cluster.between(-16, 16)};
    const float size = cluster.between(2, 7);
    addGlow(image, p, size * 2.5f, rgb(140, 200, 255) * 0.35f, 2.5f);
    addGlow(image, p, size * 0.6f, rgb(230, 245, 255), 1.5f);
  }
  return image;
}

}  // namespace pictures
