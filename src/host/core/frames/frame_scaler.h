// Where the 320 x 200 frame lands in a window, and how it is scaled there: shown at 4:3 (as the
// monitor showed it, 320 x 240 logical), at the largest whole multiple that fits, centred, each
// window pixel taking the colour of the frame pixel under its centre.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace host {

inline constexpr int kFrameWidth = 320;
inline constexpr int kFrameHeight = 200;
inline constexpr int kLogicalHeight = 240;  // the frame's height at 4:3
inline constexpr std::size_t kFramePixels = std::size_t{kFrameWidth} * kFrameHeight;

struct PictureArea {
  int x = 0;
  int y = 0;
  int width = kFrameWidth;
  int height = kLogicalHeight;
};

// The picture area in a window of this size: 320k x 240k for the largest k that fits (at least 1),
// centred; a window smaller than 320 x 240 shows the picture's top-left part.
PictureArea pictureArea(int windowWidth, int windowHeight);

// Frame rows first to first + count - 1.
struct RowSpan {
  int first = 0;
  int count = 0;
};

class FrameScaler {
 public:
  explicit FrameScaler(PictureArea area);

  const PictureArea& area() const { return area_; }
  int sourceColumn(int areaColumn) const { return sourceColumn_[static_cast<std::size_t>(areaColumn)]; }
  int sourceRow(int areaRow) const { return sourceRow_[static_cast<std::size_t>(areaRow)]; }
  // The area rows that show frame rows `frameRows` (relative to the area's top).
  RowSpan areaRows(RowSpan frameRows) const;

  // Draws frame rows `frameRows` into 32-bit pixels whose rows are `pitch` pixels apart, the top-left
  // of the window at pixels[0]; `colours` gives each palette index its pixel value. Only the part of
  // the area that lies inside a window of `windowWidth` x `windowHeight` is written.
  void draw(std::span<const std::uint8_t> frame, const std::uint32_t (&colours)[256], RowSpan frameRows,
            std::uint32_t* pixels, int pitch, int windowWidth, int windowHeight) const;
  // The same from a frame whose pixels are window pixel values already (the screen with a host's
  // drawing laid over it), 320 x 200.
  void draw(std::span<const std::uint32_t> shown, RowSpan frameRows, std::uint32_t* pixels, int pitch, int windowWidth,
            int windowHeight) const;

 private:
  PictureArea area_;
  std::vector<int> sourceColumn_;
  std::vector<int> sourceRow_;
  std::vector<int> firstAreaRow_;  // per frame row, and one past the last
};

}  // namespace host
