// Every saved entry of the game: keys, types, defaults and the read-modify-write sequences.
#pragma once

#include <string>
#include <string_view>

namespace game::saved {

// Keys and the default used where each is read. "music" and "lang" are read without a default
// (absent reads as 0 and ""), and the order marks are read without one too.
inline constexpr std::string_view kCoins = "Coins";                 // int, default 0
inline constexpr std::string_view kUnlockLevel = "UnlockLevel";     // int, default 1
inline constexpr std::string_view kCurrentLevel = "Current_Level";  // int, default 1
inline constexpr std::string_view kSound = "Sound";                 // int, default 1
inline constexpr std::string_view kMusic = "music";                 // int, no default (0)
inline constexpr std::string_view kLang = "lang";                   // string, no default ("")
inline constexpr std::string_view kFirstTime = "FirstTime";         // int, default 0
inline constexpr std::string_view kLevelNumber = "LevelNumber";     // int, default 0
inline constexpr std::string_view kLevelNum = "LevelNum";           // int, default 1
inline constexpr std::string_view kBudanPrefix = "budan";           // + order number, int, 0

inline constexpr int kCoinsDefault = 0;
inline constexpr int kUnlockLevelDefault = 1;
inline constexpr int kCurrentLevelDefault = 1;
inline constexpr int kSoundDefault = 1;
inline constexpr int kFirstTimeDefault = 0;
inline constexpr int kLevelNumberDefault = 0;
inline constexpr int kLevelNumDefault = 1;

/// The number of levels of the level grid.
inline constexpr int kLevelCount = 20;
/// The unlock-levels reward is offered while "UnlockLevel" is at most this.
inline constexpr int kUnlockOfferMax = 19;

// Coin amounts.
inline constexpr int kCoinsOrder = 500;
inline constexpr int kCoinsLevelWon = 100;
inline constexpr int kCoinsDoubleReward = 100;
inline constexpr int kCoinsFreePanel = 200;

/// a + b, held at the ends of the 32-bit range instead of wrapping past them: a balance that
/// only ever grows must never turn negative.
int saturatingAdd(int a, int b);
/// Adds `amount` to the integer entry `key`: one read (absent reads as `defaultValue`) and one
/// write, saturating. Every addition to a saved number goes through here.
void addToEntry(std::string_view key, int defaultValue, int amount);

/// Reads the entry "Current_Level" (default 1).
int currentLevel();
/// Adds `amount` to "Coins": one read (default 0) and one write.
void addCoins(int amount);
/// The re-delivery key of an order: "budan" followed by the number exactly as the host sent it.
std::string budanKey(std::string_view orderNumber);

}  // namespace game::saved
