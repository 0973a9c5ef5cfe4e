// The autoplay bot: plays levels from the current save through the screen, as a player does.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/run_loop.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace app {

enum class AutoplaySkill { Best, Careless };

/// Plays `levels` levels from the current save and prints one line a level (a plain line of the
/// log, as a script's answers are):
/// `level N layout L accuracy A won|lost coins C time T` (C the saved "Coins" after the level,
/// T seconds of game time from the level's start to its result panel).
///
/// It goes the way a player does: from the menu through the level grid to the highest unlocked
/// level (closing the offers and cards it meets), then from each result panel on (the next
/// level after a win, the same again after a loss). Every action is a tap at a screen point
/// through the engine's normal picking (the door, the compartments, the baskets, the slots, the
/// close-compartment, next-level and result buttons), or the back key on a card of the window.
///
/// It sees what a player sees. With the door open it opens each compartment and selects each
/// basket in turn, and notes the outlines that show: each is a free place for the selected kind,
/// and its box is what may block places of other kinds. Over those places it chooses with the
/// game's own solver: `best` the placement of the highest accuracy, `careless` the kinds one
/// after another in basket order, as a hasty player stocks them, ending the level as soon as the
/// next-level button shows. Then it plays the choice compartment by compartment.
///
/// Something that does not answer as it should (a compartment that stays shut, a place that
/// takes no item, a panel that never comes) is one `[error] autoplay: ...` line and the end of
/// the run, with `failed()` set.
class AutoplayBot final : public Driver {
 public:
  /// `seed` orders the careless player's looks (the game's own random draws are left alone).
  AutoplayBot(int levels, AutoplaySkill skill, uint64_t seed);
  Step next(RunLoop& loop) override;
  bool failed() const { return failed_; }

 private:
  /// One thing to do: taps and keys take two frames, waits their count, a check runs each frame
  /// until it holds (or its frames run out), a look decides what comes next.
  struct Action {
    enum class Kind { Tap, Back, Wait, Until, Look } kind;
    engine::Vector3 point{};  // Tap: screen pixels
    long frames = 0;          // Wait: frames; Until: frames allowed
    std::function<bool()> check{};
    std::string what{};  // Until: what it waits for, for the error line
    std::function<void()> look{};
  };
  /// A free place as seen: its slot, kind, compartment and where its outline stands.
  struct Seen {
    engine::GameObject* slot;
    int kind;
    int compartment;
    engine::Vector3 centre, size;
  };

  void tap(engine::Vector3 screenPoint) { todo_.push_back({Action::Kind::Tap, screenPoint}); }
  void wait(long frames) { todo_.push_back({Action::Kind::Wait, {}, frames}); }
  void until(std::string what, long frames, std::function<bool()> check);
  void then(std::function<void()> look);
  void fail(const std::string& why);

  /// Looks at the screen and queues what comes next (then looks again).
  void decide();
  void inMenu();
  void inPlay();
  /// Opens each compartment, selects each basket, and notes the outlines that show.
  void survey();
  /// Chooses the places to fill from what the survey saw, and queues their taps.
  void play();
  void finish();

  int levels_;
  AutoplaySkill skill_;
  std::mt19937_64 random_;
  RunLoop* loop_ = nullptr;
  std::deque<Action> todo_;
  bool failed_ = false;
  bool done_ = false;
  int played_ = 0;
  // The level in play: its start in game time, and what the survey saw.
  bool inLevel_ = false;
  int level_ = 0;
  double startedAt_ = 0;
  std::vector<Seen> seen_;
  // A tap in progress: its release comes in the next frame.
  bool releasing_ = false;
  engine::Vector3 releaseAt_{};
  bool backReleasing_ = false;
};

}  // namespace app
