// The headless backend: fixed 1/60 s frames, scripted input, visibility without pixels.
#pragma once

#include "engine/platform/backend.h"

namespace engine {

/// Runs frames of exactly 1/60 s; the renderer still computes visibility and the draw list.
class HeadlessBackend final : public Backend {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  explicit HeadlessBackend(Engine& engine);
  const char* name() const override { return "headless"; }
  bool pollEvents(Engine&) override { return true; }
  double frameSeconds() override { return kFrameSeconds; }
  void present() override {}
  bool screenshot(const std::string& file, std::string& error) override;
};

}  // namespace engine
