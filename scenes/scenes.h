// The game's scenes in build order: 0 "health", 1 "MainMenu", 2 "GamePlay".
#pragma once

#include "engine/core/engine.h"

namespace scenes {

/// Registers every scene builder with the engine, in build order.
void registerScenes(engine::Engine& engine);
/// True for the name of a scene of the build.
bool isScene(std::string_view name);

/// Builders, one per scene.
/// "health": a camera, the `Health` object (created before the notice's text, so its first frame
/// stores the launch language before the text first asks for one) and `Canvas/Notice` (a
/// `LocalizationText` with the key "notice"), the `health` field of `Health`.
void buildHealth(engine::Scene& scene);
/// "MainMenu": a camera; `Canvas` with `Title` (localized "title"), `Coins` (`CoinIcon`,
/// `CoinsLabel`, `CoinsText` starting at "0", `OrderBtn` -> `OnOrderBtnClick`), `SoundSwitch`
/// (`SoundLabel`, `soundON` and `soundOFF`, both -> `OnSoundBtnClick`), `StartBtn` ->
/// `OnPlayBtnClick`, `ContinueBtn` -> `OnClickSound` then `PlayBtn` (straight into the saved
/// level), `SettingBtn` -> `OnSettingBtnClick`; the hidden `SettingsPanel` (`SettingsTitle`,
/// `MusicSwitch` with `MusicLabel`, `music_on`, `music_off`, and `CloseBtn` ->
/// `CloseSettingMenu`), the menu's `settingMenu`; `Canvas/MusicManager`, outside the panel so the
/// stored switch applies from the menu's first frame; `LevelMenu`, the menu's `levelMenu`, stored
/// open so that its buttons are created with the scene (the menu hides it on its first frame):
/// `LevelTitle`, `Levels/Level1`..`Level20` (each a `LevelSelectBtn` with `levelName` 1..20,
/// bound to `LoadSelectScene`, children `Num` and `Lock` (the tile dimmed, with its `Badge` in
/// the corner below the number), every lock stored shown), `BackBtn` -> `OnBackBtnClick`; then
/// the service row. The `MainMenu` object is the root right after `Canvas`.
///
/// `SettingsPanel` and `LevelMenu` are modal layers (`blocksTaps` on their image): while one
/// shows, the menu's buttons beneath it take no taps (the service row, built after them, stays
/// above them). The back key answers `SettingsPanel/CloseBtn` and `LevelMenu/BackBtn` while they
/// show and no reward offer is over them; nothing in the menu answers a lost focus.
///
/// Art: `coin` (`Coins/CoinIcon`), `button_small`, `button_yellow` with an `Icon` child (`play`,
/// `settings`, `back`, `close`), `sound_on/off`, `music_on/off`, `panel` (the settings panel),
/// `level_tile`, `lock`, `lock_badge`, `service_tile`.
void buildMainMenu(engine::Scene& scene);
/// "GamePlay": `MainCamera` (half-height 8 at y -0.6: the fridge, the rail above it and the
/// baskets at -7.19 are in view); `Fridge` with the four body parts (`FridgeColor`: the back's
/// picture and three plain strips stopping short of its and the door's rounded corners), the
/// eight compartment covers named after their classes (solid colliders over their shelves; the
/// open flag slides a cover down into the gap under its shelf; "refused" turns it a few degrees
/// to and fro for 0.32 s about its centre, so its collider stays put), `door1` (the whole front,
/// nearest to the camera; open, a thin edge beside the fridge), `door2` (the drawer flap) and,
/// after them, `topboxFlash`..`bottombox3Flash` (a plain warm-white box over each shelf, in front
/// of the slots, clear until its animator's "flash" lights it twice in 0.44 s; the compartment's
/// `shelfFlash`).
///
/// `Levels/Level1`..`Level3`, stored hidden, each hold the slots of their layout file, named
/// after their kind and their place among that kind's slots (`coke3`), with the item hidden, a
/// trigger collider, the kind's tag, a hidden first child `Shine`, a second child `Ghost` (the
/// kind's outline art, opaque: a faint fill and a solid dashed outline in a deep shade of the
/// kind's colour, 3:1 or more against the cabinet wall of every look; shown exactly while the
/// slot is a free place for the selected kind: collider on, `isShow` false, `isSpace` true, its
/// basket's `count` below its `total`; no collider of its own) and a third child `Flash` (a plain
/// white copy of the item's shape, a little larger and in front of it, clear until its animator's
/// "flash"); then the layout's racks `Rack1`.. (a glass strip across the compartment 0.1 thick,
/// its top at the rack's height, behind the slots; no collider).
///
/// `ItemBoxes` holds the six baskets `basketCoke`..`basketCocoCream` (tag, solid collider,
/// animator with "isEmpty" (a looping shake), "door1Open", "door1Close"; child 0 `Label` and nine
/// stock items `Item1`..`Item9` in rows of three from the top down) and `ItemBoxPositions` holds
/// `ItemBoxPos1`..`ItemBoxPos6` at y -7.19; `Rail` holds `Magnet` (`swipe`, `collision`, solid
/// collider) and its stops.
///
/// `Canvas` holds `LevelTxt`, `BoxOffBtn` (bound to `BoxOffBtnOff`, hidden), `NextLevelBtn`
/// (hidden), `PauseBtn`, `HandTutorial` (hidden; `Step0` shown, `Step1`..`Step3` hidden; each step
/// stands below what it points at, the door's handle, midbox1's handle, the basket on the second
/// place and midbox1's shelf, its fingertip just short of it, and taps towards it: an animator
/// whose looping "tap" the builder raises moves it 8 px up at 0.92 size and back every 0.8 s while
/// it shows) and the hidden panels `AccuracyPanel` (its `Accuracy` count-up; `AccuracyText`, the
/// `FridgeFill` image at fill 0 with its child `Outline`, then `PassMark`: a `Line` across the
/// picture at the height the fill reaches at `kWinAt` and its `Label`, "goal_pass"), `LevelComp`
/// (`NextBtn` and `DoubleCoinsBtn` grown in by its `CompleteButtonDelay`, `ReplayBtn`,
/// `MainMenuBtn`, then the heading `Title`, "level_complete", then `CoinsWon` with `Icon` and
/// `Label`, "goal_coins"), `LevelFail` (`ReplayBtn`, `MainMenuBtn`, both grown in, then `Title`,
/// "level_fail", then `Reached`, "goal_reached") and `pausePanel` (the heading `Label`, "pause",
/// then `ResumeBtn`, `ReplayBtn`, `MainMenuBtn`). The four panels fill the screen and are modal
/// layers (`blocksTaps` on their image), so the HUD and the fridge take no taps while one shows.
/// `LevelTxt` stands under the fridge, off the rail, and `NextLevelBtn` below it pulses
/// (`ButtonScaleEff`, 1 to 1.2: at its largest it stays on the screen and off the baskets, lifted
/// or not). `PauseBtn` answers the back key and a lost focus while no panel shows,
/// `pausePanel/ResumeBtn` the back key while the pause panel does (nothing answers either under
/// the accuracy and result panels). Every button is bound to its `UIManager` handler by name.
///
/// Then `UIManager`, `GameManger` and last the goal strip: `GoalCanvas` (sorting order -1, so the
/// HUD's panels cover it) with `GoalStrip` (screen y -276, 700×112, between the fridge's foot and
/// the next-level button): `Kinds` ("goal_kinds", lit at the kinds needed) and one cell per kind
/// named after its tag (`coke`..`cococream`) with `Icon` (the kind's art), `Count`, `First` and
/// `Second` (the marks, lit once reached); the texts are `GoalText`s.
///
/// Art: the fridge back (`fridge_back_<look>`), the covers (`cover`, `cover_wide` for the two top
/// ones), `door1`, `door2`, the slots and the stock (the kind table's `art`), the `Ghost`
/// children (`ghostArt`), `basket`, `magnet`, `rail_stop` and `Rail/RailBar` (`rail`), the racks
/// (`rack`, `rack_wide` in the two top compartments); the HUD's `pause`, `button_close_box`,
/// `button_green`, `button_yellow`, `button_orange`, `hand` (the tutorial steps), `fridge_fill`
/// and `fridge_outline` over it, a `Card` first child of `LevelComp`, `LevelFail` (`panel_wide`)
/// and `pausePanel` (`panel_tall`), `coin` (`LevelComp/CoinsWon/Icon`) and the goal strip's kind
/// icons (the kind table's `art`). Images showing art keep the colour white.
void buildGamePlay(engine::Scene& scene);

}  // namespace scenes
