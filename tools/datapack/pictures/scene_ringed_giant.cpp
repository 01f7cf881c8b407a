// A banded gas giant with broad rings, lit from the right, and a small moon in its light.
#include <cmath>

#include "datapack/pictures/scenes.h"

namespace pictures {
namespace {

constexpr Point kCentre{236, 104};
constexpr float kRadius = 64;
constexpr Ring kRings{kCentre, 0.26f, -0.38f};
constexpr Vec3 kLight{0.85f, -0.25f, 0.45f};

// The ring plane in the planet's space (x right, y down, z towards the viewer, planet radii):
// `across` runs along the rings' long axis on the screen, `deep` along the short one, tipped
// towards the viewer, and `pole` is the plane's normal.
struct RingFrame {
  Vec3 across;
  Vec3 deep;
  Vec3 pole;
};

RingFrame ringFrame() {
  const float c = std::cos(kRings.turn);
  const float s = std::sin(kRings.turn);
  const float lean = std::sqrt(1 - kRings.tilt * kRings.tilt);
  const Vec3 across{c, s, 0};
  const Vec3 deep{-s * kRings.tilt, c * kRings.tilt, lean};
  const Vec3 pole{across.y * deep.z - across.z * deep.y, across.z * deep.x - across.x * deep.z,
                  across.x * deep.y - across.y * deep.x};
  return {across, deep, pole};
}

// How much of the ring there is at a distance from the centre, in planet radii: 0 to 1.
float ringDensity(float r) {
  if (r < 1.3f || r > 2.25f) return 0;
  if (r > 1.78f && r < 1.86f) return 0.05f;  // the great gap
  float density = 0.55f + 0.45f * std::sin(r * 38) * std::sin(r * 11 + 1);
  if (r < 1.42f) density *= 0.35f;  // the faint inner ring
  return std::clamp(density, 0.0f, 1.0f);
}

// Whether the sun's light reaching a point (in planet radii) passes through the planet.
bool behindPlanet(Vec3 point) {
  const Vec3 l = normalised(kLight);
  const float b = dot(point, l);
  const float c = dot(point, point) - 1;
  return c > 0 && b < 0 && b * b > c;
}

Rgb giantBands(Vec3 n) {
  const RingFrame frame = ringFrame();
  // Latitude in the planet's own frame, whose equator lies in the ring plane.
  const float lat = dot(n, frame.pole);
  const float along = dot(n, frame.across);
  const float swirl = fractalNoise(along * 3 + 4, lat * 9, 21, 4) - 0.5f;
  const float band = lat * 7.5f + swirl * 1.4f;
  const float stripe = 0.5f + 0.5f * std::sin(band * 3.14159f);
  const float fine = 0.5f + 0.5f * std::sin(band * 9.3f);
  Rgb c1 = mix(rgb(150, 100, 60), rgb(230, 200, 150), stripe);
  c1 = mix(c1, rgb(200, 150, 100), fine * 0.3f);
  // A storm in the southern belt.
  const float sx = along - 0.2f;
  const float sy = lat + 0.35f;
  const float storm = std::exp(-(sx * sx * 40 + sy * sy * 260));
  c1 = mix(c1, rgb(200, 90, 60), storm * 0.8f);
  // The rings' shadow: follow the sunlight back from this point to the ring plane.
  const Vec3 l = normalised(kLight);
  const float towards = dot(l, frame.pole);
  if (std::abs(towards) > 1e-4f) {
    const float t = -dot(n, frame.pole) / towards;
    if (t > 0) {
      const Vec3 hit{n.x + l.x * t, n.y + l.y * t, n.z + l.z * t};
      c1 = c1 * (1 - 0.75f * ringDensity(std::sqrt(dot(hit, hit))));
    }
  }
  return c1;
}

void paintRings(RgbImage& image, bool nearHalf) {
  const RingFrame frame = ringFrame();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 90; x < kWidth; ++x) {
      const RingPoint p = ringPoint(kRings, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (p.nearHalf != nearHalf) continue;
      const float r = p.radius / kRadius;
      const float density = ringDensity(r);
      if (density <= 0) continue;
      const float u = r * std::cos(p.angle);
      const float v = r * std::sin(p.angle);
      const Vec3 point{frame.across.x * u + frame.deep.x * v, frame.across.y * u + frame.deep.y * v,
                       frame.across.z * u + frame.deep.z * v};
      const float light = behindPlanet(point) ? 0.08f : 1.0f;
      const Rgb c =
          mix(rgb(150, 130, 110), rgb(235, 215, 180), smoothstep(1.4f, 2.1f, r)) * (light * (0.4f + 0.6f * density));
      image.blend(x, y, c, 0.25f + 0.75f * density);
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
  paintRings(image, true);

  const Sphere moon{{128, 170}, 7, kLight, 0.02f};
  paintSphere(image, moon, [](Vec3 n) {
    return mix(rgb(150, 150, 160), rgb(90, 85, 95), fractalNoise(n.x * 4 + 2, n.y * 4, 61, 3));
  });
  return image;
}

}  // namespace pictures
