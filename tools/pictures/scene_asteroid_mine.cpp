// A mining rig dug into a great asteroid, its work lights burning, amid a drift of rocks lit by a
// small white sun.
#include <array>
#include <cmath>

#include "scenes.h"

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
      {{60, 150}, 3, 0.3f, 1, kLight, rgb(80, 70, 62)},   {{110, 60}, 4, 0.3f, 2, kLight, rgb(80, 70, 62)},
      {{150, 118}, 5, 0.3f, 3, kLight, rgb(90, 80, 70)},  {{188, 30}, 6, 0.3f, 4, kLight, rgb(100, 88, 76)},
      {{214, 150}, 9, 0.3f, 5, kLight, rgb(110, 96, 82)}, {{300, 92}, 8, 0.3f, 6, kLight, rgb(120, 104, 88)},
      {{246, 58}, 14, 0.28f, 7, kLight, rgb(130, 112, 94)}, {{176, 186}, 12, 0.3f, 8, kLight, rgb(120, 104, 88)},
      {{286, 18}, 5, 0.3f, 9, kLight, rgb(120, 104, 88)}, {{204, 92}, 4, 0.3f, 10, kLight, rgb(110, 96, 82)},
      {{138, 30}, 3, 0.3f, 11, kLight, rgb(90, 80, 70)},  {{272, 164}, 58, 0.18f, 12, kLight, rgb(140, 118, 98)},
  }};
  for (const Rock& rock : drift) paintRock(image, rock);

  // The rig on the great rock: a gantry, a shaft of light down into the pit, and beacons.
  fillRect(image, 238, 118, 262, 121, rgb(60, 62, 70));
  fillRect(image, 240, 104, 242, 118, rgb(80, 84, 94));
  fillRect(image, 258, 100, 260, 118, rgb(80, 84, 94));
  fillRect(image, 240, 100, 260, 102, rgb(90, 94, 104));
  for (int y = 122; y < 146; ++y) {
    const float spread = static_cast<float>(y - 122) * 0.35f;
    for (int x = static_cast<int>(250 - spread); x <= static_cast<int>(250 + spread); ++x)
      image.add(x, y, rgb(255, 210, 130) * (0.35f * (1 - static_cast<float>(y - 122) / 24)));
  }
  for (const Point beacon : {Point{241, 99}, Point{259, 97}, Point{262, 117}}) {
    addGlow(image, beacon, 5, rgb(255, 90, 60) * 0.6f, 2);
    image.set(static_cast<int>(beacon.x), static_cast<int>(beacon.y), rgb(255, 200, 180));
  }
  // An ore hauler leaving, its drive towards us.
  const Point hull[] = {{196, 128}, {214, 122}, {222, 126}, {214, 131}, {198, 132}};
  fillPolygon(image, hull, [](int, int y) { return y < 127 ? rgb(140, 130, 120) : rgb(40, 38, 40); });
  addGlow(image, {196, 130}, 9, rgb(80, 150, 255) * 0.5f, 2);
  image.set(195, 130, rgb(220, 240, 255));
  return image;
}

}  // namespace pictures
