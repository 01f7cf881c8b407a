// The brushes the scenes are painted with. Everything paints into an RgbImage; shapes are
// anti-aliased only where an edge would otherwise look torn, since every soft edge costs bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "datapack/pictures/noise.h"
#include "shared/title_art/rgb_image.h"

namespace pictures {

struct Point {
  float x = 0;
  float y = 0;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
};
Vec3 normalised(Vec3 v);
float dot(Vec3 a, Vec3 b);

float smoothstep(float edge0, float edge1, float v);

// A colour at a height of the screen, 0 at the top and 1 at the bottom.
struct GradientStop {
  float at;
  Rgb colour;
};
Rgb gradientAt(std::span<const GradientStop> stops, float t);
// Fills the whole picture, row by row, with a gradient from top to bottom.
void verticalGradient(RgbImage& image, std::span<const GradientStop> stops);

// Scatters `count` stars, most of them faint single pixels, a few bright with a small cross.
// `where` says how visible a star may be at a place (0 hides it), so that nebulae and planets
// keep their own stars or none.
struct StarField {
  int count = 200;
  std::uint32_t seed = 1;
  float brightness = 1;
  int crossEvery = 40;  // one star in this many gets a cross
};
void scatterStars(
    RgbImage& image, const StarField& field,
    const std::function<float(int, int)>& where = [](int, int) { return 1.0f; });

// Adds light that falls off from a centre: 1 at the centre, 0 at `radius`, shaped by `power`.
void addGlow(RgbImage& image, Point centre, float radius, Rgb colour, float power = 2);

// A lit ball. For every pixel inside the disc, `surface` gives the colour of the ground at the
// point of the sphere (unit normal, x right, y down, z towards the viewer); the light comes from
// `light`, and `ambient` lifts the night side. The edge gets one pixel of cover for a clean rim.
struct Sphere {
  Point centre;
  float radius = 40;
  Vec3 light{1, 0, 0.3f};
  float ambient = 0.02f;
  Rgb atmosphere{0, 0, 0};  // the rim's glow on the lit side; black for none
  float atmosphereWidth = 0.12f;
};
void paintSphere(RgbImage& image, const Sphere& sphere, const std::function<Rgb(Vec3)>& surface);

// Fills a polygon (any simple outline) with a colour, or with a colour that a function gives per pixel.
void fillPolygon(RgbImage& image, std::span<const Point> outline, Rgb colour);
void fillPolygon(RgbImage& image, std::span<const Point> outline, const std::function<Rgb(int, int)>& colour);

// A line one pixel wide from `a` to `b`, clipped to the screen.
void drawLine(RgbImage& image, Point a, Point b, Rgb colour);

// A filled rectangle, clipped to the screen.
void fillRect(RgbImage& image, int x0, int y0, int x1, int y1, Rgb colour);

// Tones down the part of the picture where text is drawn: the left `calmWidth` columns fully, then
// less and less over `fade` columns. There, brightness above `knee` (as a luminance) is scaled by
// `keep` and capped at `ceiling`, so that light text with a dark shadow always reads.
struct TextCalm {
  int calmWidth = 170;
  int fade = 90;
  float knee = 0.08f;
  float keep = 0.6f;
  float ceiling = 0.28f;
};
void calmTextArea(RgbImage& image, const TextCalm& calm);

// A flat ring seen at a slant (planetary rings, a station's wheel, a gate): an ellipse whose minor
// axis is `tilt` times its major one, turned by `turn` radians. `ringPoint` gives, for a point of the
// screen, its distance from the centre in the ring's own plane (in pixels of the major axis), the
// angle around it (0 to 2 pi), and whether it lies on the near half, in front of the centre.
struct Ring {
  Point centre;
  float tilt = 0.3f;
  float turn = 0;
};
struct RingPoint {
  float radius = 0;
  float angle = 0;
  bool nearHalf = false;
};
RingPoint ringPoint(const Ring& ring, float x, float y);

// A rough ball (an asteroid): a sphere whose outline is pushed in and out by noise.
struct Rock {
  Point centre;
  float radius = 10;
  float roughness = 0.25f;
  std::uint32_t seed = 1;
  Vec3 light{1, -0.3f, 0.4f};
  Rgb colour = rgb(120, 110, 100);
  float ambient = 0.03f;
};
void paintRock(RgbImage& image, const Rock& rock);

}  // namespace pictures
