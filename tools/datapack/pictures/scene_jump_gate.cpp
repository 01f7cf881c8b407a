// A jump gate: a ring of machinery the size of a moon, its throat a whirl of blue light, with a
// convoy lining up to pass through.
#include <array>
#include <cmath>

#include "datapack/pictures/scenes.h"

namespace pictures {
namespace {

constexpr Ring kGate{{232, 100}, 0.62f, 0.25f};
constexpr float kThroat = 58;
constexpr float kRim = 70;

void paintRim(RgbImage& image, bool nearHalf) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 130; x < kWidth; ++x) {
      const RingPoint p = ringPoint(kGate, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (p.nearHalf != nearHalf || p.radius < kThroat || p.radius > kRim) continue;
      const float across = (p.radius - kThroat) / (kRim - kThroat);
      const float segment = std::fmod(p.angle * 16 / 3.14159265f, 1.0f);
      const float facing = 0.5f + 0.5f * std::cos(p.angle + 2.2f);
      float shade = 0.15f + 0.55f * facing * (0.6f + 0.4f * std::sin(across * 3.14159f));
      if (segment < 0.1f) shade *= 0.4f;
      Rgb c = rgb(160, 164, 180) * shade;
      if (segment > 0.45f && segment < 0.55f && std::abs(across - 0.5f) < 0.1f) c = rgb(120, 200, 255);
      image.at(x, y) = c;
    }
}

}  // namespace

RgbImage paintJumpGate() {
  RgbImage image;
  const GradientStop sky[] = {{0, rgb(2, 2, 8)}, {1, rgb(4, 6, 16)}};
  verticalGradient(image, sky);
  scatterStars(image, {.count = 250, .seed = 2020, .brightness = 0.8f});

  paintRim(image, false);
  // The throat: a whirl that tightens towards the middle, bright at its heart.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 130; x < kWidth; ++x) {
      const RingPoint p = ringPoint(kGate, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (p.radius >= kThroat) continue;
      const float r = p.radius / kThroat;
      const float twist = p.angle + 3.5f / (r + 0.25f);
      const float arms = 0.5f + 0.5f * std::sin(twist * 3);
      const float grain = fractalNoise(std::cos(twist) * 3 + 5, std::sin(twist) * 3 + r * 4, 2021, 3);
      const float light = std::pow(1 - r, 1.6f) + 0.45f * arms * grain * (1 - r * 0.7f);
      const float edge = smoothstep(1.0f, 0.9f, r);
      image.at(x, y) = mix(image.at(x, y), rgb(20, 60, 160) * light + rgb(200, 240, 255) * std::pow(1 - r, 6.0f), edge);
    }
  paintRim(image, true);
  // The convoy: small hulls with drive glows, in line towards the throat.
  const std::array<Point, 4> convoy{{{150, 168}, {170, 156}, {188, 145}, {204, 136}}};
  float size = 7;
  for (const Point p : convoy) {
    const Point hull[] = {
        {p.x - size, p.y + size * 0.25f}, {p.x + size, p.y - size * 0.35f}, {p.x - size * 0.6f, p.y - size * 0.3f}};
    fillPolygon(image, hull, rgb(90, 94, 110));
    addGlow(image, {p.x - size, p.y}, size * 0.7f, rgb(120, 170, 255) * 0.6f, 2);
    size *= 0.8f;
  }
  return image;
}

}  // namespace pictures
