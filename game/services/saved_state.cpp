// The saved-state sequences shared by several components.
#include "game/services/saved_state.h"

#include <climits>

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"

namespace game::saved {

int currentLevel() {
  return engine::Engine::current().prefs().getInt(kCurrentLevel, kCurrentLevelDefault);
}

int saturatingAdd(int a, int b) {
  // Widening one operand before the addition keeps the sum itself from overflowing: 2147483647 +
  // 100 reaches the checks as 2147483747 and comes back as 2147483647.
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

void addToEntry(std::string_view key, int defaultValue, int amount) {
  engine::PrefStore& p = engine::Engine::current().prefs();
  // A negative amount subtracts, with no floor at zero: 50 and -80 store -30.
  p.setInt(key, saturatingAdd(p.getInt(key, defaultValue), amount));
}

void addCoins(int amount) {
  addToEntry(kCoins, kCoinsDefault, amount);
}

std::string budanKey(std::string_view orderNumber) {
  std::string key(kBudanPrefix);
  // An empty order number leaves just the prefix as the key.
  key += orderNumber;
  return key;
}

}  // namespace game::saved
