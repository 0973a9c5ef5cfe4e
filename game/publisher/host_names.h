// Names the host activity and the game agree on.
#pragma once

#include <string_view>

namespace game {

/// The scene object that receives the host's reports (RewardSuccess, buySuccess, budan).
inline constexpr std::string_view kHostReportObject = "RewardNode";

}  // namespace game
