// Comparing paths by what they name, not by how they are spelled; the stream of a staged file.
#include "app/output_files.h"

#include <algorithm>
#include <filesystem>

namespace app {
namespace fs = std::filesystem;

namespace {

// Where `p` is: its canonical path when it exists; else the canonical path of its folder
// (as far as it exists) with its own name, so two spellings of a file not made yet agree.
fs::path located(const fs::path& p) {
  std::error_code ec;
  if (fs::exists(p, ec)) {
    fs::path c = fs::canonical(p, ec);
    if (!ec) return c;
  }
  fs::path abs = fs::absolute(p, ec);
  if (ec) abs = p;
  const fs::path name = abs.filename();
  if (name.empty() || name == "." || name == "..") return fs::weakly_canonical(abs, ec);
  fs::path folder = fs::weakly_canonical(abs.parent_path(), ec);
  if (ec) folder = abs.parent_path().lexically_normal();
  return folder / name;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return located(a) == located(b);
}

bool insideFolder(const std::string& file, const std::string& folder) {
  const fs::path f = located(file), d = located(folder);
  // Component by component: "/a/bc" is not inside "/a/b".
  const auto mismatch = std::mismatch(f.begin(), f.end(), d.begin(), d.end());
  const auto rest = mismatch.second;
  return rest == d.end() || (rest->empty() && std::next(rest) == d.end());  // "d/" ends in ""
}

void ReadFiles::addFile(std::string file, std::string reason) {
  entries_.push_back({std::move(file), std::move(reason), false});
}

void ReadFiles::addFolder(std::string folder, std::string reason) {
  entries_.push_back({std::move(folder), std::move(reason), true});
}

void ReadFiles::addSave(const std::string& prefs) {
  addFile(prefs, "it is the save file");
  // SQLite keeps its side files beside the file a link to the save points at.
  std::vector<std::string> names{prefs};
  std::error_code ec;
  if (fs::is_symlink(prefs, ec)) names.push_back(located(prefs).string());
  for (const std::string& name : names) {
    addFile(name + "-wal", "it is the save's write-ahead log");
    addFile(name + "-shm", "it is the save's shared-memory index");
    addFile(name + "-journal", "it is the save's rollback journal");
    addFile(name + ".lock", "it is the save's lock file");
  }
}

std::string ReadFiles::clash(const std::string& file) const {
  for (const Entry& e : entries_)
    if (e.folder ? insideFolder(file, e.path) : sameFile(file, e.path)) return e.reason;
  return {};
}

StagedStream::StagedStream(engine::StagedFile& file) : std::ostream(nullptr), buffer_(file) {
  rdbuf(&buffer_);
}

bool StagedStream::Buffer::drain() {
  if (!error.empty()) return false;
  const std::string_view pending(pbase(), static_cast<size_t>(pptr() - pbase()));
  setp(bytes.data(), bytes.data() + bytes.size());
  return pending.empty() || file->write(pending, error);
}

StagedStream::Buffer::int_type StagedStream::Buffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int StagedStream::Buffer::sync() {
  return drain() ? 0 : -1;
}

}  // namespace app
