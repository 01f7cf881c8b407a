// Sunrise over the rim of a grey moon: the sun breaks the horizon in a blaze, and the crescent of
// a blue home world hangs above.
#include <cmath>
#include <cstdint>

#include "datapack/pictures/scenes.h"

namespace pictures {
namespace {

constexpr Point kSun{258, 146};
constexpr Point kMoonCentre{150, 700};
constexpr float kMoonRadius = 560;

// The height of the ground at a point of the plain: gentle swells and a scatter of craters, each a
// bowl inside a raised rim.
float groundHeight(float u, float v) {
  float h = fractalNoise(u * 0.7f, v * 0.7f, 173, 3) * 0.6f;
  const float cu = std::floor(u);
  const float cv = std::floor(v);
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j) {
      const auto iu = static_cast<std::int32_t>(cu) + i;
      const auto iv = static_cast<std::int32_t>(cv) + j;
      if (hash01(iu, iv, 174) < 0.35f) continue;
      const float radius = 0.15f + 0.3f * hash01(iu, iv, 175);
      const float du = u - (static_cast<float>(iu) + hash01(iu, iv, 176));
      const float dv = v - (static_cast<float>(iv) + hash01(iu, iv, 177));
      const float r = std::sqrt(du * du + dv * dv) / radius;
      if (r < 1) h += (r * r - 1) * 0.5f * radius;
      h += std::exp(-std::pow((r - 1) / 0.25f, 2.0f)) * 0.22f * radius;
    }
  return h;
}

}  // namespace

RgbImage paintMoonrise() {
  RgbImage image;
  const GradientStop sky[] = {{0, rgb(0, 0, 4)}, {1, rgb(4, 4, 12)}};
  verticalGradient(image, sky);
  scatterStars(image, {.count = 200, .seed = 1717, .brightness = 0.7f}, [](int x, int y) {
    return smoothstep(40, 140, std::hypot(static_cast<float>(x) - kSun.x, static_cast<float>(y) - kSun.y));
  });

  // The home world, lit from the sun below it: a thin bright crescent.
  paintSphere(image, {{236, 46}, 24, {0.45f, 0.7f, -0.55f}, 0.01f, rgb(100, 170, 255) * 0.6f, 0.12f}, [](Vec3 n) {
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
      if (along < 1)
        image.add(x, static_cast<int>(kSun.y) + dy - 2,
                  rgb(255, 220, 170) * ((1 - along) * (1 - along) * (dy == 0 ? 0.7f : 0.25f)));
    }

  // The plain, seen from low over the ground: each row of the screen is a band of ground further
  // off the nearer it lies to the horizon, so craters flatten into ellipses towards it. The sun
  // stands on the horizon and lights only the slopes that face it.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - kMoonCentre.x;
      const float dy = static_cast<float>(y) + 0.5f - kMoonCentre.y;
      const float below = kMoonRadius - std::hypot(dx, dy);  // pixels below the horizon line
      if (below < 0) continue;
      const float distance = 40 / (below + 0.8f);
      const float u = (static_cast<float>(x) - kSun.x) * distance * 0.05f;
      const float v = distance * 1.5f;
      const float h = groundHeight(u, v);
      const float towardsSun = groundHeight(u + 0.012f * (kSun.x - static_cast<float>(x)) / 40, v - 0.05f) - h;
      // Far off, the detail is finer than a pixel: the ground there shows as its average.
      const float detail = smoothstep(1.5f, 30, below);
      const float lit = 0.4f + (std::clamp(0.35f + towardsSun * 14, 0.0f, 1.0f) - 0.4f) * detail;
      const float sunSide = std::exp(-std::abs(static_cast<float>(x) - kSun.x) / 160);
      Rgb c = mix(rgb(14, 14, 18), rgb(170, 162, 152), lit * (0.3f + 0.7f * sunSide));
      c = c * (0.55f + 0.45f * std::exp(-below / 40));
      // The bright rim where the sunlight skims the horizon.
      c = c + rgb(255, 200, 150) * (std::exp(-below / 2.0f) * (0.2f + 0.8f * sunSide));
      image.at(x, y) = c;
    }
  return image;
}

}  // namespace pictures
