// The window's pictures of the simulated host's screens, on SDL's offscreen driver in-process:
// the tip's toast, the rewarded video's card and its countdown, the pages closed by their
// buttons, and the exit question; then the whole program, whose video card played to its end
// reports as a script's `host RewardSuccess` does, into the recording too.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sdl/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/resources.h"
#include "game/publisher/sim_host.h"
#include "ports/fonts_fontconfig/fontconfig_fonts.h"
#include "ports/prefs_sqlite/sqlite_pref_store.h"
#include "tests/support/run_script.h"
#include "tests/support/saved_entries.h"
#include "tests/window/offscreen_env.h"

namespace {
using engine::HostScreen;
using testing_support::RunResult;
using testing_support::TempDir;

using testing_support::OffscreenEnv;

/// Counts the input events the engine's frames resolved.
struct InputCount final : engine::InputObserver {
  int events = 0;
  void resolved(const engine::InputEvent&, const engine::InputOutcome&) override { ++events; }
};

/// A bare engine (no game) in the offscreen window, run frame by frame.
class HostScreens : public OffscreenEnv {
 protected:
  void SetUp() override {
    OffscreenEnv::SetUp();
    engine::Resources::setRoot(FF_DEFAULT_ASSETS);
    sdl::WindowSettings settings;
    settings.assets = FF_DEFAULT_ASSETS;
    settings.fonts = &sdl::fontconfigFonts();
    std::string why;
    window = sdl::SdlBackend::open(settings, why);
    ASSERT_TRUE(window) << why;
    engine.ads().setOverlay(window->adsOverlay());
    engine.setInputObserver(&input);
  }
  void TearDown() override {
    engine.setInputObserver(nullptr);
    engine.ads().setOverlay(nullptr);
    window.reset();
    OffscreenEnv::TearDown();
  }

  /// `n` frames as the run loop makes them: the window's events, the engine, the paint.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      window->pollEvents(engine);
      engine.frame(sdl::SdlBackend::kFrameSeconds);
      window->paint(engine.drawList());
    }
  }
  /// A left click (press and release) at engine screen point `x`, `y`, for the next frame.
  void click(float x, float y) {
    const sdl::PixelRect box = window->viewport();
    const engine::ScreenSize& s = engine.screen();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    // Offscreen a window point is an output pixel.
    e.button.x = box.x + static_cast<int>(std::lround(x * box.w / s.width));
    e.button.y = box.y + static_cast<int>(std::lround(y * box.h / s.height));
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  void clickIn(engine::Rect r) { click(r.x + r.w / 2, r.y + r.h / 2); }
  /// The card's first (`last`: last) place that confirms or closes it.
  std::optional<engine::Rect> place(bool confirm, bool last = false) {
    std::vector<engine::Rect> all = window->hostCardPlaces(confirm);
    if (all.empty()) return std::nullopt;
    return last ? all.back() : all.front();
  }
  void key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
  }
  /// The mean difference per channel (0..255) of the screen's box `x, y, w, h` (engine
  /// pixels) between two screenshots.
  double difference(const std::string& a, const std::string& b, engine::Rect box) {
    SDL_Surface* sa = IMG_Load(a.c_str());
    SDL_Surface* sb = IMG_Load(b.c_str());
    double sum = 0;
    long count = 0;
    if (sa && sb && sa->w == sb->w && sa->h == sb->h) {
      SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0);
      const float kx = static_cast<float>(ca->w) / engine.screen().width;
      const float ky = static_cast<float>(ca->h) / engine.screen().height;
      for (int y = static_cast<int>(box.y * ky); y < static_cast<int>((box.y + box.h) * ky); ++y)
        for (int x = static_cast<int>(box.x * kx); x < static_cast<int>((box.x + box.w) * kx); ++x)
          for (int c = 0; c < 3; ++c, ++count) {
            const auto* pa = static_cast<const Uint8*>(ca->pixels) + y * ca->pitch + x * 4 + c;
            const auto* pb = static_cast<const Uint8*>(cb->pixels) + y * cb->pitch + x * 4 + c;
            sum += std::abs(static_cast<int>(*pa) - static_cast<int>(*pb));
          }
      SDL_FreeSurface(ca);
      SDL_FreeSurface(cb);
    }
    if (sa) SDL_FreeSurface(sa);
    if (sb) SDL_FreeSurface(sb);
    return count ? sum / static_cast<double>(count) : -1;
  }
  std::string shot(const std::string& name) {
    std::string why;
    const std::string file = dir.file(name);
    EXPECT_TRUE(window->screenshot(file, why)) << why;
    return file;
  }

  engine::Engine engine;
  std::unique_ptr<sdl::SdlBackend> window;
  InputCount input;
};

TEST_F(HostScreens, ATipShowsAsAToastForAMomentThenGoes) {
  frames(1);
  const std::string before = shot("before.png");
  window->showHostScreen(HostScreen::Tip, "关卡还未解锁", nullptr);
  frames(1);
  EXPECT_TRUE(window->toastShowing());
  EXPECT_FALSE(window->hostCard()) << "a tip is no card";
  const std::string during = shot("during.png");
  const engine::Rect toast{60, 1030, 600, 110}, above{60, 200, 600, 600};
  EXPECT_GT(difference(before, during, toast), 8.0) << "no toast showed";
  EXPECT_LT(difference(before, during, above), 0.01) << "the toast covered more than its bar";
  // A toast takes no input: the game's click goes by.
  click(360, 400);
  frames(2);
  EXPECT_EQ(input.events, 2);
  frames(sdl::SdlBackend::kToastFrames);
  EXPECT_FALSE(window->toastShowing());
  EXPECT_LT(difference(before, shot("after.png"), toast), 0.01) << "the toast stayed";
}

TEST_F(HostScreens, AVideoPlayedToItsEndFinishesAndItsCloseMarkDoesNot) {
  struct Case {
    const char* name;
    int closeAfter;  ///< frames before the close mark is tapped; -1: never
    int finished;    ///< times the video finished
  };
  const Case cases[] = {{"watched", -1, 1}, {"closed", 30, 0}, {"closed at once", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int finished = 0;
    window->showHostScreen(HostScreen::Video, "", [&finished] { ++finished; });
    ASSERT_EQ(window->hostCard(), std::optional<HostScreen>(HostScreen::Video));
    EXPECT_FALSE(place(true)) << "a video has nothing to confirm";
    ASSERT_TRUE(place(false));
    if (c.closeAfter >= 0) {
      frames(c.closeAfter);
      clickIn(*place(false));
      frames(1);
      EXPECT_FALSE(window->hostCard());
      frames(sdl::SdlBackend::kVideoFrames);
    } else {
      frames(sdl::SdlBackend::kVideoFrames - 1);
      EXPECT_EQ(finished, 0) << "the video ended early";
      EXPECT_TRUE(window->hostCard());
      frames(1);
      EXPECT_FALSE(window->hostCard());
      frames(10);
    }
    EXPECT_EQ(finished, c.finished);
  }
}

TEST_F(HostScreens, CardsTakeTheInputUntilClosedAndOnlyTheExitsYesFinishes) {
  struct Case {
    const char* name;
    HostScreen screen;
    enum class Way { Confirm, Button, CloseMark, BackKey } way;
    int finished;
  };
  using W = Case::Way;
  const Case cases[] = {
      {"privacy by OK", HostScreen::Privacy, W::Button, 0},
      {"privacy by back", HostScreen::Privacy, W::BackKey, 0},
      {"more games by the close mark", HostScreen::MoreGames, W::CloseMark, 0},
      {"exit by yes", HostScreen::Exit, W::Confirm, 1},
      {"exit by no", HostScreen::Exit, W::Button, 0},
      {"exit by back", HostScreen::Exit, W::BackKey, 0},
  };
  frames(1);
  const std::string bare = shot("bare.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int finished = 0;
    window->showHostScreen(c.screen, "", [&finished] { ++finished; });
    frames(1);
    EXPECT_GT(difference(bare, shot("card.png"), {120, 400, 480, 400}), 8.0) << "no card showed";
    // A tap beside the card's places, the back key's release alone: neither reaches the game.
    input.events = 0;
    click(40, 1200);
    frames(2);
    EXPECT_EQ(input.events, 0) << "the game saw a tap under the card";
    EXPECT_TRUE(window->hostCard());
    // Only the exit question has something to confirm; every card has a close mark and a
    // button of its own that close it ("OK", "No").
    ASSERT_EQ(window->hostCardPlaces(true).size(), c.screen == HostScreen::Exit ? 1u : 0u);
    ASSERT_EQ(window->hostCardPlaces(false).size(), 2u);
    switch (c.way) {
      case W::Confirm:
        clickIn(*place(true));
        break;
      case W::Button:
        clickIn(*place(false, true));
        break;
      case W::CloseMark:
        clickIn(*place(false));
        break;
      case W::BackKey:
        key(SDLK_ESCAPE);
        break;
    }
    frames(1);
    EXPECT_FALSE(window->hostCard());
    EXPECT_EQ(finished, c.finished);
    EXPECT_EQ(input.events, 0) << "the card's close reached the game";
    EXPECT_LT(difference(bare, shot("closed.png"), {120, 400, 480, 400}), 0.01);
    // Closed, it lets the game's taps by again.
    click(40, 1200);
    frames(2);
    EXPECT_EQ(input.events, 2);
  }
}

TEST_F(HostScreens, TheSimulatedHostShowsItsScreensInTheWindow) {
  struct Case {
    const char* name;
    const char* method;
    const char* tip;  ///< showTip's text; null: no argument
    bool autoReports;
    std::optional<HostScreen> card;  ///< the card that shows; nothing: none
    bool toast;
  };
  const Case cases[] = {
      {"a tip", "showTip", "关卡还未解锁", false, std::nullopt, true},
      {"a video the host leaves to the player", "openVideo", nullptr, false, HostScreen::Video,
       false},
      {"a video the host answers by itself", "openVideo", nullptr, true, std::nullopt, false},
      {"the privacy notice", "clickYS", nullptr, true, HostScreen::Privacy, false},
      {"more games", "moreGame", nullptr, true, HostScreen::MoreGames, false},
      {"exit", "exit", nullptr, true, HostScreen::Exit, false},
      {"a query", "getAge", nullptr, true, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::SimHostSettings settings;
    settings.autoReports = c.autoReports;
    auto owned = std::make_unique<game::SimHost>(settings);
    game::SimHost& host = *owned;
    engine.setHost(std::move(owned));
    std::vector<std::string> delivered;
    host.showScreensOn(window.get(),
                       [&delivered](std::string_view report) { delivered.emplace_back(report); });
    if (c.tip)
      host.callString(c.method, c.tip);
    else
      host.call(c.method);
    EXPECT_EQ(window->hostCard(), c.card);
    EXPECT_EQ(window->toastShowing(), c.toast);
    if (c.card == HostScreen::Video) {
      frames(sdl::SdlBackend::kVideoFrames);
      EXPECT_EQ(delivered, std::vector<std::string>{"RewardSuccess"});
    } else if (c.card == HostScreen::Exit) {
      clickIn(*place(true));
      frames(1);
      EXPECT_TRUE(engine.quitRequested()) << "the exit's yes did not quit";
    } else if (c.card) {
      key(SDLK_ESCAPE);
      frames(1);
    }
    EXPECT_FALSE(window->hostCard());
    if (c.card != HostScreen::Video) {
      EXPECT_TRUE(delivered.empty());
    }
    frames(sdl::SdlBackend::kToastFrames);
    host.showScreensOn(nullptr, nullptr);
  }
}

/// The program's game lines: what it logs, without the script's own answers.
std::vector<std::string> gameLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (!l.empty() && l[0] == '[' && l.rfind("[script]", 0) != 0) out.push_back(l);
  return out;
}

int count(const std::string& file, const std::string& line) {
  std::ifstream in(file);
  int n = 0;
  for (std::string l; std::getline(in, l);) n += l == line;
  return n;
}

using ProgramHostScreens = OffscreenEnv;

TEST_F(ProgramHostScreens, TheVideoCardsEndIsTheHostsReportAndTheRecordingHoldsIt) {
  // The menu's free-coins offer opens a video; the card plays it for 180 frames.
  auto script = [](bool reportNow) {
    return std::string(
               "frames 200\n"
               "click RewardController/RewardCanvas_Portrait/FreeCoinsReward/GetRewardBtn\n"
               "frames 2\n"
               "pref Coins\n") +
           (reportNow ? "host RewardSuccess\n" : "") +
           "frames 200\n"
           "pref Coins\n";
  };
  struct Case {
    const char* name;
    bool window;
    const char* simVideo;
    bool scriptReports;  ///< the script delivers the report while the card plays
    const char* soon;    ///< the coins 2 frames after the video opened
    const char* later;   ///< and 200 frames later
    int recorded;        ///< the recording's `host RewardSuccess` lines
  };
  const Case cases[] = {
      {"window, manual: the card reports", true, "manual", false, "pref Coins absent",
       "pref Coins = 200", 1},
      {"window, manual: a script's report ends the card", true, "manual", true, "pref Coins absent",
       "pref Coins = 200", 1},
      {"window, auto: the host reports at once", true, "auto", false, "pref Coins = 200",
       "pref Coins = 200", 0},
      {"headless, manual: nobody reports", false, "manual", false, "pref Coins absent",
       "pref Coins absent", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir run;
    const std::string recording = run.file("session.script");
    std::vector<std::string> args = {
        "--prefs", run.file("prefs.db"), "--seed",   "3",        "--host", "sim", "--record",
        recording, "--sim-video",        c.simVideo, "--script", "-"};
    if (!c.window) args.insert(args.begin(), "--headless");
    RunResult live = testing_support::runArgs(args, script(c.scriptReports));
    ASSERT_EQ(live.status, 0) << live.joined();
    EXPECT_TRUE(live.has(c.soon)) << live.joined();
    EXPECT_TRUE(live.has(c.later)) << live.joined();
    EXPECT_EQ(count(recording, "host RewardSuccess"), c.recorded);

    // The replay headless gives the same saved state and the same log.
    RunResult replay = testing_support::runArgs({"--headless", "--seed", "3", "--host", "sim",
                                                 "--sim-video", c.simVideo, "--prefs",
                                                 run.file("replay.db"), "--script", recording});
    ASSERT_EQ(replay.status, 0) << replay.joined();
    EXPECT_EQ(gameLines(replay.lines), gameLines(live.lines));
    engine::SqlitePrefStore liveSave(run.file("prefs.db")), replaySave(run.file("replay.db"));
    EXPECT_EQ(testing_support::savedState(replaySave), testing_support::savedState(liveSave));
  }
}

}  // namespace
