// The session recorder's lines for input fed to a real headless engine in the play scene: taps,
// held presses, drags, clicks by release, slide-offs, a lost focus, keys, host reports and
// calls, and the escaping of arguments.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "app/session_recorder.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/level/ui_manager.h"
#include "tests/game/play_world.h"

namespace {
using engine::GameObject;

/// The play scene with a recorder attached after its first frame; input goes straight to the
/// engine's queue, as a window would put it there.
struct Session {
  play_test::World w;
  std::ostringstream out;
  std::unique_ptr<app::SessionRecorder> recorder;
  engine::Vector3 mark{};  ///< a point a case keeps

  Session() {
    w.run("frames 1\n");
    recorder = std::make_unique<app::SessionRecorder>(w.engine, out, std::vector<std::string>{});
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) w.engine.frame(1.0 / 60.0);
  }
  GameObject& at(std::string_view path) { return w.find(path); }
  /// The screen pixel at the centre of a UI element, or of an object as the camera sees it.
  engine::Vector3 point(std::string_view path) {
    GameObject& o = at(path);
    if (auto* rect = o.GetComponent<engine::RectTransform>()) {
      const engine::Rect r = rect->screenRect();
      return {r.x + r.w / 2, r.y + r.h / 2, 0};
    }
    return w.engine.renderer().mainCamera()->worldToScreen(o.transform().position());
  }
  void down(std::string_view path) {
    engine::Vector3 p = point(path);
    w.engine.pointerDown(p.x, p.y);
  }
  void up(std::string_view path) {
    engine::Vector3 p = point(path);
    w.engine.pointerUp(p.x, p.y);
  }
  /// The lines written after the header, the recording finished.
  std::vector<std::string> lines() {
    recorder->finish();
    std::vector<std::string> all;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) all.push_back(l);
    return all;
  }
};

struct EncodingCase {
  const char* name;
  std::function<void(Session&)> drive;
  std::function<std::vector<std::string>(Session&)> expected;
};

class Encoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, WritesTheCommandsThatReplayTheInput) {
  const EncodingCase& c = GetParam();
  Session s;
  c.drive(s);
  const std::vector<std::string> expected = c.expected(s);
  EXPECT_EQ(s.lines(), expected) << s.w.joined();
}

using Lines = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Events, Encoding,
    ::testing::Values(
        // Released at the same point in the next frame: a tap, whatever it reached.
        EncodingCase{"Tap",
                     [](Session& s) {
                       s.frames(2);
                       // The door opens on the press: the release is at the pressed point.
                       s.mark = s.point("Fridge/door1");
                       s.w.engine.pointerDown(s.mark.x, s.mark.y);
                       s.frames(1);
                       s.w.engine.pointerUp(s.mark.x, s.mark.y);
                       s.frames(3);
                     },
                     [](Session& s) {
                       return Lines{"frames 2",
                                    "tap " + engine::formatValue(s.mark.x) + " " +
                                        engine::formatValue(s.mark.y),
                                    "frames 2", "quit"};
                     }},
        // Held for frames: the press and the release of the collider's object.
        EncodingCase{"HeldPressOnACollider",
                     [](Session& s) {
                       s.down("ItemBoxes/basketCoke");
                       s.frames(3);
                       s.up("ItemBoxes/basketCoke");
                       s.frames(1);
                     },
                     [](Session&) {
                       return Lines{"down ItemBoxes/basketCoke", "frames 2",
                                    "up ItemBoxes/basketCoke", "quit"};
                     }},
        // A drag: the release reaches the pressed object wherever the finger is then.
        EncodingCase{"DragWithTouchMoves",
                     [](Session& s) {
                       s.down("Rail/Magnet");
                       s.frames(1);
                       s.w.engine.queueTouchMove(12.5f, 0);
                       s.frames(1);
                       s.w.engine.queueTouchMove(-0.1f, 3);
                       s.frames(2);
                       s.up("Fridge/door1");
                       s.frames(1);
                     },
                     [](Session&) {
                       return Lines{
                           "down Rail/Magnet", "touch 12.5 0",   "frames 1", "touch -0.1 3",
                           "frames 2",         "up Rail/Magnet", "quit"};
                     }},
        // The press on a button changes nothing; its release clicks it.
        EncodingCase{"ClickByRelease",
                     [](Session& s) {
                       s.down("Canvas/PauseBtn");
                       s.frames(2);
                       s.up("Canvas/PauseBtn");
                       s.frames(1);
                     },
                     [](Session&) {
                       return Lines{"frames 2", "click Canvas/PauseBtn", "quit"};
                     }},
        // Released off the button: no click, nothing to write.
        EncodingCase{"SlideOffIsNoClick",
                     [](Session& s) {
                       s.down("Canvas/PauseBtn");
                       s.frames(1);
                       s.w.engine.pointerUp(5, 5);
                       s.frames(1);
                     },
                     [](Session&) {
                       return Lines{"frames 2", "quit"};
                     }},
        EncodingCase{"LostFocusInPlay",
                     [](Session& s) {
                       s.frames(1);
                       s.w.engine.queueFocus(false);
                       s.frames(1);
                       s.w.engine.queueFocus(true);
                       s.frames(1);
                     },
                     [](Session&) {
                       return Lines{"frames 1", "# the window lost its focus",
                                    "click Canvas/PauseBtn", "frames 1", "quit"};
                     }},
        // The key alone: its press clicks the pause button again in a replay.
        EncodingCase{
            "Escape",
            [](Session& s) {
              s.w.engine.queueKey(engine::Key::Escape, true);
              s.frames(1);
              s.w.engine.queueKey(engine::Key::Escape, false);
              s.frames(1);
            },
            [](Session&) {
              return Lines{"key escape down", "frames 1", "key escape up", "frames 1", "quit"};
            }},
        EncodingCase{"ArrowKeys",
                     [](Session& s) {
                       s.w.engine.queueKey(engine::Key::Left, true);
                       s.frames(2);
                       s.w.engine.queueKey(engine::Key::Left, false);
                       s.w.engine.queueKey(engine::Key::Right, true);
                       s.frames(1);
                     },
                     [](Session&) {
                       return Lines{"key left down",  "frames 2", "key left up",
                                    "key right down", "frames 1", "quit"};
                     }},
        // Reports from outside, escaped as the runner reads them back.
        EncodingCase{"HostReport",
                     [](Session& s) {
                       s.frames(1);
                       s.recorder->hostReport("budan", " a\\b\n\x01\t ");
                       s.frames(1);
                       s.recorder->hostReport("RewardSuccess", "");
                       s.frames(1);
                     },
                     [](Session&) {
                       return Lines{"frames 1", "host budan \\x20a\\\\b\\n\\x01\\t\\x20",
                                    "frames 1", "host RewardSuccess",
                                    "frames 1", "quit"};
                     }},
        EncodingCase{"Call",
                     [](Session& s) {
                       s.w.engine.queueCall(*s.at("UIManager").GetComponent<game::UIManager>(),
                                            "OnPauseBtnClick");
                       s.frames(2);
                     },
                     [](Session&) {
                       return Lines{"call UIManager OnPauseBtnClick", "frames 1", "quit"};
                     }},
        // Two frame-running commands of one frame: the second lands a frame later, and the
        // frames after it make up for it.
        EncodingCase{"TwoClicksInOneFrame",
                     [](Session& s) {
                       s.w.engine.queueClick(
                           *s.at("Canvas/PauseBtn").GetComponent<engine::Button>());
                       s.w.engine.queueClick(
                           *s.at("Canvas/pausePanel/ResumeBtn").GetComponent<engine::Button>());
                       s.frames(4);
                       s.w.engine.queueKey(engine::Key::Left, true);
                       s.frames(1);
                     },
                     [](Session&) {
                       return Lines{"click Canvas/PauseBtn",
                                    "# in the session this came in the same frame as the command "
                                    "before; here it lands 1 frame later",
                                    "click Canvas/pausePanel/ResumeBtn",
                                    "frames 2",
                                    "key left down",
                                    "frames 1",
                                    "quit"};
                     }},
        // A path two objects share names the first: the second is named by its own class.
        EncodingCase{
            "ASharedPathFallsBackToTheClass",
            [](Session& s) {
              const engine::Vector3 p = s.point("ItemBoxes/basketEnergyDrink");
              s.at("ItemBoxes/basketEnergyDrink").name = "basketCoke";
              s.w.engine.pointerDown(p.x, p.y);
              s.frames(2);
              s.w.engine.pointerUp(p.x, p.y);
              s.frames(1);
            },
            [](Session&) {
              return Lines{"down *basketEnergyDrink", "frames 1", "up *basketEnergyDrink", "quit"};
            }},
        // A path two buttons share names the first: the second is named by its handler.
        EncodingCase{"ASharedPathFallsBackToTheHandler",
                     [](Session& s) {
                       s.w.run("click PauseBtn\n");
                       engine::GameObject& menuBtn = s.at("Canvas/pausePanel/MainMenuBtn");
                       menuBtn.name = "ReplayBtn";
                       s.w.engine.queueClick(*menuBtn.GetComponent<engine::Button>());
                       s.frames(1);
                     },
                     [](Session&) {
                       return Lines{"click Canvas/PauseBtn", "click !OnMainMenuBtnClick", "quit"};
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Encoding, ArgumentsReadBackAsTheyWere) {
  for (const std::string& text :
       std::vector<std::string>{"", "plain", " lead", "trail ", "a\\nb", "tab\there",
                                "\xe4\xb8\xad", std::string("nul\0x", 5), "\x7f\r\n"}) {
    EXPECT_EQ(app::unescape(app::escapeArgument(text)), text) << text;
    EXPECT_EQ(app::escapeArgument(text).find_first_of("\n\r"), std::string::npos);
  }
}

// Every command the recorder writes (the rows the command table marks) is read by the runner,
// which replays it without a note in as many frames as the session had.
TEST(Encoding, EveryCommandTheRecorderWritesReadsBackInTheRunner) {
  Session s;
  const long start = s.w.engine.frameCount();
  s.frames(1);
  const engine::Vector3 door = s.point("Fridge/door1");
  s.w.engine.pointerDown(door.x, door.y);
  s.frames(1);
  s.w.engine.pointerUp(door.x, door.y);
  s.frames(2);
  s.down("ItemBoxes/basketCoke");
  s.frames(1);
  s.w.engine.queueTouchMove(3, 0);
  s.frames(1);
  s.up("ItemBoxes/basketCoke");
  s.w.engine.queueKey(engine::Key::Right, true);
  s.frames(1);
  s.w.engine.queueKey(engine::Key::Right, false);
  s.recorder->hostReport("RewardSuccess", "");
  s.frames(1);
  s.w.engine.queueCall(*s.at("UIManager").GetComponent<game::UIManager>(), "OnPauseBtnClick");
  s.frames(1);
  s.w.engine.queueClick(*s.at("Canvas/pausePanel/ResumeBtn").GetComponent<engine::Button>());
  s.frames(2);
  const long live = s.w.engine.frameCount() - start;

  std::string script;
  std::set<std::string_view> written;
  for (const std::string& l : s.lines()) {
    script += l + "\n";
    if (l.starts_with("#")) continue;
    const app::CommandRow* row = app::findCommand(l.substr(0, l.find(' ')));
    ASSERT_NE(row, nullptr) << l;
    EXPECT_TRUE(row->recorded) << l;
    written.insert(row->name);
  }
  for (const app::CommandRow& row : app::commandTable())
    EXPECT_EQ(written.contains(row.name), row.recorded) << row.name << "\n" << script;

  play_test::World replay;
  replay.run("frames 1\n");
  const long from = replay.engine.frameCount();
  replay.run(script);
  EXPECT_TRUE(replay.linesWith("[script]").empty()) << replay.joined();
  EXPECT_EQ(replay.engine.frameCount() - from, live) << script;
}

}  // namespace
