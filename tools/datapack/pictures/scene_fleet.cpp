// A battle fleet under way, lit from behind by a red sun: a flagship close by, escorts in echelon
// trailing off into the distance, every hull with its blue drive glow.
#include <array>
#include <cmath>
#include <cstdint>

#include "datapack/pictures/scenes.h"

namespace pictures {
namespace {

constexpr Point kSun{300, 18};

struct Ship {
  Point at;  // the middle of the drive section
  float length;
  float heading;  // radians, 0 pointing right
};

// The hull outline, in lengths: the bow at x = 1, the drives at x = 0, y downwards.
constexpr std::array<Point, 14> kHull{{
    {1.00f, 0.00f},
    {0.70f, -0.05f},
    {0.52f, -0.07f},
    {0.40f, -0.09f},
    {0.34f, -0.15f},
    {0.26f, -0.15f},
    {0.22f, -0.21f},
    {0.14f, -0.21f},
    {0.10f, -0.11f},
    {0.00f, -0.11f},
    {0.00f, 0.10f},
    {0.16f, 0.13f},
    {0.46f, 0.09f},
    {0.72f, 0.04f},
}};

void paintShip(RgbImage& image, const Ship& ship) {
  const float c = std::cos(ship.heading);
  const float s = std::sin(ship.heading);
  const auto toScreen = [&](Point p) {
    return Point{ship.at.x + (p.x * c - p.y * s) * ship.length, ship.at.y + (p.x * s + p.y * c) * ship.length};
  };
  std::array<Point, kHull.size()> outline{};
  for (std::size_t i = 0; i < kHull.size(); ++i) outline[i] = toScreen(kHull[i]);
  const float detail = std::clamp(ship.length / 120.0f, 0.2f, 1.0f);
  fillPolygon(image, outline, [&](int x, int y) {
    // Back into hull coordinates to light the upper flank and draw the plating.
    const float dx = (static_cast<float>(x) + 0.5f - ship.at.x) / ship.length;
    const float dy = (static_cast<float>(y) + 0.5f - ship.at.y) / ship.length;
    const float u = dx * c + dy * s;
    const float v = -dx * s + dy * c;
    const float top = smoothstep(0.02f, -0.12f, v);
    Rgb hull = mix(rgb(18, 18, 26), rgb(120, 96, 92), top * 0.8f);
    // Plating: blocks of slightly different shades, larger than a pixel even on the escorts.
    if (ship.length > 40) {
      const auto panelU = static_cast<std::int32_t>(std::floor(u * 16));
      const auto panelV = static_cast<std::int32_t>(std::floor(v * 40));
      hull = hull * (0.82f + 0.3f * hash01(panelU, panelV, 131));
    }
    if (ship.length > 40 && std::abs(v + 0.035f) < 0.006f && hash01(x, y, 3) < 0.6f) hull = rgb(255, 200, 120) * 0.8f;
    return hull;
  });
  // The red sun catches the upper edges.
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Point a = outline[i];
    const Point b = outline[(i + 1) % outline.size()];
    const bool facesUp = kHull[(i + 1) % kHull.size()].x <= kHull[i].x;  // the upper side runs bow to stern
    if (facesUp && i + 1 < 10) drawLine(image, a, b, mix(rgb(200, 110, 80), rgb(255, 170, 120), detail));
  }
  // The drives.
  for (const float side : {-0.06f, 0.06f}) {
    const Point drive = toScreen({-0.01f, side});
    addGlow(image, drive, 0.16f * ship.length, rgb(70, 130, 255) * 0.5f, 2);
    addGlow(image, drive, 0.05f * ship.length + 0.8f, rgb(210, 235, 255), 1.2f);
  }
}

}  // namespace

RgbImage paintFleet() {
  RgbImage image;
  const GradientStop sky[] = {{0, rgb(14, 4, 14)}, {0.5f, rgb(6, 3, 14)}, {1, rgb(2, 2, 8)}};
  verticalGradient(image, sky);
  // A wash of the red sun's light over the upper right.
  addGlow(image, kSun, 260, rgb(90, 24, 20) * 0.5f, 2.2f);
  scatterStars(image, {.count = 220, .seed = 1313, .brightness = 0.7f});
  addGlow(image, kSun, 40, rgb(255, 120, 70) * 0.6f, 2);
  addGlow(image, kSun, 10, rgb(255, 230, 200), 1.2f);

  const float heading = -0.2f;
  const std::array<Ship, 9> fleet{{
      {{96, 60}, 14, heading},
      {{150, 40}, 16, heading},
      {{126, 96}, 20, heading},
      {{196, 62}, 26, heading},
      {{168, 128}, 32, heading},
      {{250, 96}, 40, heading},
      {{282, 54}, 22, heading},
      {{262, 184}, 48, heading},
      {{140, 172}, 130, heading},
  }};
  for (const Ship& ship : fleet) paintShip(image, ship);
  return image;
}

}  // namespace pictures
