// The game-facing static facades of the current engine: time, scenes, input, screen and
// application. A component includes this, not the engine, for what it asks of the engine.
#pragma once

#include <string>
#include <string_view>

#include "engine/ports/input.h"

namespace engine {

/// Game-facing time queries of the current engine.
struct Time {
  /// Seconds of scaled game time of this frame (the fixed step inside FixedUpdate).
  static float deltaTime();
  static void setTimeScale(float s);
  /// Game time since the engine started, seconds.
  static double time();
};

/// Game-facing scene queries and loads of the current engine.
struct SceneManager {
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::string activeSceneName();
  static int activeSceneBuildIndex();
};

/// Game-facing input queries of the current engine.
struct Input {
  static bool GetKey(Key k);
  static int touchCount();
  static float touchDeltaX();
};

/// The current engine's screen size in pixels (720×1280 by default).
struct Screen {
  static int width();
  static int height();
};

/// Game-facing application services.
struct Application {
  /// Asks the application to stop after the frame; prints "[app] quit".
  static void Quit();
  static bool isAndroid();
};

}  // namespace engine
