// The shore of an alien sea at dusk: a pale giant planet low in a green sky, glass spires and
// bulb-topped stalks on the headland, and the sea's long bands of reflected light.
#include <cmath>

#include "datapack/pictures/scenes.h"

namespace pictures {
namespace {

constexpr int kHorizon = 128;
constexpr Point kGiant{258, 70};
constexpr float kGiantRadius = 46;

Rgb skyAt(float y) {
  const GradientStop sky[] = {
      {0, rgb(2, 10, 16)}, {0.45f, rgb(10, 42, 48)}, {0.62f, rgb(60, 110, 96)}, {0.64f, rgb(96, 140, 110)}};
  return gradientAt(sky, y / kHeight);
}

void paintStalk(RgbImage& image, float x, float baseY, float height, float lean, float cap) {
  for (float t = 0; t < 1; t += 0.01f) {
    const float px = x + lean * t * t * height;
    const float py = baseY - t * height;
    image.set(static_cast<int>(px), static_cast<int>(py), rgb(12, 8, 16));
    image.set(static_cast<int>(px) + 1, static_cast<int>(py), rgb(12, 8, 16));
  }
  const Point top{x + lean * height, baseY - height};
  paintSphere(image, {top, cap, {1, -0.2f, 0.4f}, 0.1f}, [](Vec3) { return rgb(90, 40, 80); });
  addGlow(image, {top.x + cap * 0.3f, top.y + cap * 0.6f}, cap * 1.8f, rgb(255, 90, 200) * 0.25f, 2);
}

void paintSpire(RgbImage& image, float x, float baseY, float height, float width) {
  const Point shard[] = {{x - width, baseY}, {x + width * 0.2f, baseY - height}, {x + width, baseY}};
  fillPolygon(image, shard, [&](int px, int) {
    return static_cast<float>(px) > x + width * 0.1f ? rgb(60, 140, 150) : rgb(16, 40, 52);
  });
  image.set(static_cast<int>(x + width * 0.2f), static_cast<int>(baseY - height), rgb(200, 255, 250));
}

}  // namespace

RgbImage paintAlienShore() {
  RgbImage image;
  for (int y = 0; y < kHorizon; ++y)
    for (int x = 0; x < kWidth; ++x) image.at(x, y) = skyAt(static_cast<float>(y));
  scatterStars(image, {.count = 120, .seed = 1616, .brightness = 0.6f},
               [](int, int y) { return 1 - smoothstep(30, 90, static_cast<float>(y)); });
  paintSphere(image, {kGiant, kGiantRadius, {0.8f, 0.3f, 0.5f}, 0.05f, rgb(200, 255, 230) * 0.3f, 0.08f}, [](Vec3 n) {
    const float band = 0.5f + 0.5f * std::sin((n.y * 6 + fractalNoise(n.x * 2, n.y * 8, 161, 3)) * 3.14159f);
    return mix(rgb(170, 200, 190), rgb(220, 230, 200), band);
  });
  // The giant is half sunk behind a band of haze on the horizon.
  for (int y = kHorizon - 14; y < kHorizon; ++y)
    for (int x = 0; x < kWidth; ++x)
      image.blend(
          x, y, skyAt(static_cast<float>(y)),
          smoothstep(static_cast<float>(kHorizon - 14), static_cast<float>(kHorizon - 2), static_cast<float>(y)));

  // The sea: the sky mirrored and darkened, broken into horizontal bands by the swell.
  for (int y = kHorizon; y < kHeight; ++y) {
    const float depth = static_cast<float>(y - kHorizon) / (kHeight - kHorizon);
    for (int x = 0; x < kWidth; ++x) {
      const float swell = valueNoise(static_cast<float>(x) / (18 + 40 * depth), static_cast<float>(y) * 0.9f, 1617);
      const float mirrorY = static_cast<float>(2 * kHorizon - y) - swell * 6;
      Rgb c = skyAt(std::max(0.0f, mirrorY)) * (0.6f - 0.35f * depth);
      // Crests catch the sky's light, troughs hold the dark.
      if (swell > 0.62f) c = c * 1.5f;
      if (swell < 0.3f) c = c * 0.7f;
      // The giant's light laid across the water.
      const float path = std::exp(-std::pow((static_cast<float>(x) - kGiant.x) / (12 + 34 * depth), 2.0f));
      if (swell > 0.5f) c = c + rgb(150, 190, 170) * (path * 0.6f * (1 - 0.7f * depth));
      image.at(x, y) = c;
    }
  }

  // The headland on the right, with its growths.
  // Its crest: rising from the water's edge to the cliff top, rough with boulders.
  const auto crest = [](float fx) {
    const float shore = fx < 176 ? (176 - fx) * 1.3f : 0;
    return kHorizon + 10 + shore - 24 * smoothstep(176, 236, fx) + 10 * (fractalNoise(fx / 16, 0, 1618, 4) - 0.5f);
  };
  for (int x = 120; x < kWidth; ++x) {
    const float fx = static_cast<float>(x);
    const float top = crest(fx);
    const float next = crest(fx + 1);
    for (int y = static_cast<int>(top); y < kHeight; ++y) {
      // Rock strata, and a rim of the giant's light along the crest.
      const float strata = fractalNoise(fx / 40, static_cast<float>(y) / 5, 1619, 2);
      Rgb c = mix(rgb(10, 6, 12), rgb(22, 14, 24), smoothstep(0.45f, 0.65f, strata));
      if (static_cast<float>(y) - top < 1.5f && next > top - 0.8f) c = rgb(60, 110, 100);
      image.at(x, y) = c;
    }
  }
  paintSpire(image, 226, 124, 40, 6);
  paintSpire(image, 238, 116, 58, 7);
  paintSpire(image, 250, 112, 34, 5);
  paintStalk(image, 268, 110, 48, 0.1f, 5);
  paintStalk(image, 289, 108, 70, -0.06f, 7);
  paintStalk(image, 307, 110, 38, 0.08f, 4);
  return image;
}

}  // namespace pictures
