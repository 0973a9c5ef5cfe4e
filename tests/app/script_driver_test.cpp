// The script runner as a driver of the run loop: a called operation runs inside a frame, so a
// load it asks for waits until the frame is over; every scene of the game binds cleanly.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/boot.h"
#include "app/run_loop.h"
#include "app/script_runner.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/line_log.h"
#include "tests/support/run_script.h"

namespace {
using namespace engine;

/// Asks for the next level the way a level button does: the load first, then the saved key
/// and a field of its own, all in one handler.
class LevelButton final : public Component {
 public:
  int level = 7;
  int presses = 0;
  void Choose() {
    SceneManager::LoadScene("Play");
    Engine::current().prefs().setInt("Current_Level", level);
    ++presses;
  }
  void describe(Inspector& in) override {
    in.field("presses", presses);
    in.method("Choose", &LevelButton::Choose);
  }
  std::string_view className() const override { return "LevelButton"; }
};

TEST(ScriptDriver, AnOperationThatLoadsAndThenSavesRunsWholeInsideTheFrame) {
  testing_support::CapturedLog log;
  Engine engine;
  HeadlessBackend backend;
  engine.registerScene("Menu", [](Scene& s) { s.create("level7").AddComponent<LevelButton>(); });
  engine.registerScene("Play", [](Scene& s) { s.create("field"); });
  app::RunLoop loop(engine, backend);
  app::ScriptRunner runner(loop, nullptr);
  engine.start("Menu");
  std::istringstream script(
      "call level7 Choose\n"
      "scene\n"
      "pref Current_Level\n");
  ASSERT_EQ(runner.run(script), 0) << log.joined();
  EXPECT_EQ(log.value("scene"), "Play");
  EXPECT_EQ(log.value("pref Current_Level"), "7");
}

TEST(ScriptDriver, TapAndPressGoThroughTheEngineAndTakeAFrameEach) {
  // The real program: a tap on nothing and a press on an object without a collider.
  auto r = testing_support::runScript(
      "load GamePlay\n"
      "tap 5 5\n"
      "echo tapped\n"
      "press FridgeBack\n"
      "echo pressed\n");
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_TRUE(r.has("[script] line 4: down FridgeBack ignored: its collider is off"));
  EXPECT_EQ(r.indexOf("pressed"), r.indexOf("tapped") + 2) << r.joined();
}

TEST(ScriptDriver, EverySceneOfTheGameBindsEveryButtonToAnOperationThatExists) {
  // Each scene first and then the others, so a scene's own objects and the run's are checked.
  for (const char* first : {"health", "MainMenu", "GamePlay"}) {
    auto r = testing_support::runScript("load health\nload MainMenu\nload GamePlay\nframes 2\n",
                                        {"--first-scene", first});
    ASSERT_EQ(r.status, 0) << r.joined();
    EXPECT_TRUE(r.linesWith("[error]").empty()) << first << "\n" << r.joined();
  }
}

}  // namespace
