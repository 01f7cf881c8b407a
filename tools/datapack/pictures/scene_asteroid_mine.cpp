// A mining rig dug into a great asteroid, its work lights burning, amid a drift of rocks lit by a
// small white sun.
#include <array>
#include <cmath>

#include "datapack/pictures/scenes.h"

namespace pictures {
namespace {

constexpr Point kSun{308, 30};
constexpr Vec3 kLight{0.75f, -0.45f, 0.5f};

}  // namespace

RgbImage paintAsteroidMine() {
  RgbImage image;
  const GradientStop sky[] = {{0, rgb(4, 4, 8)}, {1, rgb(8, 6, 10)}};
  verticalGradient(image, sky);
  // A faint band of dust across the sky.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float band = std::exp(-std::pow((static_cast<float>(y) - 40 - static_cast<float>(x) * 0.35f) / 34, 2.0f));
      const float dust = fractalNoise(static_cast<float>(x) / 30, static_cast<float>(y) / 30, 181, 4);
      image.add(x, y, rgb(60, 44, 36) * (band * smoothstep(0.4f, 0.75f, dust) * 0.5f));
    }
  scatterStars(image, {.count = 220, .seed = 1818, .brightness = 0.75f});
  addGlow(image, kSun, 70, rgb(200, 210, 255) * 0.3f, 2.2f);
  addGlow(image, kSun, 8, rgb(255, 255, 255), 1.1f);

  // Far to near, so that the near rocks cover the far ones.
  const std::array<Rock, 12> drift{{
      {{60, 150}, 3, 0.3f, 1, kLight, rgb(80, 70, 62)},
      {{110, 60}, 4, 0.3f, 2, kLight, rgb(80, 70, 62)},
      {{150, 118}, 5, 0.3f, 3, kLight, rgb(90, 80, 70)},
      {{188, 30}, 6, 0.3f, 4, kLight, rgb(100, 88, 76)},
      {{214, 150}, 9, 0.3f, 5, kLight, rgb(110, 96, 82)},
      {{300, 92}, 8, 0.3f, 6, kLight, rgb(120, 104, 88)},
      {{246, 58}, 14, 0.28f, 7, kLight, rgb(130, 112, 94)},
      {{176, 186}, 12, 0.3f, 8, kLight, rgb(120, 104, 88)},
      {{286, 18}, 5, 0.3f, 9, kLight, rgb(120, 104, 88)},
      {{204, 92}, 4, 0.3f, 10, kLight, rgb(110, 96, 82)},
      {{138, 30}, 3, 0.3f, 11, kLight, rgb(90, 80, 70)},
      {{272, 164}, 58, 0.18f, 12, kLight, rgb(140, 118, 98)},
  }};
  for (const Rock& rock : drift) paintRock(image, rock);

  // The rig on the great rock: a footing sunk into the rock, a glazed dome, a derrick over the
  // shaft with its work light falling down the face, a crane, beacons.
  constexpr float kBase = 112;
  fillRect(image, 250, static_cast<int>(kBase), 296, static_cast<int>(kBase) + 10, rgb(34, 34, 40));
  fillRect(image, 250, static_cast<int>(kBase), 296, static_cast<int>(kBase), rgb(110, 112, 122));
  paintSphere(image, {{262, kBase}, 9, kLight, 0.06f}, [](Vec3 n) {
    const bool window = n.y < 0 && std::fmod((n.y + 1) * 6, 1.0f) < 0.3f && std::fmod((n.x + 1) * 9, 1.0f) < 0.45f;
    return window ? rgb(255, 220, 150) * 1.8f : rgb(150, 156, 170);
  });
  fillRect(image, 252, static_cast<int>(kBase) + 1, 272, static_cast<int>(kBase) + 10, rgb(34, 34, 40));
  const Point derrick[] = {{278, kBase}, {282, kBase - 30}, {284, kBase - 30}, {290, kBase}};
  fillPolygon(image, derrick, [](int x, int) { return x > 283 ? rgb(120, 122, 134) : rgb(60, 62, 72); });
  for (int y = static_cast<int>(kBase) - 26; y < static_cast<int>(kBase); y += 4)
    drawLine(image, {279.5f + (kBase - static_cast<float>(y)) * 0.0f, static_cast<float>(y)},
             {288.5f - (kBase - static_cast<float>(y)) * 0.18f, static_cast<float>(y + 3)}, rgb(26, 26, 32));
  drawLine(image, {283, kBase - 30}, {306, kBase - 20}, rgb(110, 114, 124));  // the crane's arm
  drawLine(image, {306, kBase - 20}, {306, kBase - 8}, rgb(70, 72, 80));      // and its cable
  for (int y = static_cast<int>(kBase) + 11; y < static_cast<int>(kBase) + 40; ++y) {
    const float down = static_cast<float>(y) - kBase - 11;
    for (int x = static_cast<int>(284 - down * 0.35f); x <= static_cast<int>(284 + down * 0.35f); ++x)
      image.add(x, y, rgb(255, 210, 130) * (0.28f * (1 - down / 29)));
  }
  for (const Point beacon : {Point{283, kBase - 32}, Point{306, kBase - 21}, Point{251, kBase - 1}}) {
    addGlow(image, beacon, 5, rgb(255, 90, 60) * 0.6f, 2);
    image.set(static_cast<int>(beacon.x), static_cast<int>(beacon.y), rgb(255, 200, 180));
  }
  // An ore hauler leaving the rig, its drive towards us.
  const Point hull[] = {{222, 104}, {240, 98}, {248, 102}, {240, 107}, {224, 108}};
  fillPolygon(image, hull, [](int, int y) { return y < 103 ? rgb(140, 130, 120) : rgb(40, 38, 40); });
  addGlow(image, {222, 106}, 9, rgb(80, 150, 255) * 0.5f, 2);
  image.set(221, 106, rgb(220, 240, 255));
  return image;
}

}  // namespace pictures
