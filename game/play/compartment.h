// The fridge's eight compartments (one behaviour over the compartment table) and its doors.
#pragma once

#include <array>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/common/thin_family.h"
#include "game/play/compartments.h"

namespace game {

/// A compartment: opens on a press unless one of its blocking list is open, closes by its
/// close operation. Its open flag is shown under the class's own name (`istopbox`).
///
/// A press that is not refused: the open flag, the animator's open pair, `BoxOffBtn` shown,
/// "BoxOpen", the tutorial from step 1 to 2 and `wuchu`. A refused one plays its animator's
/// "refused" and the `shelfFlash` of the first open compartment of its list (`replayFlag`,
/// silently skipped where the scene has none).
class Compartment : public engine::Component {
 public:
  bool isOpen = false;  ///< the open flag
  /// The flash over this compartment's shelf, played ("flash") when it keeps another from
  /// opening; the refused one wobbles ("refused" on its own animator). Presentation only: the
  /// scene builder sets it and nothing reads it.
  engine::Ref<engine::Animator> shelfFlash;

  void Awake() override;
  void Start() override;
  void OnMouseDown() override;
  /// The close operation: close flags on its animator, `BoxOffBtn` hidden, open flag cleared.
  void Close();

  const CompartmentTraits& table() const { return traits(id_); }
  /// The live compartment of that kind (its class's registry slot), or nullptr.
  static Compartment* of(CompartmentId id);

  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return table().className; }

 protected:
  explicit Compartment(CompartmentId id) : id_(id) {}

 private:
  CompartmentId id_;
};

/// Closes the eight compartments in table order, each by its close operation.
void closeAllCompartments();
/// Adds the compartment component of `id` to `o`.
Compartment& addCompartment(engine::GameObject& o, CompartmentId id);

/// The thin class of one compartment; its registry slot is a class-level member of its own.
template <CompartmentId Id>
class CompartmentOf : public Compartment {
 public:
  static constexpr CompartmentId kIndex = Id;
  CompartmentOf() : Compartment(Id) {}
};
class topbox final : public CompartmentOf<CompartmentId::topbox> {
 public:
  static inline engine::Ref<Compartment> _topbox;
  static constexpr engine::Ref<Compartment>* kSlot = &_topbox;
};
class topbox2 final : public CompartmentOf<CompartmentId::topbox2> {
 public:
  static inline engine::Ref<Compartment> _topbox2;
  static constexpr engine::Ref<Compartment>* kSlot = &_topbox2;
};
class midbox1 final : public CompartmentOf<CompartmentId::midbox1> {
 public:
  static inline engine::Ref<Compartment> _midbox1;
  static constexpr engine::Ref<Compartment>* kSlot = &_midbox1;
};
class midbox2 final : public CompartmentOf<CompartmentId::midbox2> {
 public:
  static inline engine::Ref<Compartment> _midbox2;
  static constexpr engine::Ref<Compartment>* kSlot = &_midbox2;
};
class midbox3 final : public CompartmentOf<CompartmentId::midbox3> {
 public:
  static inline engine::Ref<Compartment> _midbox3;
  static constexpr engine::Ref<Compartment>* kSlot = &_midbox3;
};
class bottombox1 final : public CompartmentOf<CompartmentId::bottombox1> {
 public:
  static inline engine::Ref<Compartment> _bottombox1;
  static constexpr engine::Ref<Compartment>* kSlot = &_bottombox1;
};
class bottombox2 final : public CompartmentOf<CompartmentId::bottombox2> {
 public:
  static inline engine::Ref<Compartment> _bottombox2;
  static constexpr engine::Ref<Compartment>* kSlot = &_bottombox2;
};
class bottombox3 final : public CompartmentOf<CompartmentId::bottombox3> {
 public:
  static inline engine::Ref<Compartment> _bottombox3;
  static constexpr engine::Ref<Compartment>* kSlot = &_bottombox3;
};

/// The compartments in table order.
using CompartmentFamily = ThinFamily<Compartment, topbox, topbox2, midbox1, midbox2, midbox3,
                                     bottombox1, bottombox2, bottombox3>;
static_assert(CompartmentFamily::kCount == kCompartmentCount, "a class for every compartment");

/// The main door: opens the fridge and starts the level; closes at the level's end.
///
/// A press is refused while the pause, level-complete or accuracy panel shows; otherwise it logs
/// "开始游戏", plays "FridgeOpen", reports state 2, sets `UIManager::isStart`, opens the animator,
/// moves the tutorial from step 0 to 1 and reports `wuchu`.
class door1 final : public engine::Component {
 public:
  static engine::Ref<door1> _door1;
  void Awake() override;
  void OnMouseDown() override;
  /// Closes the main door ("FridgeClose").
  void Door1AnimDisAble();
  void describe(engine::Inspector& in) override;
  std::string_view className() const override { return "door1"; }
};

/// The second door: toggles open and closed on each press.
class door2 final : public engine::Component {
 public:
  void OnMouseDown() override;
  std::string_view className() const override { return "door2"; }
};

}  // namespace game
