// SDL2_image through dlopen, on first use.
#include "backends/sdl/image_library.h"

#include <SDL_image.h>
#include <dlfcn.h>

#include <string>
#include <type_traits>

namespace sdl {

namespace {
struct Loaded {
  ImageCalls calls{};
  std::string problem;  // why the library is not there, or ""
};

template <class Fn>
bool find(void* library, const char* name, Fn& into, std::string& problem) {
  into = reinterpret_cast<Fn>(dlsym(library, name));
  if (!into) problem = std::string("SDL2_image has no ") + name;
  return into != nullptr;
}

Loaded load() {
  Loaded l;
  // The library stays loaded until the program ends: pictures made with it outlive any owner.
  void* library = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    l.problem = std::string("cannot load SDL2_image: ") + (why ? why : "not found");
    return l;
  }
  // The names checked against the header's declarations, so a changed signature does not build.
  static_assert(std::is_same_v<decltype(l.calls.load), decltype(&IMG_Load)>);
  static_assert(std::is_same_v<decltype(l.calls.loadSizedSvg), decltype(&IMG_LoadSizedSVG_RW)>);
  static_assert(std::is_same_v<decltype(l.calls.savePng), decltype(&IMG_SavePNG_RW)>);
  // The first name missing is in `problem`; none of the calls is kept then.
  if (!find(library, "IMG_Load", l.calls.load, l.problem) ||
      !find(library, "IMG_LoadSizedSVG_RW", l.calls.loadSizedSvg, l.problem) ||
      !find(library, "IMG_SavePNG_RW", l.calls.savePng, l.problem))
    l.calls = {};
  return l;
}
}  // namespace

const ImageCalls* imageCalls(std::string& error) {
  static const Loaded loaded = load();
  if (!loaded.problem.empty()) {
    error = loaded.problem;
    return nullptr;
  }
  return &loaded.calls;
}

}  // namespace sdl
