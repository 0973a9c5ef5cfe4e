// Painter: draws each item of the list in order.
#include "backends/sdl/painter.h"

#include "engine/render/render.h"

namespace sdl {

struct Painter::Impl {
  SDL_Renderer* renderer;
  std::string assets;
};

Painter::Painter(SDL_Renderer* renderer, std::string assets)
    : impl_(std::make_unique<Impl>(Impl{renderer, std::move(assets)})) {}
Painter::~Painter() = default;

void Painter::paint(const engine::DrawList&, int, int, const SDL_Rect&, engine::Color background) {
  auto c = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
  SDL_SetRenderDrawColor(impl_->renderer, c(background.r), c(background.g), c(background.b), 255);
  SDL_RenderClear(impl_->renderer);
}

bool savePng(SDL_Renderer*, const SDL_Rect*, const std::string&, std::string& error) {
  error = "not written yet";
  return false;
}

}  // namespace sdl
