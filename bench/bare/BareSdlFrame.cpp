// The yardstick for start-up: a bare SDL program that opens its screen (an
// offscreen software renderer, as the game's headless run does; a window with
// --window), draws one frame and quits.
#include <SDL.h>

#include <cstring>

int main(int argc, char** argv) {
  const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
  if (SDL_Init(window ? SDL_INIT_VIDEO : 0) != 0) return 1;
  SDL_Window* w = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (window) {
    w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1920, 1080, 0);
    renderer = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  } else {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  }
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 158, 217, 250, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  if (surface) SDL_FreeSurface(surface);
  if (w) SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
