// Resource lookup below one folder; paths with ".." or absolute paths are refused.
#include "engine/platform/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {
namespace {
// Every lookup starts from the one folder name held here: locate() refuses unsafe paths, joins the
// rest to this root and tries extensions, and loadText() and loadSprite() build on the file it
// finds. Sprite paths also go into a process-wide table that turns them into small numbers and
// back.
std::string& rootFolder() {
  static std::string r = "assets";
  return r;
}

bool safeRelative(std::string_view p) {
  if (p.empty() || p.front() == '/') return false;
  std::filesystem::path path{std::string(p)};
  // Compares whole path parts, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

// PNG width and height from the IHDR chunk; 0 when the file is not a PNG.
void pngSize(const std::string& file, int& w, int& h) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[24] = {};
  // A file shorter than 24 bytes leaves w and h as the caller set them.
  if (!in.read(reinterpret_cast<char*>(b), 24)) return;
  if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return;
  // Big-endian: bytes 0, 0, 1, 44 give 256 + 44 = 300.
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
}
}  // namespace

void Resources::setRoot(std::string folder) {
  rootFolder() = std::move(folder);
}
const std::string& Resources::root() {
  return rootFolder();
}

std::string Resources::locate(std::string_view path, std::initializer_list<std::string_view> exts) {
  if (!safeRelative(path)) return {};
  for (std::string_view ext : exts) {
    // The extension is appended, not substituted: "a.b" with ".txt" becomes "a.b.txt".
    std::filesystem::path p =
        std::filesystem::path(rootFolder()) / (std::string(path) + std::string(ext));
    // With an error code the check does not throw; a failed lookup just moves on to the next
    // extension.
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

std::optional<std::string> Resources::loadText(std::string_view path) {
  std::string file = locate(path, {"", ".txt"});
  if (file.empty()) return std::nullopt;
  return readFile(file);
}

std::optional<std::string> Resources::readFile(const std::string& file) {
  // Opening at the end makes tellg() give the size. An empty file yields an empty string, not
  // nullopt.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0 || !in.seekg(0)) {  // not a plain file: read it as a stream
    std::ifstream again(file, std::ios::binary);
    std::ostringstream ss;
    ss << again.rdbuf();
    if (!again) return std::nullopt;
    return ss.str();
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return bytes;
}

namespace {
std::vector<std::string>& spritePaths() {
  static std::vector<std::string> paths{std::string()};  // handle 0: no sprite
  return paths;
}
}  // namespace

// Entries are only ever appended, so a handle stays valid: the first path gets 1, a second 2, and
// repeating the first gives 1 again.
uint32_t Resources::spriteHandle(std::string_view path) {
  if (path.empty()) return 0;
  auto& paths = spritePaths();
  for (size_t i = 1; i < paths.size(); ++i)
    if (paths[i] == path) return static_cast<uint32_t>(i);
  paths.emplace_back(path);
  return static_cast<uint32_t>(paths.size() - 1);
}

// An unknown handle gives slot 0's empty path. The reference points into the table, which may
// reallocate when a new path is added.
const std::string& Resources::spritePath(uint32_t handle) {
  auto& paths = spritePaths();
  return handle < paths.size() ? paths[handle] : paths[0];
}

Sprite Resources::artSprite(std::string_view path) {
  if (path.empty()) return {};
  return Sprite{std::string(path), 0, 0, spriteHandle(path)};
}

Sprite Resources::loadSprite(std::string_view path) {
  std::string file = locate(path, {".png", ".bmp", ""});
  if (file.empty()) return {};
  Sprite s{std::string(path), 0, 0, spriteHandle(path)};
  // A .bmp keeps size 0 by 0 yet still tests true, since that depends on the path alone.
  pngSize(file, s.width, s.height);
  return s;
}

}  // namespace engine
