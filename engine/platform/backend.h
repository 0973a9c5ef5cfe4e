// What a backend (headless or window) provides to the run loop: it only moves data in and out.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioOutput;
class AdsOverlay;
class DrawList;
class InputSink;
struct InputEvent;

/// A backend feeds input events and frame times to the engine, gives it a sound device and
/// paints what the engine drew. It holds no engine wiring of its own and sees nothing of the
/// engine but plain data: the draw list (with its screen size and clear colour), the input
/// sink it fills and, for a window, the ads overlay. The engine owns the renderer, the audio
/// system and the input queue.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  /// The device the run plays sound through; asked once, at boot.
  virtual std::unique_ptr<AudioOutput> openAudio() = 0;
  /// Queues pending input into `input` (the engine's queue); false once the user closed the
  /// window.
  virtual bool pollEvents(InputSink& input) = 0;
  /// A pointer or key event a script sends, offered to the backend before it is queued on the
  /// engine: true when something the backend shows over the game takes it, as it would the
  /// player's own (the window's stand-in ad card); it then never reaches the game.
  virtual bool takesScriptedInput(const InputEvent& /*event*/) { return false; }
  /// True while a card of the backend's own (a stand-in ad, a host screen) lies over the game
  /// and takes the player's input; the back key closes it.
  virtual bool cardShowing() const { return false; }
  /// Real seconds the next frame lasts.
  virtual double frameSeconds() = 0;
  /// Paints the draw list of the frame that just ran.
  virtual void paint(const DrawList& list) = 0;
  /// Saves a PNG of the last frame; false with `error` set when it cannot.
  virtual bool screenshot(const std::string& file, std::string& error) = 0;
  /// False for a backend that paints nothing, whose `screenshot` always says so: no failure
  /// of writing, only nothing to take.
  virtual bool takesScreenshots() const { return true; }
  /// What pictures a stand-in ads service's ads over the game (the window's card); null when
  /// nothing does (headless).
  virtual AdsOverlay* adsOverlay() { return nullptr; }
  /// Where `screenshot(file)` writes (a backend may put relative names in a folder of its own).
  virtual std::string screenshotPath(const std::string& file) const { return file; }
};

}  // namespace engine
