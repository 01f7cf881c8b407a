/*
 * Maps a 320 x 200 frame onto a window in two stages. pictureArea picks the scale and position;
 * the FrameScaler built from that area works out once which frame pixel lies under each area
 * pixel. Both draws then only look up those tables, clipped to the window.
 */
#include "host/core/frames/frame_scaler.h"

#include <algorithm>

namespace host {

PictureArea pictureArea(int windowWidth, int windowHeight) {
  // The division drops the remainder: a 1000 x 700 window allows 3 across and 2 down, so the scale
  // is 2 and the 640 x 480 picture lands at 180, 110.
  const int scale = std::max(1, std::min(windowWidth / kFrameWidth, windowHeight / kLogicalHeight));
  PictureArea area;
  area.width = kFrameWidth * scale;
  area.height = kLogicalHeight * scale;
  area.x = std::max(0, (windowWidth - area.width) / 2);
  area.y = std::max(0, (windowHeight - area.height) / 2);
  return area;
}

namespace {
// The source index under the centre of target pixel i when `target` pixels show `source` ones.
int underCentre(int i, int target, int source) { return static_cast<int>((2LL * i + 1) * source / (2LL * target)); }
}  // namespace

FrameScaler::FrameScaler(PictureArea area)
    : area_(area),
      sourceColumn_(static_cast<std::size_t>(area.width)),
      sourceRow_(static_cast<std::size_t>(area.height)),
      firstAreaRow_(kFrameHeight + 1, area.height) {
  for (int i = 0; i < area.width; ++i)
    sourceColumn_[static_cast<std::size_t>(i)] = underCentre(i, area.width, kFrameWidth);
  // Going from the bottom up, the last write for each frame row is its topmost area row. The area
  // needs at least 200 rows, or some frame rows would keep the initial value, area.height. The
  // extra entry keeps that value as the end of the last row.
  for (int i = area.height - 1; i >= 0; --i) {
    const int row = underCentre(i, area.height, kFrameHeight);
    sourceRow_[static_cast<std::size_t>(i)] = row;
    firstAreaRow_[static_cast<std::size_t>(row)] = i;
  }
}

// The end is where the next frame row begins. In an area 240 high, frame row 2 lies under area
// rows 2 and 3, so {2, 1} gives {2, 2}.
RowSpan FrameScaler::areaRows(RowSpan frameRows) const {
  const int first = firstAreaRow_[static_cast<std::size_t>(frameRows.first)];
  const int end = firstAreaRow_[static_cast<std::size_t>(frameRows.first) + static_cast<std::size_t>(frameRows.count)];
  return RowSpan{first, end - first};
}

void FrameScaler::draw(std::span<const std::uint8_t> frame, const std::uint32_t (&colours)[256], RowSpan frameRows,
                       std::uint32_t* pixels, int pitch, int windowWidth, int windowHeight) const {
  const RowSpan rows = areaRows(frameRows);
  // In a window smaller than the picture the area starts at 0, so this cuts off its right side and
  // the next line its bottom.
  const int columns = std::min(area_.width, windowWidth - area_.x);
  const int lastRow = std::min(rows.first + rows.count, windowHeight - area_.y);
  for (int row = rows.first; row < lastRow; ++row) {
    const std::uint8_t* source = frame.data() + static_cast<std::size_t>(sourceRow(row)) * kFrameWidth;
    std::uint32_t* target = pixels + static_cast<std::ptrdiff_t>(area_.y + row) * pitch + area_.x;
    for (int column = 0; column < columns; ++column) target[column] = colours[source[sourceColumn(column)]];
  }
}

void FrameScaler::draw(std::span<const std::uint32_t> shown, RowSpan frameRows, std::uint32_t* pixels, int pitch,
                       int windowWidth, int windowHeight) const {
  const RowSpan rows = areaRows(frameRows);
  const int columns = std::min(area_.width, windowWidth - area_.x);
  const int lastRow = std::min(rows.first + rows.count, windowHeight - area_.y);
  for (int row = rows.first; row < lastRow; ++row) {
    const std::uint32_t* source = shown.data() + static_cast<std::size_t>(sourceRow(row)) * kFrameWidth;
    std::uint32_t* target = pixels + static_cast<std::ptrdiff_t>(area_.y + row) * pitch + area_.x;
    for (int column = 0; column < columns; ++column) target[column] = source[sourceColumn(column)];
  }
}

}  // namespace host
