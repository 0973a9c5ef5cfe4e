// The row of service buttons the menus carry: one of each kind, shown as the channel allows.
#pragma once

#include "engine/core/game_object.h"

namespace scenes {

/// Adds the row "ServiceButtons" to `canvas`: "RewardBtn", "OrderBtn", "MoreGameBtn",
/// "YinsiBtn", "KefuBtn", "ExitBtn", "AgeBtn" (with its children "img" and "Text") and
/// "LangBtn", each with a `ButtonMgr` of its kind and bound to its handler (the customer-service
/// and age buttons have none). The row's `RowLayout` closes the shown buttons up into an evenly
/// spaced, centred row, and each caption is a line inside its tile, 6 px in (art
/// `service_tile`). The age badges `assets/My/Textrues/{3,8,12,16,18}.png` are drawn by
/// tools/make_sprites.py.
void addServiceButtons(engine::GameObject& canvas);

}  // namespace scenes
