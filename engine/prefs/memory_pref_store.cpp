// The memory-only preference store.
#include <string>
#include <variant>

#include "engine/prefs/pref_store.h"

namespace engine {

// Looks entries up in an ordered map from a string key to an integer or a string. The store's
// getters pass their map to the two free readers, which turn a missing key or a value of the other
// type into the fallback.
int readInt(const PrefEntries& entries, std::string_view key, int fallback) {
  const auto it = entries.find(key);
  if (it == entries.end()) return fallback;
  // Given a pointer, get_if returns null on a type mismatch where std::get would throw.
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : fallback;
}

std::string readString(const PrefEntries& entries, std::string_view key,
                       std::string_view fallback) {
  const auto it = entries.find(key);
  if (it != entries.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(fallback);
}

int MemoryPrefStore::getInt(std::string_view key, int fallback) const {
  return readInt(entries_, key, fallback);
}

std::string MemoryPrefStore::getString(std::string_view key, std::string_view fallback) const {
  return readString(entries_, key, fallback);
}

bool MemoryPrefStore::hasKey(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

void MemoryPrefStore::setInt(std::string_view key, int value) {
  // Replaces the type as well as the value: after this, getString() on the same key gives its
  // fallback.
  entries_.insert_or_assign(std::string(key), value);
}

void MemoryPrefStore::setString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace engine
