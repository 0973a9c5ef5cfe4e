// One saved entry and the check that a store holds it, for the tests of every store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"

namespace testing_support {

/// An entry as a test writes it: an integer or a string under a key.
struct PrefEntry {
  std::string key;
  std::variant<int, std::string> value;
};

/// Writes `entry` to `store`.
inline void writeEntry(engine::PrefStore& store, const PrefEntry& entry) {
  if (const int* number = std::get_if<int>(&entry.value))
    store.setInt(entry.key, *number);
  else
    store.setString(entry.key, std::get<std::string>(entry.value));
}

/// `store` holds `entry`, and an entry of the other type reads as the fallback.
inline void expectEntry(const engine::PrefStore& store, const PrefEntry& entry) {
  SCOPED_TRACE("key of " + std::to_string(entry.key.size()) +
               " bytes: " + engine::Log::escaped(entry.key.substr(0, 40)));
  EXPECT_TRUE(store.hasKey(entry.key));
  if (const int* number = std::get_if<int>(&entry.value)) {
    EXPECT_EQ(store.getInt(entry.key, 12345), *number);
    EXPECT_EQ(store.getString(entry.key, "fallback"), "fallback");
  } else {
    EXPECT_EQ(store.getString(entry.key, "fallback"), std::get<std::string>(entry.value));
    EXPECT_EQ(store.getInt(entry.key, 12345), 12345);
  }
}

}  // namespace testing_support
