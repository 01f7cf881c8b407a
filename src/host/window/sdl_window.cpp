/*
 * Draws a palette frame, with or without an overlay, into an SDL window's surface and pushes the
 * changed parts to the screen. Each present fetches the surface, adopts it if it is new, draws the
 * rows that differ, turns them into window rectangles and updates those, or the whole window when
 * a full push is due. Two records of what is shown exist, one for the plain frame and one for the
 * overlaid one; each path drops the other's record, so a switch between them redraws from scratch.
 * Nothing is drawn before the window has been shown.
 */
#include "host/window/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "host/core/frames/dac_widening.h"

namespace host {

// When the display cannot be asked, or is smaller than one unscaled picture, the scale comes back
// unchanged and `note` is left alone; past that check both quotients are at least 1. With 320 x
// 240 units, scale 4 on a usable 1280 x 720 gives min(4, 4, 3) = 3.
int SdlWindow::fittingScale(int scale, std::string& note) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w < kFrameWidth || usable.h < kLogicalHeight) return scale;
  const int fits = std::min({scale, usable.w / kFrameWidth, usable.h / kLogicalHeight});
  if (fits < scale) {
    note = "--scale " + std::to_string(scale) + " does not fit the screen's " + std::to_string(usable.w) + " x " +
           std::to_string(usable.h) + "; the window opens at scale " + std::to_string(fits);
  }
  return fits;
}

// The window stays hidden until show() is called, and present() returns early until then. `error`
// is written only on failure.
std::unique_ptr<SdlWindow> SdlWindow::make(const std::string& title, int scale, bool fullscreen, std::string& error) {
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kFrameWidth * scale, kLogicalHeight * scale, flags);
  if (window == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kFrameWidth, kLogicalHeight);
  return std::make_unique<SdlWindow>(window);
}

void SdlWindow::pointAsHand(bool hand) {
  if (hand == showsHand_) return;
  if (hand && hand_ == nullptr) hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  // Without a hand cursor the arrow stays and `showsHand_` stays false, so the next call with true
  // tries again.
  if (hand && hand_ == nullptr) return;
  SDL_SetCursor(hand ? hand_ : SDL_GetDefaultCursor());
  showsHand_ = hand;
}

// `surface_` is not freed here: it belongs to the window and goes with it.
SdlWindow::~SdlWindow() {
  if (hand_ != nullptr) SDL_FreeCursor(hand_);
  if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::show() {
  SDL_ShowWindow(window_);
  shown_ = true;
  pushAll_ = true;
}

void SdlWindow::toggleFullscreen() {
  const bool isFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, isFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  pushAll_ = true;
}

// Empty until the first present has adopted a surface, since the scaler comes from there. The
// right and bottom edges are exclusive: an area at x 10, 640 wide, takes 10 to 649.
std::optional<std::pair<int, int>> SdlWindow::framePixelAt(int x, int y) const {
  if (!scaler_) return std::nullopt;
  const PictureArea& area = scaler_->area();
  if (x < area.x || y < area.y || x >= area.x + area.width || y >= area.y + area.height) return std::nullopt;
  return std::pair{scaler_->sourceColumn(x - area.x), scaler_->sourceRow(y - area.y)};
}

void SdlWindow::adopt(SDL_Surface* surface) {
  surface_ = surface;
  surfaceWidth_ = surface->w;
  surfaceHeight_ = surface->h;
  scaler_.emplace(pictureArea(surface->w, surface->h));
  if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
  canvas_ = nullptr;
  if (surface->format->BytesPerPixel != 4) {
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  if (canvas_ != nullptr) SDL_FillRect(canvas_, nullptr, SDL_MapRGB(canvas_->format, 0, 0, 0));
  // The new surface may have another pixel format and holds only black, so the mapped colours and
  // both records of what is shown no longer hold.
  mappedDac_.reset();
  changes_.forget();
  shownWithOverlay_.clear();
  pushAll_ = true;
}

void SdlWindow::mapColours(const std::array<std::uint8_t, 768>& dac) {
  // Mapping is repeated only when the palette differs from the last one mapped; adopt() clears
  // that memory, as the values also depend on the surface's format.
  if (mappedDac_ == dac) return;
  const SDL_PixelFormat* format = (canvas_ != nullptr ? canvas_ : surface_)->format;
  const std::array<Rgb, 256> colours = dacColours(dac);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours_[i] = SDL_MapRGB(format, colours[i].red, colours[i].green, colours[i].blue);
  }
  mappedDac_ = dac;
}

std::vector<RowSpan> SdlWindow::drawWithOverlay(std::span<const std::uint8_t> frame,
                                                const std::array<std::uint8_t, 768>& dac, const Overlay& overlay,
                                                SDL_Surface* target) {
  const std::vector<Rgb> shown = composite(frame, dac, overlay);
  std::vector<std::uint32_t> pixels(shown.size());
  // The target is 32 bits a pixel, packed: SDL_MapRGB's own sum, without a call for every pixel.
  const SDL_PixelFormat* format = target->format;
  // Loss drops the low bits the format has no room for, shift moves the rest into place: red 0x12
  // with loss 0 and shift 16 gives 0x120000.
  const auto channel = [](std::uint8_t value, Uint8 loss, Uint8 shift) { return (Uint32{value} >> loss) << shift; };
  for (std::size_t i = 0; i < shown.size(); ++i) {
    pixels[i] = channel(shown[i].red, format->Rloss, format->Rshift) |
                channel(shown[i].green, format->Gloss, format->Gshift) |
                channel(shown[i].blue, format->Bloss, format->Bshift) | format->Amask;
  }
  // Only the rows that differ from what the window shows are drawn: the index's pulse under a
  // short line still changes one row of text.
  const bool all = shownWithOverlay_.size() != pixels.size() || pushAll_;
  std::vector<RowSpan> runs;
  for (int row = 0; row < kFrameHeight; ++row) {
    const auto first = static_cast<std::ptrdiff_t>(row) * kFrameWidth;
    // `all` has to be tested first: the old pixels may be empty, and comparing against them would
    // read past their end.
    const bool differs = all || !std::equal(pixels.begin() + first, pixels.begin() + first + kFrameWidth,
                                            shownWithOverlay_.begin() + first);
    if (!differs) continue;
    // Neighbouring rows join into one run: rows 4, 5 and 9 give {4, 2} and {9, 1}.
    if (!runs.empty() && runs.back().first + runs.back().count == row) ++runs.back().count;
    else runs.push_back(RowSpan{row, 1});
  }
  // SDL counts the pitch in bytes, the scaler steps in 32-bit pixels.
  const int pitch = target->pitch / 4;
  for (const RowSpan& run : runs) {
    scaler_->draw(pixels, run, static_cast<std::uint32_t*>(target->pixels), pitch, target->w, target->h);
  }
  // Kept only after drawing, which still reads `pixels`.
  shownWithOverlay_ = std::move(pixels);
  return runs;
}

void SdlWindow::present(std::span<const std::uint8_t> frame, const std::array<std::uint8_t, 768>& dac,
                        const Overlay* overlay) {
  if (!shown_) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  // The size is compared as well as the pointer, because a new surface can be allocated at the old
  // one's address.
  if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) adopt(surface);

  SDL_Surface* target = canvas_ != nullptr ? canvas_ : surface;
  std::vector<RowSpan> runs;
  if (overlay != nullptr) {
    // The frame alone is drawn afresh once the overlay goes.
    changes_.forget();
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    runs = drawWithOverlay(frame, dac, *overlay, target);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (runs.empty() && !pushAll_) return;
  } else {
    // The last present had an overlay, so the window holds pixels that the plain frame's record
    // knows nothing about.
    if (!shownWithOverlay_.empty()) {
      shownWithOverlay_.clear();
      changes_.forget();
    }
    runs = changes_.take(frame, dac);
    // With no changed rows but a full push due, the surface still holds the picture and the push
    // below is enough.
    if (runs.empty() && !pushAll_) return;
    mapColours(dac);
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    const int pitch = target->pitch / 4;
    for (const RowSpan& run : runs) {
      scaler_->draw(frame, colours_, run, static_cast<std::uint32_t*>(target->pixels), pitch, target->w, target->h);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  }

  std::vector<SDL_Rect> rects;
  const PictureArea& area = scaler_->area();
  for (const RowSpan& run : runs) {
    const RowSpan rows = scaler_->areaRows(run);
    SDL_Rect rect{area.x, area.y + rows.first, area.width, rows.count};
    // Clipped to the surface, so that no rectangle handed to SDL reaches outside it; one that lies
    // wholly outside is dropped.
    if (SDL_IntersectRect(&rect, &surface->clip_rect, &rect) == SDL_TRUE) rects.push_back(rect);
  }
  if (canvas_ != nullptr) {
    // `rect` is a copy because SDL_BlitSurface writes the clipped result back into its destination
    // rectangle. Canvas and surface have the same size, so one rectangle serves for both.
    for (SDL_Rect rect : rects) SDL_BlitSurface(canvas_, &rect, surface, &rect);
  }
  // A full push also carries the black borders around the picture, which the row rectangles never
  // cover.
  if (pushAll_) {
    SDL_UpdateWindowSurface(window_);
    pushAll_ = false;
    ++pushes_;
    pushedRows_ += static_cast<std::uint64_t>(surface->h);
  } else if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    ++pushes_;
    for (const SDL_Rect& rect : rects) pushedRows_ += static_cast<std::uint64_t>(rect.h);
  }
}

}  // namespace host
