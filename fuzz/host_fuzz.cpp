// Fuzzes the host's reports: the input after its first byte (which picks the scene the game
// starts at) is a list of reports, METHOD NUL TEXT NUL each, delivered to a booted game as the
// program delivers them (only those of the protocol table reach RewardNode), a few frames
// apart. No report crashes the game, and the save keeps its rules: "Coins" never negative,
// "Current_Level" from 1 to the last level.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "fuzz/booted_game.h"
#include "fuzz/fuzz_support.h"
#include "game/services/saved_state.h"

namespace {
using fuzzing::check;

constexpr const char* kScenes[] = {"health", "MainMenu", "GamePlay"};
constexpr size_t kMaxReports = 8;

void checkSave(engine::PrefStore& prefs) {
  check(prefs.getInt(game::saved::kCoins, 0) >= 0);
  const int level = prefs.getInt(game::saved::kCurrentLevel, 1);
  check(level >= 1 && level <= game::saved::kLevelCount);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  std::vector<std::string> fields(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0)
      fields.emplace_back();
    else
      fields.back().push_back(static_cast<char>(data[i]));
  }
  engine::ScopedLogSink quiet([](std::string_view, std::string_view) {});
  const char* scene = kScenes[data[0] % (sizeof kScenes / sizeof kScenes[0])];
  fuzzing::BootedGame game(scene, 64);
  game.loop.frame();
  for (size_t i = 0; i / 2 < kMaxReports && i < fields.size(); i += 2) {
    const std::string& method = fields[i];
    const std::string text = i + 1 < fields.size() ? fields[i + 1] : std::string();
    game.deliver(method, text);
    const int frames = 1 + static_cast<int>(method.size() % 3);
    for (int f = 0; f < frames && !game.loop.stopped(); ++f) game.loop.frame();
    checkSave(game.engine.prefs());
  }
  for (int f = 0; f < 10 && !game.loop.stopped(); ++f) game.loop.frame();
  checkSave(game.engine.prefs());
  return 0;
}
