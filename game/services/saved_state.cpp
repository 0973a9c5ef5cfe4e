// The saved-state sequences shared by several components.
#include "game/services/saved_state.h"

#include "engine/core/engine.h"
#include "engine/prefs/pref_store.h"

namespace game::saved {

int currentLevel() {
  return engine::Engine::current().prefs().getInt(kCurrentLevel, kCurrentLevelDefault);
}

void addCoins(int amount) {
  engine::PrefStore& p = engine::Engine::current().prefs();
  p.setInt(kCoins, p.getInt(kCoins, kCoinsDefault) + amount);
}

std::string budanKey(std::string_view orderNumber) {
  std::string key(kBudanPrefix);
  key += orderNumber;
  return key;
}

}  // namespace game::saved
