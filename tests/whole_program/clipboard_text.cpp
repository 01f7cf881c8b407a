// Prints the text on the X display's clipboard, as another program there would paste it: for the
// window tests, which have no clipboard tool of their own.
#include <SDL2/SDL.h>

#include <cstdio>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "clipboard_text: %s\n", SDL_GetError());
    return 1;
  }
  char* text = SDL_GetClipboardText();
  std::fputs(text, stdout);
  SDL_free(text);
  SDL_Quit();
  return 0;
}
