// Packaged resources by path ("My/lang", "My/Textrues/8"), read from the assets folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A picture resource. The headless backend only needs its identity and size.
struct Sprite {
  std::string path;  ///< resource path it was loaded from ("" for none)
  int width = 0, height = 0;
  uint32_t handle = 0;  ///< the same number for the same path in a process; 0 for none
  explicit operator bool() const { return !path.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

/// Resolves resource paths against one folder. Paths may omit the file extension. Absolute paths
/// and paths with a `..` part are refused: nothing outside the assets folder is read.
class Resources {
 public:
  static void setRoot(std::string folder);
  static const std::string& root();
  /// The text of a resource ("My/lang" finds My/lang, My/lang.txt), or nothing.
  static std::optional<std::string> loadText(std::string_view path);
  /// Every byte of `file` (a path as found by `locate`) in one read, or nothing when it cannot
  /// be read.
  static std::optional<std::string> readFile(const std::string& file);
  /// A sprite ("My/Textrues/8" finds .png or .bmp), or an empty sprite when there is none.
  static Sprite loadSprite(std::string_view path);
  /// A named piece of art ("art/coke") that only a window loads (from its .svg); nothing is
  /// read here, so a headless run touches no art file.
  static Sprite artSprite(std::string_view path);
  /// The handle of a sprite path (made on first use), and back; handle 0 is no sprite.
  static uint32_t spriteHandle(std::string_view path);
  static const std::string& spritePath(uint32_t handle);
  /// The file a resource path resolves to, or "" (tries the extensions given, in order).
  static std::string locate(std::string_view path, std::initializer_list<std::string_view> exts);
};

}  // namespace engine
