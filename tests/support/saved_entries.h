// The saved entries a run of the game touches, for comparing two runs' saves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_store.h"
#include "game/services/saved_state.h"

namespace testing_support {

/// Every saved entry the game writes, as "KEY = VALUE" ("KEY absent" when it is not there).
inline std::vector<std::string> savedState(const engine::PrefStore& p) {
  std::vector<std::string> out;
  for (std::string_view key :
       {game::saved::kCoins, game::saved::kUnlockLevel, game::saved::kCurrentLevel,
        game::saved::kSound, game::saved::kMusic, game::saved::kFirstTime,
        game::saved::kLevelNumber, game::saved::kLevelNum}) {
    const std::string k(key);
    out.push_back(p.hasKey(k) ? k + " = " + std::to_string(p.getInt(k)) : k + " absent");
  }
  const std::string lang(game::saved::kLang);
  out.push_back(p.hasKey(lang) ? lang + " = " + p.getString(lang) : lang + " absent");
  return out;
}

}  // namespace testing_support
