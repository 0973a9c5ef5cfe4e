// The preference store the game reads and writes: integer and string entries by key.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// Integer and string entries by case-sensitive key. Reads never fail (a missing entry or one of
/// the other type gives the fallback) and no call throws. How and whether entries outlive the run
/// is the implementation's: the engine's default keeps them in memory (MemoryPrefStore); the
/// program boots with a store on a file.
class PrefStore {
 public:
  PrefStore() = default;
  virtual ~PrefStore() = default;
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  /// Integer entry, or `fallback` when absent or not an integer.
  virtual int getInt(std::string_view key, int fallback = 0) const = 0;
  /// String entry, or `fallback` when absent or not a string.
  virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
  /// True when an entry of either type exists under exactly this key.
  virtual bool hasKey(std::string_view key) const = 0;
  /// Stores an integer entry, replacing any entry under `key`.
  virtual void setInt(std::string_view key, int value) = 0;
  /// Stores a string entry, replacing any entry under `key`.
  virtual void setString(std::string_view key, std::string_view value) = 0;

  /// Tries the changes not yet saved again (`now`: the caller's real time); the engine calls it
  /// every frame, so it must be cheap when nothing waits.
  virtual void retryPending(double /*now*/) {}
  /// How many entries have changed since the store last saved (0 when nothing waits).
  virtual std::size_t unsavedCount() const { return 0; }
  /// The file in use ("" when memory-only).
  virtual const std::string& path() const = 0;
  /// True while changes reach lasting storage: false for a memory-only store.
  virtual bool writable() const { return false; }
};

/// Entries in memory for one run: nothing is read at start or saved; the engine's default.
/// Entries by key as the stores keep them in memory, and their reads with a fallback (an entry
/// of the other type reads as the fallback too).
using PrefEntries = std::map<std::string, std::variant<int, std::string>, std::less<>>;
int readInt(const PrefEntries& entries, std::string_view key, int fallback);
std::string readString(const PrefEntries& entries, std::string_view key, std::string_view fallback);

class MemoryPrefStore final : public PrefStore {
 public:
  int getInt(std::string_view key, int fallback = 0) const override;
  std::string getString(std::string_view key, std::string_view fallback = {}) const override;
  bool hasKey(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void setString(std::string_view key, std::string_view value) override;
  const std::string& path() const override { return path_; }

 private:
  PrefEntries entries_;
  std::string path_;
};

}  // namespace engine
