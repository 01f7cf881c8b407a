// The least a window can cost for what the pulsing index shows: a window at three times 320 x 240
// through SDL's window surface that changes the same band of rows (one row of text, eight rows of
// the 320 x 200 frame) at the index's rate, fifty times a second, pushes only that band and sleeps
// on the window's events in between. Runs until it is ended or its window is closed.
//   vxl-sdl-strip [SCALE [FRAME_ROWS [RATE]]]
#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

int argument(int argc, char** argv, int at, int fallback) { return argc > at ? std::atoi(argv[at]) : fallback; }

}  // namespace

int main(int argc, char** argv) {
  const int scale = argument(argc, argv, 1, 3);
  const int frameRows = argument(argc, argv, 2, 8);
  const int rate = argument(argc, argv, 3, 50);
  if (scale < 1 || frameRows < 1 || frameRows > 200 || rate < 1 || rate > 1000) {
    std::fprintf(stderr, "usage: vxl-sdl-strip [SCALE [FRAME_ROWS [RATE]]]\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "vxl-sdl-strip: %s\n", SDL_GetError());
    return 1;
  }
  const int width = 320 * scale;
  const int height = 240 * scale;
  SDL_Window* window =
      SDL_CreateWindow("vxl-sdl-strip", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    std::fprintf(stderr, "vxl-sdl-strip: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(surface, nullptr, 0);
  SDL_UpdateWindowSurface(window);
  // The band of window rows that frame rows 96 .. 96 + frameRows - 1 cover at 4:3.
  SDL_Rect band{0, 96 * height / 200, width, (frameRows * height + 199) / 200};
  const Uint32 period = 1000u / static_cast<Uint32>(rate);
  Uint32 next = SDL_GetTicks();
  std::uint8_t shade = 0;
  for (bool open = true; open;) {
    shade = static_cast<std::uint8_t>(shade + 16);
    SDL_FillRect(surface, &band, SDL_MapRGB(surface->format, 0, shade, shade));
    SDL_UpdateWindowSurfaceRects(window, &band, 1);
    next += period;
    for (;;) {
      const Uint32 now = SDL_GetTicks();
      if (static_cast<std::int32_t>(next - now) <= 0) break;
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(next - now)) && event.type == SDL_QUIT) open = false;
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
