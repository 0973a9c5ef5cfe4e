// The row of service buttons the menus carry: one of each kind, shown as the channel allows.
#pragma once

#include "engine/core/game_object.h"

namespace scenes {

/// Adds the row "ServiceButtons" to `canvas`: "RewardBtn", "OrderBtn", "MoreGameBtn",
/// "YinsiBtn", "KefuBtn", "ExitBtn", "AgeBtn" (with its children "img" and "Text") and
/// "LangBtn", each with a `ButtonMgr` of its kind and bound to its handler (the customer-service
/// and age buttons have none).
void addServiceButtons(engine::GameObject& canvas);

}  // namespace scenes
