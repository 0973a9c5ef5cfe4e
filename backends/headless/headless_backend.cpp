// Headless backend: the renderer runs every frame so visibility matches the window backend.
#include "backends/headless/headless_backend.h"

#include "engine/core/engine.h"
#include "engine/render/render.h"

namespace engine {

HeadlessBackend::HeadlessBackend(Engine& engine) {
  engine.addFrameSystem(&Renderer::render);
}

bool HeadlessBackend::screenshot(const std::string&, std::string& error) {
  error = "screenshots need the window backend";
  return false;
}

}  // namespace engine
