// The label font's file behind a shared cache of its blocks.
#include "backends/sdl/font_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sdl {

namespace {
// What one reader keeps of its own: where its next read starts (the file is the RWops's data1).
struct Reader {
  int64_t at = 0;
};
}  // namespace

std::unique_ptr<FontFile> FontFile::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SDL_SetError("%s", std::strerror(errno));
    return nullptr;
  }
  // Only the size is wanted from this seek: later reads use pread with their own position, so the
  // descriptor's offset does not matter and readers cannot disturb each other.
  const off_t end = lseek(fd, 0, SEEK_END);
  if (end < 0) {
    SDL_SetError("%s", std::strerror(errno));
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<FontFile>(new FontFile(fd, end));
}

FontFile::FontFile(int fd, int64_t size) : fd_(fd), size_(size), blocks_(kBlocks) {}

FontFile::~FontFile() {
  close(fd_);
}

// Returns the cached block, or reads it over the least recently used one. The clock is raised
// before each use, so a block never filled (used 0) is taken before a filled one. The pointer
// holds only until the next call, which may refill that block.
const FontFile::Block* FontFile::block(int64_t index) {
  Block* oldest = &blocks_[0];
  for (Block& b : blocks_) {
    if (b.index == index) {
      b.used = ++clock_;
      return &b;
    }
    if (b.used < oldest->used) oldest = &b;
  }
  const ssize_t got =
      pread(fd_, oldest->data, kBlockBytes, index * static_cast<int64_t>(kBlockBytes));
  if (got <= 0) return nullptr;
  oldest->index = index;
  oldest->bytes = static_cast<size_t>(got);
  oldest->used = ++clock_;
  return oldest;
}

size_t FontFile::read(int64_t at, unsigned char* out, size_t n) {
  // A reader may be positioned past the end; without this check the subtraction below would go
  // negative and wrap to a huge size.
  if (at >= size_) return 0;
  n = std::min(n, static_cast<size_t>(size_ - at));
  // A table read whole (glyph offsets, metrics) would push out every block the glyphs use.
  if (n >= kBlockBytes * 8) {
    size_t done = 0;
    while (done < n) {
      const ssize_t got = pread(fd_, out + done, n - done, at + static_cast<int64_t>(done));
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    return done;
  }
  size_t done = 0;
  while (done < n) {
    const int64_t pos = at + static_cast<int64_t>(done);
    const int64_t index = pos / static_cast<int64_t>(kBlockBytes);
    const Block* b = block(index);
    // Reading 4000 bytes at 5000 starts in block 1 at offset 904 and takes the 3192 bytes left
    // there, then 808 from the start of block 2.
    const size_t from = static_cast<size_t>(pos - index * static_cast<int64_t>(kBlockBytes));
    // The file's last block is usually short, so the offset is checked against the bytes it really
    // holds.
    if (!b || from >= b->bytes) break;
    const size_t take = std::min(n - done, b->bytes - from);
    std::memcpy(out + done, b->data + from, take);
    done += take;
  }
  return done;
}

SDL_RWops* FontFile::reader() {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->size = sizeCall;
  rw->seek = seekCall;
  rw->read = readCall;
  rw->write = writeCall;
  rw->close = closeCall;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = this;
  // Each reader has its own position, freed in closeCall, while the blocks are shared through
  // data1.
  rw->hidden.unknown.data2 = new Reader();
  return rw;
}

namespace {
FontFile& fileOf(SDL_RWops* rw) {
  return *static_cast<FontFile*>(rw->hidden.unknown.data1);
}
Reader& readerOf(SDL_RWops* rw) {
  return *static_cast<Reader*>(rw->hidden.unknown.data2);
}
}  // namespace

Sint64 FontFile::sizeCall(SDL_RWops* rw) {
  return fileOf(rw).size_;
}

Sint64 FontFile::seekCall(SDL_RWops* rw, Sint64 offset, int whence) {
  Reader& r = readerOf(rw);
  const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? r.at : fileOf(rw).size_;
  // SDL_SetError returns -1, and the position stays where it was. Seeking past the end is allowed
  // and later reads give 0.
  if (base + offset < 0) return SDL_SetError("seek before the start of the font file");
  r.at = base + offset;
  return r.at;
}

size_t FontFile::readCall(SDL_RWops* rw, void* dst, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  Reader& r = readerOf(rw);
  const size_t done = fileOf(rw).read(r.at, static_cast<unsigned char*>(dst), size * count);
  r.at += static_cast<int64_t>(done);
  // SDL expects whole items, not bytes: 10 bytes read with size 4 count as 2.
  return done / size;
}

size_t FontFile::writeCall(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("the font file is read-only");
  return 0;
}

int FontFile::closeCall(SDL_RWops* rw) {
  // The position is reached through rw, so it must be deleted before rw is freed.
  delete &readerOf(rw);
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace sdl
