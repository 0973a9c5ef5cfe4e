// The browser's preference store: integer and string entries by key, one localStorage item each.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_store.h"

namespace engine {

/// The few calls the store makes of a storage area of named text items: the page's localStorage
/// in the browser (makeLocalStorageArea), a map in the desktop tests. Names and values are UTF-8
/// bytes; the store only writes printable ASCII, but reads whatever the area holds.
class KeyValueArea {
 public:
  KeyValueArea() = default;
  virtual ~KeyValueArea() = default;
  KeyValueArea(const KeyValueArea&) = delete;
  KeyValueArea& operator=(const KeyValueArea&) = delete;

  /// Every item's name, or nullopt when the area cannot be reached at all.
  virtual std::optional<std::vector<std::string>> names() = 0;
  /// The item's value, or nullopt when there is none or it cannot be read.
  virtual std::optional<std::string> get(const std::string& name) = 0;
  /// Stores the item, replacing any under `name`; false when the area turned it down.
  virtual bool set(const std::string& name, const std::string& value) = 0;
  /// Removes the item; false when the area turned it down (an absent item is removed already).
  virtual bool remove(const std::string& name) = 0;
  /// Why the last call failed, in words for the log; "" after a call that succeeded (a get that
  /// finds no item succeeds).
  virtual std::string problem() const = 0;
};

/// The page's localStorage (built for the browser only, from local_storage_area_web.cpp). Every
/// call catches what the browser throws (no storage in private mode, a full quota, storage turned
/// off) and answers with a failure and the browser's message.
std::unique_ptr<KeyValueArea> makeLocalStorageArea();

/// Entries kept one item each under `fridgefill/` + the key, the value tagged with its type:
/// `i:42`, `s:text`. Key and string bytes outside printable ASCII, and `%` itself, are written as
/// `%XX` (upper-case hex), so any bytes round-trip whatever the area does with text. Everything
/// is read once, at construction; each change is written through before the call returns.
///
/// An item under the prefix that is not exactly as this store writes it (an unknown type tag, an
/// integer with junk or out of range, a bad or needless escape in the name or the value) is
/// damaged: it is copied to `fridgefill.damaged/` + the rest of its name (with `~N`, the first
/// free N from 2, when that is taken), value kept as it was, then removed, with one `[warning]`
/// naming it; its entry reads as absent. One that cannot be copied stays where it is, and
/// changes to its key wait in memory until it has been moved. Items outside the prefix are left
/// alone.
///
/// An area that turns a write down keeps the game running on the in-memory values: one
/// `[warning] prefs: cannot save to localStorage:fridgefill/ just now (...)`, the changes kept
/// are written with the next write or retry that succeeds, then one `[info]`. An area that
/// cannot be reached at all is one `[warning]` and the store stays in memory for the run.
class LocalStoragePrefStore final : public PrefStore {
 public:
  /// Loads every entry from `area`, moving damaged items aside.
  explicit LocalStoragePrefStore(std::unique_ptr<KeyValueArea> area);
  ~LocalStoragePrefStore() override;

  int getInt(std::string_view key, int fallback = 0) const override;
  std::string getString(std::string_view key, std::string_view fallback = {}) const override;
  bool hasKey(std::string_view key) const override;
  void setInt(std::string_view key, int value) override;
  void setString(std::string_view key, std::string_view value) override;

  /// Writes the changes kept again, at most once every `kRetrySeconds` of the clock given.
  void retryPending(double now) override {
    if (!unsaved_.empty() && now >= nextRetry_) retryNow(now);
  }
  std::size_t unsavedCount() const override { return unsaved_.size(); }
  /// "localStorage:fridgefill/".
  const std::string& path() const override { return path_; }
  /// True while changes reach the area: false when it cannot be reached or changes wait.
  bool writable() const override { return reachable_ && unsaved_.empty(); }

  /// Seconds between two retries of changes the area turned down.
  static constexpr double kRetrySeconds = 0.5;
  /// Where entries live: item name = kPrefix + the key as written.
  static constexpr std::string_view kPrefix = "fridgefill/";
  /// Where damaged items go: kDamagedPrefix + the item name after kPrefix.
  static constexpr std::string_view kDamagedPrefix = "fridgefill.damaged/";

 private:
  void loadAll();
  // Reads one item under the prefix into entries_, or moves it aside when it is damaged.
  void loadItem(const std::string& name);
  // Copies a damaged item aside and removes it; false (and the reason) when it stays in place.
  bool moveAside(const std::string& name, const std::string& value, std::string* aside,
                 std::string* problem);
  void store(std::string_view key, PrefEntries::mapped_type value);
  // Writes the entry under `key` as it stands in memory; false when the area turned it down.
  bool writeEntry(const std::string& key);
  // Writes every change kept; reports the first failure of a run and the recovery once each.
  bool flushUnsaved();
  void retryNow(double now);

  std::unique_ptr<KeyValueArea> area_;
  std::string path_;
  PrefEntries entries_;
  bool reachable_ = true;
  bool troubled_ = false;                            // A write failed and it has been reported.
  std::set<std::string, std::less<>> unsaved_;       // Keys changed but not yet in the area.
  std::set<std::string, std::less<>> stuckDamaged_;  // Damaged items that could not be moved.
  double nextRetry_ = 0;
};

}  // namespace engine
