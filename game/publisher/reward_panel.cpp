// The reward panel's scene data.
#include "game/publisher/reward_panel.h"

namespace game {

void RewardPanel::describe(engine::Inspector& in) {
  in.field("panelState", panelState);
  in.field("closeBtn", closeBtn);
  in.field("delayTime", delayTime);
}

}  // namespace game
