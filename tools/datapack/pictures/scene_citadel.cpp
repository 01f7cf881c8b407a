// The last citadel: a fortress of spires on a mountain crag under two moons, its windows lit,
// with ridge after ridge of mountains fading into the dusk.
#include <cmath>

#include "datapack/pictures/scenes.h"

namespace pictures {
namespace {

constexpr float kPeakX = 246;

// The height of a ridge line at a column, from layered noise; `peak` raises it towards the citadel.
float ridge(int x, float base, float height, std::uint32_t seed, float peak) {
  const float fx = static_cast<float>(x);
  const float rough = fractalNoise(fx / 40, 0.5f, seed, 5);
  const float crag = std::exp(-std::pow((fx - kPeakX) / 28, 2.0f)) * peak;
  return base - height * rough - crag;
}

void paintMountains(RgbImage& image, float base, float height, std::uint32_t seed, float peak, Rgb colour, Rgb rim) {
  for (int x = 0; x < kWidth; ++x) {
    const float top = ridge(x, base, height, seed, peak);
    const float slope = ridge(x + 1, base, height, seed, peak) - top;
    for (int y = std::max(0, static_cast<int>(top)); y < kHeight; ++y) {
      const float depth = (static_cast<float>(y) - top) / 60;
      Rgb c = colour * (1 - 0.5f * std::min(1.0f, depth));
      // Moonlight catches the slopes that face right.
      if (slope > 0.3f && static_cast<float>(y) - top < 2) c = c + rim;
      image.at(x, y) = c;
    }
  }
}

void paintTower(RgbImage& image, int x0, int x1, int top, int bottom, int spire) {
  const int mid = (x0 + x1) / 2;
  const Point roof[] = {{static_cast<float>(x0) - 1, static_cast<float>(top)},
                        {static_cast<float>(mid) + 0.5f, static_cast<float>(top - spire)},
                        {static_cast<float>(x1) + 2, static_cast<float>(top)}};
  fillPolygon(image, roof, rgb(22, 14, 30));
  for (int y = top; y <= bottom; ++y)
    for (int x = x0; x <= x1; ++x) {
      Rgb c = x == x1 ? rgb(70, 64, 90) : rgb(20, 14, 28);  // the moon-lit edge
      if (x > x0 && x < x1 && (y - top) % 5 == 2 && (x - x0) % 3 == 1 && hash01(x, y, 8) < 0.45f) c = rgb(255, 200, 90);
      image.at(x, y) = c;
    }
}

}  // namespace

RgbImage paintCitadel() {
  RgbImage image;
  const GradientStop sky[] = {
      {0, rgb(4, 3, 16)}, {0.45f, rgb(20, 12, 40)}, {0.72f, rgb(70, 32, 64)}, {0.85f, rgb(120, 60, 70)}};
  verticalGradient(image, sky);
  scatterStars(image, {.count = 160, .seed = 1414, .brightness = 0.7f},
               [](int, int y) { return 1 - smoothstep(40, 120, static_cast<float>(y)); });

  const Vec3 moonLight{0.7f, 0.4f, 0.6f};
  addGlow(image, {262, 44}, 70, rgb(60, 50, 80) * 0.35f, 2);
  paintSphere(image, {{262, 44}, 26, moonLight, 0.04f}, [](Vec3 n) {
    const float maria = fractalNoise(n.x * 3 + 1, n.y * 3 + 2, 141, 4);
    return mix(rgb(225, 220, 205), rgb(150, 145, 150), smoothstep(0.45f, 0.65f, maria));
  });
  paintSphere(image, {{206, 26}, 6, {1, 0.2f, 0.3f}, 0.03f}, [](Vec3) { return rgb(150, 190, 230); });

  paintMountains(image, 150, 34, 1401, 0, rgb(60, 40, 76), rgb(0, 0, 0));
  paintMountains(image, 168, 30, 1402, 46, rgb(30, 20, 44), rgb(40, 34, 60));

  // The citadel on its crag: a central spire, flanking towers, a curtain wall between.
  const int ground = static_cast<int>(ridge(static_cast<int>(kPeakX), 168, 30, 1402, 46));
  fillRect(image, 222, ground - 10, 270, ground + 6, rgb(24, 16, 32));
  for (int x = 222; x <= 270; x += 4) fillRect(image, x, ground - 12, x + 1, ground - 10, rgb(24, 16, 32));
  paintTower(image, 226, 231, ground - 30, ground, 8);
  paintTower(image, 262, 267, ground - 26, ground, 7);
  paintTower(image, 234, 239, ground - 44, ground, 12);
  paintTower(image, 251, 256, ground - 40, ground, 10);
  paintTower(image, 242, 248, ground - 64, ground, 22);
  // The beacon at the top of the spire.
  addGlow(image, {245.5f, static_cast<float>(ground - 86)}, 14, rgb(255, 120, 80) * 0.5f, 2);
  image.set(245, ground - 86, rgb(255, 220, 180));

  paintMountains(image, 192, 16, 1403, 0, rgb(10, 6, 16), rgb(0, 0, 0));
  // Lights of the lower town along the road.
  Scatter town(14);
  for (int i = 0; i < 24; ++i) {
    const int x = 200 + town.nextInt(90);
    const int y = static_cast<int>(ridge(x, 192, 16, 1403, 0)) + 3 + town.nextInt(6);
    image.set(x, y, rgb(255, 180, 80) * town.between(0.5f, 1));
  }
  return image;
}

}  // namespace pictures
