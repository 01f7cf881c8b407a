// A wheel station in high orbit over an ocean world; the world's lit limb fills the lower right.
#include <cmath>

#include "datapack/pictures/scenes.h"

namespace pictures {
namespace {

Rgb oceanWorld(Vec3 n) {
  // Longitude and latitude of the point, turned so that the continents face the light.
  const float lon = std::atan2(n.x, n.z) * 7;
  const float lat = std::asin(std::clamp(n.y, -1.0f, 1.0f)) * 7;
  const float land = fractalNoise(lon + 10, lat + 3, 11, 5);
  // Clouds drawn out along the lines of latitude, as winds draw them.
  const float cloud = fractalNoise(lon * 0.8f + 40, lat * 2.4f, 12, 4);
  Rgb ground = land > 0.58f ? mix(rgb(60, 100, 50), rgb(160, 140, 96), smoothstep(0.58f, 0.78f, land))
                            : mix(rgb(8, 30, 90), rgb(20, 70, 140), smoothstep(0.3f, 0.58f, land));
  const float cover = smoothstep(0.5f, 0.7f, cloud);
  return mix(ground, rgb(230, 236, 248), cover * 0.85f);
}

constexpr Ring kWheel{{258, 66}, 0.42f, -0.32f};
constexpr float kWheelOuter = 44;
constexpr float kWheelInner = 34;

// One half of the wheel's rim, far or near, so that the hub can sit between them.
void paintWheelHalf(RgbImage& image, bool nearHalf) {
  for (int y = 0; y < 130; ++y)
    for (int x = 180; x < kWidth; ++x) {
      const RingPoint p = ringPoint(kWheel, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (p.nearHalf != nearHalf || p.radius < kWheelInner || p.radius > kWheelOuter) continue;
      // The rim is a tube: lit along the side that faces the sun, rounded across its width.
      const float across = (p.radius - kWheelInner) / (kWheelOuter - kWheelInner);
      const float facing = std::max(0.0f, std::cos(p.angle - 0.35f));
      const bool seam = std::fmod(p.angle * 12 / 3.14159265f, 1.0f) < 0.06f;
      float shade = (0.1f + 0.8f * facing) *
                    (0.35f + 0.65f * std::sin(3.14159265f * std::clamp(across * 0.85f + 0.1f, 0.0f, 1.0f)));
      if (seam) shade *= 0.45f;
      image.at(x, y) = rgb(200, 204, 216) * shade;
      const bool window = std::abs(across - 0.45f) < 0.09f && std::fmod(p.angle * 48 / 3.14159265f, 1.0f) < 0.45f;
      if (!seam && window && hash01(static_cast<int>(p.angle * 48 / 3.14159265f), 0, 5) < 0.7f)
        image.at(x, y) = rgb(255, 214, 130) * (0.55f + 0.35f * (1 - facing));
    }
}

void paintHubAndSpokes(RgbImage& image) {
  const float c = std::cos(kWheel.turn);
  const float s = std::sin(kWheel.turn);
  for (int spoke = 0; spoke < 4; ++spoke) {
    const float a = 0.4f + static_cast<float>(spoke) * 1.5707963f;
    const float shade = 0.25f + 0.35f * std::max(0.0f, std::cos(a - 0.35f));
    for (float r = 6; r < kWheelInner; r += 0.5f) {
      const float u = std::cos(a) * r;
      const float v = std::sin(a) * r * kWheel.tilt;
      const int x = static_cast<int>(kWheel.centre.x + u * c - v * s);
      const int y = static_cast<int>(kWheel.centre.y + u * s + v * c);
      image.set(x, y, rgb(170, 176, 190) * shade);
      image.set(x, y + 1, rgb(170, 176, 190) * (shade * 0.6f));
    }
  }
  // The spine through the hub, with its docking lights at either end.
  for (int y = -22; y <= 22; ++y) {
    if (std::abs(y) < 8) continue;
    const int x = static_cast<int>(kWheel.centre.x + static_cast<float>(y) * 0.32f);
    const int yy = static_cast<int>(kWheel.centre.y) + y;
    image.set(x, yy, rgb(150, 156, 170) * 0.55f);
    image.set(x + 1, yy, rgb(150, 156, 170) * 0.8f);
  }
  image.set(static_cast<int>(kWheel.centre.x - 22 * 0.32f), static_cast<int>(kWheel.centre.y) - 23, rgb(255, 80, 60));
  image.set(static_cast<int>(kWheel.centre.x + 22 * 0.32f) + 1, static_cast<int>(kWheel.centre.y) + 23,
            rgb(120, 255, 140));
  const Sphere hub{kWheel.centre, 8, {1, -0.2f, 0.5f}, 0.05f};
  paintSphere(image, hub, [](Vec3) { return rgb(200, 204, 215); });
}

void paintStation(RgbImage& image) {
  addGlow(image, {kWheel.centre.x + 10, kWheel.centre.y - 4}, 60, rgb(40, 60, 90) * 0.25f, 2);
  paintWheelHalf(image, false);
  paintHubAndSpokes(image);
  paintWheelHalf(image, true);
}

}  // namespace

RgbImage paintOrbitalStation() {
  RgbImage image;
  const GradientStop sky[] = {{0, rgb(2, 3, 10)}, {0.6f, rgb(4, 8, 22)}, {1, rgb(8, 18, 40)}};
  verticalGradient(image, sky);
  scatterStars(image, {.count = 260, .seed = 101, .brightness = 0.9f});

  const Sphere world{{330, 360}, 250, {0.6f, -0.75f, 0.35f}, 0.015f, rgb(90, 160, 255), 0.06f};
  paintSphere(image, world, oceanWorld);
  // The thin bright air over the limb.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float d = std::hypot(static_cast<float>(x) - world.centre.x, static_cast<float>(y) - world.centre.y);
      const float over = d - world.radius;
      if (over > 0 && over < 9) {
        const float lit = std::max(0.0f, (world.centre.y - static_cast<float>(y)) / world.radius * 0.8f +
                                             (static_cast<float>(x) - world.centre.x) / world.radius * 0.6f);
        image.add(x, y, rgb(70, 130, 255) * (std::pow(1 - over / 9, 2.0f) * 0.7f * lit));
      }
    }
  paintStation(image);
  return image;
}

}  // namespace pictures
