// Builds the objects that live for the whole run, once, into the survive-load root.
#include "scenes/run_objects.h"

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/facades.h"
#include "game/publisher/constant.h"
#include "game/publisher/host_protocol.h"
#include "game/publisher/reward_canvas.h"
#include "game/publisher/reward_controller.h"
#include "game/publisher/reward_node.h"
#include "game/publisher/reward_panel.h"
#include "game/services/audio_manager.h"
#include "scenes/build_helpers.h"

namespace scenes {
using engine::Color;
using engine::GameObject;

namespace {

// Drawn above every other canvas of a scene.
constexpr int kRewardSortingOrder = 100;

struct PanelKind {
  const char* name;
  int panelState;
  const char* heading;  ///< the language table's keys of its heading
  const char* offer;    ///< and of what the video pays, as the canvas's reward handler pays it
};
// The panels each canvas holds: free coins at the main menu, more levels at level select.
constexpr PanelKind kPanels[] = {
    {"FreeCoinsReward", game::state::kMainMenu, "reward_coins_title", "reward_coins_offer"},
    {"UnlockLevelReward", game::state::kLevelSelect, "reward_levels_title", "reward_levels_offer"},
};

// A button of a reward panel, bound to `handler` of the canvas with the panel's own name, with
// the language table's text of `key` as its caption (an empty key: an empty caption).
GameObject& panelButton(GameObject& panel, game::RewardCanvas& canvas, std::string name, float x,
                        float y, float w, float h, const char* handler, std::string key,
                        std::string_view picture) {
  GameObject& b = artRect(panel, std::move(name), x, y, w, h, picture);
  b.AddComponent<engine::Button>().bind(canvas, handler, panel.name);
  if (key.empty())
    label(b, "Text", 0, 0, w, h, "", 32);
  else
    caption(b, "Text", 0, 0, w, h, std::move(key), 32);
  return b;
}

void addRewardCanvas(GameObject& router, std::string name, float width, float height) {
  GameObject& c = router.addChild(std::move(name));
  c.AddComponent<engine::Canvas>().sortingOrder = kRewardSortingOrder;
  auto& canvas = c.AddComponent<game::RewardCanvas>();

  // The backdrop dims the screen behind an open panel; closed until a panel opens.
  const bool wide = width > height;
  GameObject& backdrop = artRect(c, "RewardPanel", 0, 0, width, height,
                                 wide ? "art/reward_backdrop_wide" : "art/reward_backdrop");
  // A panel is modal: taps reach nothing behind it, and the back key only its close button
  // (so nothing while that is hidden).
  backdrop.GetComponent<engine::Image>()->blocksTaps = true;
  backdrop.SetActive(false);

  for (const PanelKind& kind : kPanels) {
    GameObject& panel = uiRect(c, kind.name, 0, 0, width * 0.8f, height * 0.45f);
    artImage(panel, wide ? "art/reward_card_wide" : "art/reward_card");
    auto& rp = panel.AddComponent<game::RewardPanel>();
    rp.panelState = kind.panelState;
    rp.delayTime = 3.0f;
    // Close in the top-right corner (the panel finds it by name and shows it after its delay);
    // the two reward buttons side by side at the bottom.
    const float pw = width * 0.8f, ph = height * 0.45f;
    // The back key closes the panel once its close button shows.
    panelButton(panel, canvas, "CloseBtn", pw * 0.5f - 40, ph * 0.5f - 40, 64, 64,
                "OnCloseBtnClick", "", "art/close")
        .GetComponent<engine::Button>()
        ->backKey = true;
    panelButton(panel, canvas, "GetRewardBtn", -pw * 0.22f, -ph * 0.32f, pw * 0.38f, 90,
                "OnGetRewardBtnClick", "reward_get", "art/button_green");
    panelButton(panel, canvas, "DoubleRewardBtn", pw * 0.22f, -ph * 0.32f, pw * 0.38f, 90,
                "OnDoubleRewardBtnClick", "reward_double", "art/button_orange");
    // The heading in the card's header band, the offer in the middle of the card.
    // (the band is the top 16 % of the card's picture, under its 4-pixel rim).
    tint(caption(panel, "Heading", 0, ph * 0.42f - 4, pw * 0.6f, 64, kind.heading, 40), kLightText);
    caption(panel, "Offer", 0, ph * 0.08f, pw * 0.84f, 120, kind.offer, 36);
    panel.SetActive(false);
    canvas.rewardPanels.emplace_back(&panel);
  }
}

// The sound manager: its own looping "Theme" source, started by the sound switch, and one
// record per effect, routed through the "SFX" mixer group.
void addAudioManager(engine::Scene& scene) {
  GameObject& o = scene.create("AudioManager");
  auto& theme = o.AddComponent<engine::AudioSource>();
  theme.clip = engine::AudioClip::Load("sounds/Theme");
  theme.loop = true;
  theme.playOnAwake = false;
  theme.volume = 0.5f;
  auto& manager = o.AddComponent<game::AudioManager>();
  manager.mixerGroup = &o.addChild("SFX").AddComponent<engine::AudioMixerGroup>();
  for (const char* name :
       {"Click", "button", "BoxOpen", "FridgeOpen", "FridgeClose", "heavy", "Coins"}) {
    game::Sound s;
    s.name = name;
    s.clip = engine::AudioClip::Load(std::string("sounds/") + name);
    manager.sounds.push_back(std::move(s));
  }
}

}  // namespace

void buildRunObjects(engine::Scene& scene, const RunObjectSettings& settings) {
  // The bridge keeps its own default values; only the test mode is a choice of the build.
  scene.create("Constant").AddComponent<game::Constant>().isTest = settings.bridgeTestMode;

  GameObject& router = scene.create("RewardController");
  auto& rc = router.AddComponent<game::RewardController>();
  rc.isPortrait = true;
  rc.isShowAni = true;
  rc.isDelayShows = true;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  addRewardCanvas(router, "RewardCanvas_Portrait", w, h);
  addRewardCanvas(router, "RewardCanvas_Landscape", h, w);

  scene.create(std::string(game::kHostReportObject)).AddComponent<game::RewardNode>();
  addAudioManager(scene);
}

}  // namespace scenes
