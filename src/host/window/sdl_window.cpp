#include "host/window/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "host/core/frames/dac_widening.h"

namespace host {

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

SdlWindow::~SdlWindow() {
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
  mappedDac_.reset();
  changes_.forget();
  pushAll_ = true;
}

void SdlWindow::mapColours(const std::array<std::uint8_t, 768>& dac) {
  if (mappedDac_ == dac) return;
  const SDL_PixelFormat* format = (canvas_ != nullptr ? canvas_ : surface_)->format;
  const std::array<Rgb, 256> colours = dacColours(dac);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours_[i] = SDL_MapRGB(format, colours[i].red, colours[i].green, colours[i].blue);
  }
  mappedDac_ = dac;
}

void SdlWindow::present(std::span<const std::uint8_t> frame, const std::array<std::uint8_t, 768>& dac) {
  if (!shown_) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) adopt(surface);

  const std::vector<RowSpan> runs = changes_.take(frame, dac);
  if (runs.empty() && !pushAll_) return;
  mapColours(dac);

  SDL_Surface* target = canvas_ != nullptr ? canvas_ : surface;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  const int pitch = target->pitch / 4;
  for (const RowSpan& run : runs) {
    scaler_->draw(frame, colours_, run, static_cast<std::uint32_t*>(target->pixels), pitch, target->w, target->h);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

  std::vector<SDL_Rect> rects;
  const PictureArea& area = scaler_->area();
  for (const RowSpan& run : runs) {
    const RowSpan rows = scaler_->areaRows(run);
    SDL_Rect rect{area.x, area.y + rows.first, area.width, rows.count};
    if (SDL_IntersectRect(&rect, &surface->clip_rect, &rect) == SDL_TRUE) rects.push_back(rect);
  }
  if (canvas_ != nullptr) {
    for (SDL_Rect rect : rects) SDL_BlitSurface(canvas_, &rect, surface, &rect);
  }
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
