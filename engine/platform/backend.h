// What a backend (headless or window) provides to the run loop.
#pragma once

#include <string>

namespace engine {

class Engine;

/// A backend feeds input and frame times to the engine and shows what it rendered.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  /// Reads pending input into the engine; false once the user closed the window.
  virtual bool pollEvents(Engine& engine) = 0;
  /// Real seconds the next frame lasts.
  virtual double frameSeconds() = 0;
  /// Paints the last draw list.
  virtual void present() = 0;
  /// Saves a PNG of the last frame; false with `error` set when it cannot.
  virtual bool screenshot(const std::string& file, std::string& error) = 0;
};

}  // namespace engine
