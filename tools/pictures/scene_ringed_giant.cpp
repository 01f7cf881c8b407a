// A banded gas giant with broad rings, lit from the right, and a small moon in its light.
#include <cmath>

#include "scenes.h"

namespace pictures {
namespace {

constexpr Point kCentre{236, 104};
constexpr float kRadius = 64;
constexpr Ring kRings{kCentre, 0.26f, -0.38f};
constexpr Vec3 kLight{0.85f, -0.25f, 0.45f};

Rgb giantBands(Vec3 n) {
  // Latitude in the planet's own frame, tilted with its rings.
  const float c = std::cos(kRings.turn);
  const float s = std::sin(kRings.turn);
  const float lat = -n.x * s + n.y * c;
  const float swirl = fractalNoise(n.x * 3 + 4, lat * 9, 21, 4) - 0.5f;
  const float band = lat * 7.5f + swirl * 1.4f;
  const float stripe = 0.5f + 0.5f * std::sin(band * 3.14159f);
  const float fine = 0.5f + 0.5f * std::sin(band * 9.3f);
  Rgb c1 = mix(rgb(150, 100, 60), rgb(230, 200, 150), stripe);
  c1 = mix(c1, rgb(200, 150, 100), fine * 0.3f);
  // A storm in the southern belt.
  const float sx = n.x - 0.2f;
  const float sy = lat - 0.35f;
  const float storm = std::exp(-(sx * sx * 40 + sy * sy * 260));
  return mix(c1, rgb(200, 90, 60), storm * 0.8f);
}

// How much light a ring point gets: none in the planet's shadow, cast away from the sun.
float ringShadow(float x, float y) {
  const Vec3 l = normalised(kLight);
  // Move from the point towards the sun in the screen plane and see whether the planet's disc is hit.
  for (float t = 0; t < 160; t += 2) {
    const float px = x + l.x * t;
    const float py = y + l.y * t;
    if (std::hypot(px - kCentre.x, py - kCentre.y) < kRadius * 0.98f) return t < 4 ? 1.0f : 0.12f;
  }
  return 1.0f;
}

Rgb ringColour(float radius, float x, float y, bool nearHalf) {
  const float r = radius / kRadius;  // 1 at the planet's edge
  if (r < 1.3f || r > 2.25f) return {-1, 0, 0};
  float density = 0.55f + 0.45f * std::sin(r * 38) * std::sin(r * 11 + 1);
  if (r > 1.78f && r < 1.86f) density = 0.05f;  // the great gap
  if (r < 1.42f) density *= 0.35f;              // the faint inner ring
  density = std::clamp(density, 0.0f, 1.0f);
  const float shade = nearHalf ? 1.0f : ringShadow(x, y);
  return mix(rgb(150, 130, 110), rgb(235, 215, 180), smoothstep(1.4f, 2.1f, r)) * (density * shade);
}

void paintRings(RgbImage& image, bool nearHalf) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 90; x < kWidth; ++x) {
      const float fx = static_cast<float>(x) + 0.5f;
      const float fy = static_cast<float>(y) + 0.5f;
      const RingPoint p = ringPoint(kRings, fx, fy);
      if (p.nearHalf != nearHalf) continue;
      const Rgb c = ringColour(p.radius, fx, fy, nearHalf);
      if (c.r < 0) continue;
      const float density = luminance(c) / 0.85f;
      image.blend(x, y, c, std::min(1.0f, 0.3f + density));
    }
}

}  // namespace

RgbImage paintRingedGiant() {
  RgbImage image;
  const GradientStop sky[] = {{0, rgb(3, 2, 8)}, {1, rgb(10, 6, 20)}};
  verticalGradient(image, sky);
  scatterStars(image, {.count = 240, .seed = 55, .brightness = 0.85f});

  paintRings(image, false);
  const Sphere giant{kCentre, kRadius, kLight, 0.01f, rgb(255, 200, 140) * 0.35f, 0.1f};
  paintSphere(image, giant, giantBands);
  // The rings' shadow across the planet's face: a dark band along the ring plane, south of it.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 150; x < kWidth; ++x) {
      const float dx = static_cast<float>(x) - kCentre.x;
      const float dy = static_cast<float>(y) - kCentre.y;
      if (dx * dx + dy * dy > kRadius * kRadius) continue;
      const RingPoint p = ringPoint(kRings, static_cast<float>(x) - 10, static_cast<float>(y) - 8);
      const float r = p.radius / kRadius;
      if (p.nearHalf && r > 1.35f && r < 2.2f && !(r > 1.78f && r < 1.86f)) image.at(x, y) = image.at(x, y) * 0.35f;
    }
  paintRings(image, true);

  const Sphere moon{{128, 170}, 7, kLight, 0.02f};
  paintSphere(image, moon, [](Vec3 n) {
    return mix(rgb(150, 150, 160), rgb(90, 85, 95), fractalNoise(n.x * 4 + 2, n.y * 4, 61, 3));
  });
  return image;
}

}  // namespace pictures
