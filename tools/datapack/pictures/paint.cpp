/*
 * Paints gradients, stars, glows, balls, polygons, lines and rocks into an RgbImage that the
 * caller owns. The brushes work on whatever is already there, so the order of calls is the order
 * of layers. calmTextArea tones the pixels it finds, which means that anything painted over the
 * text area afterwards keeps its full brightness. Pixels are reached through image.at only at
 * coordinates already limited to the picture.
 */
#include "datapack/pictures/paint.h"

#include <algorithm>
#include <cmath>

namespace pictures {

Vec3 normalised(Vec3 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Eases from 0 at edge0 to 1 at edge1 with no slope at either end: a quarter of the way gives
// 0.0625 * 2.5 = 0.156. The edges must differ, as their distance is the divisor.
float smoothstep(float edge0, float edge1, float v) {
  const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Stops must be in rising order of `at`, since the first one at or beyond t ends the search. With
// stops at 0, 0.5 and 1, t = 0.75 falls half-way between the last two. Beyond either end the outer
// colour holds.
Rgb gradientAt(std::span<const GradientStop> stops, float t) {
  if (stops.empty()) return {};
  if (t <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i)
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      return mix(stops[i - 1].colour, stops[i].colour, span > 0 ? (t - stops[i - 1].at) / span : 1);
    }
  return stops.back().colour;
}

void verticalGradient(RgbImage& image, std::span<const GradientStop> stops) {
  for (int y = 0; y < kHeight; ++y) {
    const Rgb c = gradientAt(stops, static_cast<float>(y) / (kHeight - 1));
    for (int x = 0; x < kWidth; ++x) image.at(x, y) = c;
  }
}

void scatterStars(RgbImage& image, const StarField& field, const std::function<float(int, int)>& where) {
  Scatter scatter(field.seed);
  for (int i = 0; i < field.count; ++i) {
    // All four numbers are drawn before the visibility test, so a hidden star uses up as many as a
    // shown one and a different `where` leaves the other stars in place.
    const int x = scatter.nextInt(kWidth);
    const int y = scatter.nextInt(kHeight);
    const float size = scatter.next01();
    const float warmth = scatter.next01();
    const float visible = where(x, y);
    if (visible <= 0) continue;
    // Faint stars are many, bright ones few.
    const float strength = field.brightness * visible * (0.25f + 0.75f * size * size * size);
    const Rgb tint = warmth < 0.2f ? rgb(255, 210, 170) : warmth > 0.8f ? rgb(170, 200, 255) : rgb(235, 240, 255);
    image.add(x, y, tint * strength);
    if (field.crossEvery > 0 && i % field.crossEvery == 0) {
      const Rgb arm = tint * (strength * 0.45f);
      image.add(x - 1, y, arm);
      image.add(x + 1, y, arm);
      image.add(x, y - 1, arm);
      image.add(x, y + 1, arm);
    }
  }
}

void addGlow(RgbImage& image, Point centre, float radius, Rgb colour, float power) {
  const int x0 = std::max(0, static_cast<int>(centre.x - radius));
  const int x1 = std::min(kWidth - 1, static_cast<int>(centre.x + radius + 1));
  const int y0 = std::max(0, static_cast<int>(centre.y - radius));
  const int y1 = std::min(kHeight - 1, static_cast<int>(centre.y + radius + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = std::hypot(static_cast<float>(x) - centre.x, static_cast<float>(y) - centre.y) / radius;
      if (d >= 1) continue;
      // A higher power gathers the light at the centre: half-way out, power 2 leaves 0.25 and
      // power 4 leaves 0.0625.
      image.add(x, y, colour * std::pow(1 - d, power));
    }
}

void paintSphere(RgbImage& image, const Sphere& sphere, const std::function<Rgb(Vec3)>& surface) {
  const Vec3 light = normalised(sphere.light);
  const float r = sphere.radius;
  const int x0 = std::max(0, static_cast<int>(sphere.centre.x - r - 2));
  const int x1 = std::min(kWidth - 1, static_cast<int>(sphere.centre.x + r + 2));
  const int y0 = std::max(0, static_cast<int>(sphere.centre.y - r - 2));
  const int y1 = std::min(kHeight - 1, static_cast<int>(sphere.centre.y + r + 2));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - sphere.centre.x) / r;
      const float dy = (static_cast<float>(y) + 0.5f - sphere.centre.y) / r;
      const float d2 = dx * dx + dy * dy;
      const float d = std::sqrt(d2);
      // Cover falls from 1 half a pixel inside the rim to 0 half a pixel outside, so a pixel
      // centre exactly on the rim gets 0.5.
      const float cover = std::clamp((1 - d) * r + 0.5f, 0.0f, 1.0f);
      if (cover <= 0) continue;
      // Pixels just outside the rim have d2 above 1; the cap gives them a z of 0 instead of the
      // root of a negative number.
      const Vec3 normal{dx, dy, std::sqrt(std::max(0.0f, 1 - std::min(d2, 1.0f)))};
      const float lit = std::max(0.0f, dot(normal, light));
      // A soft terminator: light wraps a little past the half-way line.
      const float shade = sphere.ambient + (1 - sphere.ambient) * smoothstep(-0.08f, 0.6f, lit) * (0.35f + 0.65f * lit);
      Rgb c = surface(normal) * shade;
      const float rim = smoothstep(1 - sphere.atmosphereWidth, 1.0f, d);
      // Uses the unclamped dot product, not `lit`, so the glow reaches into the night side until
      // the product falls to -0.25.
      c = c + sphere.atmosphere * (rim * smoothstep(-0.25f, 0.4f, dot(normal, light)));
      image.blend(x, y, c, cover);
    }
}

namespace {

// Collects where the outline crosses the centre line of a pixel row, sorts the crossings and
// paints between successive pairs. The last point joins back to the first, so the outline need not
// repeat it.
template <typename ColourAt>
void scanPolygon(RgbImage& image, std::span<const Point> outline, ColourAt colourAt) {
  if (outline.size() < 3) return;
  float top = outline[0].y;
  float bottom = outline[0].y;
  for (const Point& p : outline) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const int y0 = std::max(0, static_cast<int>(std::floor(top)));
  const int y1 = std::min(kHeight - 1, static_cast<int>(std::ceil(bottom)));
  std::vector<float> crossings;
  for (int y = y0; y <= y1; ++y) {
    const float sy = static_cast<float>(y) + 0.5f;
    crossings.clear();
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const Point a = outline[i];
      const Point b = outline[(i + 1) % outline.size()];
      // An edge counts only one of its ends, so a corner on the sample line where the outline
      // passes through gives one crossing and the pairs stay matched. Level edges never qualify,
      // which keeps the divisor below from being 0.
      if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
        crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // The right end is left out, so neighbours sharing an edge don't both paint it: crossings at
      // 10.2 and 14.6 fill 10 to 14, and a shape starting at 14.6 begins at 15.
      const int xa = std::max(0, static_cast<int>(std::lround(crossings[i])));
      const int xb = std::min(kWidth - 1, static_cast<int>(std::lround(crossings[i + 1])) - 1);
      for (int x = xa; x <= xb; ++x) image.at(x, y) = colourAt(x, y);
    }
  }
}

}  // namespace

void fillPolygon(RgbImage& image, std::span<const Point> outline, Rgb colour) {
  scanPolygon(image, outline, [colour](int, int) { return colour; });
}

void fillPolygon(RgbImage& image, std::span<const Point> outline, const std::function<Rgb(int, int)>& colour) {
  scanPolygon(image, outline, colour);
}

void drawLine(RgbImage& image, Point a, Point b, Rgb colour) {
  // One step per pixel of the longer axis leaves no gaps. If both ends coincide, count is 0 and a
  // single pixel is set.
  const float steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  const int count = static_cast<int>(std::ceil(steps));
  for (int i = 0; i <= count; ++i) {
    const float t = count == 0 ? 0 : static_cast<float>(i) / static_cast<float>(count);
    image.set(static_cast<int>(std::floor(a.x + (b.x - a.x) * t)), static_cast<int>(std::floor(a.y + (b.y - a.y) * t)),
              colour);
  }
}

void fillRect(RgbImage& image, int x0, int y0, int x1, int y1, Rgb colour) {
  for (int y = std::max(0, y0); y <= std::min(kHeight - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(kWidth - 1, x1); ++x) image.at(x, y) = colour;
}

void calmTextArea(RgbImage& image, const TextCalm& calm) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float weight = 1 - smoothstep(static_cast<float>(calm.calmWidth),
                                          static_cast<float>(calm.calmWidth + calm.fade), static_cast<float>(x));
      if (weight <= 0) continue;
      Rgb c = clamped(image.at(x, y));
      const float lum = luminance(c);
      // Only light above the knee is toned down, so the dark sky keeps its own smooth shades.
      if (lum <= calm.knee) continue;
      // With the default TextCalm, luminance 0.5 at weight 1 becomes min(0.28, 0.08 + 0.42 * 0.6)
      // = 0.28. At weight 0.5, keep is 0.8 and the ceiling 0.64, which gives 0.416.
      const float keep = 1 - (1 - calm.keep) * weight;
      const float ceiling = calm.ceiling + (1 - calm.ceiling) * (1 - weight);
      const float toned = std::min(ceiling, calm.knee + (lum - calm.knee) * keep);
      image.at(x, y) = c * (toned / lum);
    }
}

RingPoint ringPoint(const Ring& ring, float x, float y) {
  const float dx = x - ring.centre.x;
  const float dy = y - ring.centre.y;
  const float c = std::cos(ring.turn);
  const float s = std::sin(ring.turn);
  // Turning the offset back by `turn` lays the major axis along u, and dividing by `tilt` undoes
  // the squash, so `tilt` must not be 0. With tilt 0.3 and no turn, a point 12 pixels below the
  // centre gets v = 40: radius 40, angle pi / 2, near half.
  const float u = dx * c + dy * s;
  const float v = (-dx * s + dy * c) / ring.tilt;
  float angle = std::atan2(v, u);
  if (angle < 0) angle += 6.2831853f;
  return {std::hypot(u, v), angle, v > 0};
}

void paintRock(RgbImage& image, const Rock& rock) {
  const Vec3 light = normalised(rock.light);
  // The noise stays within 0 to 1, so the outline never passes radius * (1 + roughness) and this
  // box holds the whole rock.
  const float reach = rock.radius * (1 + rock.roughness) + 2;
  const auto outline = [&rock](float angle) {
    // Sampling the noise along a circle makes the outline meet itself where the angle jumps from
    // pi to -pi.
    const float n = fractalNoise(std::cos(angle) * 1.7f + 5, std::sin(angle) * 1.7f + 5, rock.seed, 3);
    return rock.radius * (1 + rock.roughness * (2 * n - 1));
  };
  for (int y = static_cast<int>(rock.centre.y - reach); y <= static_cast<int>(rock.centre.y + reach); ++y)
    for (int x = static_cast<int>(rock.centre.x - reach); x <= static_cast<int>(rock.centre.x + reach); ++x) {
      if (!image.inside(x, y)) continue;
      const float dx = static_cast<float>(x) + 0.5f - rock.centre.x;
      const float dy = static_cast<float>(y) + 0.5f - rock.centre.y;
      const float r = outline(std::atan2(dy, dx));
      const float d = std::hypot(dx, dy) / r;
      if (d >= 1) continue;
      // Bumps: the normal leans with the slope of a noise field over the face.
      // Bumps and pits scale with the rock, so small rocks stay smooth and large ones rugged.
      const float scale = 6.0f / std::max(rock.radius, 10.0f);
      const float bump = 0.5f;
      const float nx = fractalNoise(dx * scale + 31, dy * scale, rock.seed + 7, 3) - 0.5f;
      const float ny = fractalNoise(dx * scale, dy * scale + 17, rock.seed + 9, 3) - 0.5f;
      const Vec3 normal = normalised({dx / r + bump * nx, dy / r + bump * ny, std::sqrt(1 - d * d)});
      const float lit = std::max(0.0f, dot(normal, light));
      float grime = 0.8f + 0.4f * fractalNoise(dx * scale * 0.7f + 3, dy * scale * 0.7f, rock.seed + 11, 2);
      // Pits: the rim towards the light is lit, the floor beyond it dark.
      const float pu = dx * scale * 0.8f;
      const float pv = dy * scale * 0.8f;
      const auto cu = static_cast<std::int32_t>(std::floor(pu));
      const auto cv = static_cast<std::int32_t>(std::floor(pv));
      // About a third of the square cells hold a pit. Its centre keeps to the middle half of the
      // cell and its radius below 0.26, so it hardly leaves the cell and neighbouring cells need
      // no lookup.
      if (rock.radius > 12 && hash01(cu, cv, rock.seed + 13) < 0.35f) {
        const float ox = pu - (static_cast<float>(cu) + 0.25f + 0.5f * hash01(cu, cv, rock.seed + 15));
        const float oy = pv - (static_cast<float>(cv) + 0.25f + 0.5f * hash01(cu, cv, rock.seed + 16));
        const float pit = std::hypot(ox, oy) / (0.1f + 0.16f * hash01(cu, cv, rock.seed + 14));
        // An offset of 0.2 along the light gives the factor 0.55 and one of 0.2 against it gives
        // 1, so a pit can darken the rock but not brighten it.
        if (pit < 1) grime *= 0.55f + 0.45f * std::clamp(0.5f - (ox * light.x + oy * light.y) * 2.5f, 0.0f, 1.0f);
      }
      image.at(x, y) = rock.colour * ((rock.ambient + (1 - rock.ambient) * lit) * grime);
    }
}

}  // namespace pictures
