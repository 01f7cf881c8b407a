// Sunrise over the rim of a grey moon: the sun breaks the horizon in a blaze, and the crescent of
// a blue home world hangs above.
#include <cmath>

#include "scenes.h"

namespace pictures {
namespace {

constexpr Point kSun{258, 146};
constexpr Point kMoonCentre{150, 700};
constexpr float kMoonRadius = 560;

}  // namespace

RgbImage paintMoonrise() {
  RgbImage image;
  const GradientStop sky[] = {{0, rgb(0, 0, 4)}, {1, rgb(4, 4, 12)}};
  verticalGradient(image, sky);
  scatterStars(image, {.count = 200, .seed = 1717, .brightness = 0.7f}, [](int x, int y) {
    return smoothstep(40, 140, std::hypot(static_cast<float>(x) - kSun.x, static_cast<float>(y) - kSun.y));
  });

  // The home world, lit from the sun below it: a thin bright crescent.
  paintSphere(image, {{236, 46}, 24, {0.2f, 1, -0.1f}, 0.01f, rgb(100, 170, 255) * 0.6f, 0.12f}, [](Vec3 n) {
    const float land = fractalNoise(n.x * 3 + 3, n.z * 3, 171, 4);
    const float cloud = fractalNoise(n.x * 5, n.z * 9 + 5, 172, 3);
    Rgb c = land > 0.55f ? rgb(110, 120, 80) : rgb(20, 60, 150);
    return mix(c, rgb(240, 240, 250), smoothstep(0.55f, 0.7f, cloud));
  });

  // The sun: glare and corona first, then the moon's body cuts it off at the horizon.
  addGlow(image, kSun, 150, rgb(255, 170, 90) * 0.35f, 2.6f);
  addGlow(image, kSun, 34, rgb(255, 230, 180) * 0.8f, 1.8f);
  addGlow(image, kSun, 9, rgb(255, 255, 240), 0.8f);
  for (int x = 0; x < kWidth; ++x)
    for (int dy = -1; dy <= 1; ++dy) {
      const float along = std::abs(static_cast<float>(x) - kSun.x) / 120;
      if (along < 1) image.add(x, static_cast<int>(kSun.y) + dy - 2, rgb(255, 220, 170) * ((1 - along) * (1 - along) * (dy == 0 ? 0.7f : 0.25f)));
    }

  const Vec3 light = normalised({0.55f, -0.5f, -0.1f});
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - kMoonCentre.x;
      const float dy = static_cast<float>(y) + 0.5f - kMoonCentre.y;
      const float d = std::hypot(dx, dy);
      if (d > kMoonRadius) continue;
      const float below = kMoonRadius - d;  // pixels below the horizon line
      // Craters: pits in a noise field, their sunward rims lit, their floors in shadow.
      const float fx = static_cast<float>(x);
      const float fy = static_cast<float>(y);
      const float squash = 1 + below * 0.25f;  // ground seen at a grazing angle
      const float ground = fractalNoise(fx / (10 + below * 0.6f), fy * 3 / squash, 173, 4);
      const float lit = std::clamp(0.5f + (ground - 0.5f) * 3, 0.0f, 1.0f);
      const float sunSide = std::exp(-std::abs(fx - kSun.x) / 140);
      Rgb c = mix(rgb(30, 30, 34), rgb(190, 180, 170), lit * (0.35f + 0.65f * sunSide)) * std::exp(-below / 50);
      // The bright rim where the sunlight skims the horizon.
      c = c + rgb(255, 200, 150) * (std::exp(-below / 2.5f) * (0.25f + 0.75f * sunSide));
      (void)light;
      image.at(x, y) = c;
    }
  return image;
}

}  // namespace pictures
