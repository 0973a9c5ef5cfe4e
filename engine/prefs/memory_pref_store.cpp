// The memory-only preference store.
#include <string>
#include <variant>

#include "engine/prefs/pref_store.h"

namespace engine {

int MemoryPrefStore::getInt(std::string_view key, int fallback) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : fallback;
}

std::string MemoryPrefStore::getString(std::string_view key, std::string_view fallback) const {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
  }
  return std::string(fallback);
}

bool MemoryPrefStore::hasKey(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

void MemoryPrefStore::setInt(std::string_view key, int value) {
  entries_.insert_or_assign(std::string(key), value);
}

void MemoryPrefStore::setString(std::string_view key, std::string_view value) {
  entries_.insert_or_assign(std::string(key), std::string(value));
}

}  // namespace engine
