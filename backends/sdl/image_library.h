// SDL2_image, loaded when the window first reads or writes a picture.
#pragma once

#include <SDL.h>

#include <string>

namespace sdl {

/// The calls of SDL2_image the window makes. The library, and the decoders it brings (JPEG,
/// TIFF, WebP and theirs), load with the first picture rather than with the program: the
/// notice that opens the game draws only a label, and each library costs start-up time and
/// memory.
struct ImageCalls {
  SDL_Surface* (*load)(const char* file);
  SDL_Surface* (*loadSizedSvg)(SDL_RWops* src, int width, int height);
  int (*savePng)(SDL_Surface* surface, SDL_RWops* dst, int freedst);
};

/// SDL2_image's calls, loaded on the first call; nullptr, with `error` saying why, when the
/// library or one of its calls cannot be found (asked again, the answer is the same).
const ImageCalls* imageCalls(std::string& error);

}  // namespace sdl
