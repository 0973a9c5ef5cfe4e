// The label font's file, read through a small cache of its blocks shared by every opened size.
#pragma once

#include <SDL_rwops.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sdl {

/// A font file opened once for every size of its face. FreeType reads a face in many small
/// pieces scattered over the file (the tables, then each glyph): through stdio each was a seek
/// and a read of its own, thousands for each size of a CJK face of some megabytes. Here a read
/// is a copy out of the cached blocks, and a block not cached costs one positioned read; a
/// large read goes straight to the caller. The cache is small (it counts as the game's memory).
class FontFile {
 public:
  /// Opens `path`, or nullptr with SDL's error set.
  static std::unique_ptr<FontFile> open(const std::string& path);
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  /// A new reader at the start of the file; closing it (SDL_RWclose, or the font that owns it)
  /// leaves the file open. Every reader must be closed before the file.
  SDL_RWops* reader();

  static constexpr size_t kBlockBytes = 4096;
  static constexpr size_t kBlocks = 64;

 private:
  struct Block {
    int64_t index = -1;  // which block of the file it holds
    uint64_t used = 0;
    size_t bytes = 0;
    unsigned char data[kBlockBytes];
  };
  FontFile(int fd, int64_t size);
  /// Copies up to `n` bytes at `at` into `out`; the bytes copied (short at the end or on error).
  size_t read(int64_t at, unsigned char* out, size_t n);
  const Block* block(int64_t index);
  static size_t readCall(SDL_RWops* rw, void* dst, size_t size, size_t count);
  static Sint64 seekCall(SDL_RWops* rw, Sint64 offset, int whence);
  static Sint64 sizeCall(SDL_RWops* rw);
  static size_t writeCall(SDL_RWops* rw, const void* src, size_t size, size_t count);
  static int closeCall(SDL_RWops* rw);

  int fd_;
  int64_t size_;
  uint64_t clock_ = 0;
  std::vector<Block> blocks_;
};

}  // namespace sdl
