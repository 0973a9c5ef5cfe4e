// Builds the publisher objects: the bridge in every scene, router and receiver once per run.
#include "scenes/publisher_objects.h"

#include <string>

#include "engine/core/engine.h"
#include "game/publisher/constant.h"
#include "game/publisher/host_protocol.h"
#include "game/publisher/reward_canvas.h"
#include "game/publisher/reward_controller.h"
#include "game/publisher/reward_node.h"
#include "game/publisher/reward_panel.h"
#include "scenes/build_helpers.h"

namespace scenes {
using engine::Color;
using engine::GameObject;

namespace {

bool g_bridgeTestMode = false;

// Drawn above every other canvas of a scene.
constexpr int kRewardSortingOrder = 100;

struct PanelKind {
  const char* name;
  int panelState;
};
// The panels each canvas holds: free coins at the main menu, more levels at level select.
constexpr PanelKind kPanels[] = {{"FreeCoinsReward", 1}, {"UnlockLevelReward", 3}};

template <class T>
bool survivorCarries() {
  for (const auto& root : engine::Engine::current().persistentScene().roots())
    if (root->GetComponentInChildren<T>()) return true;
  return false;
}

void addRewardCanvas(GameObject& router, std::string name, float width, float height) {
  GameObject& c = router.addChild(std::move(name));
  c.AddComponent<engine::Canvas>().sortingOrder = kRewardSortingOrder;
  auto& canvas = c.AddComponent<game::RewardCanvas>();

  // The backdrop dims the screen behind an open panel; closed until a panel opens.
  GameObject& backdrop = uiRect(c, "RewardPanel", 0, 0, width, height);
  backdrop.AddComponent<engine::Image>().color = Color{0, 0, 0, 0.6f};
  backdrop.SetActive(false);

  for (const PanelKind& kind : kPanels) {
    GameObject& panel = uiRect(c, kind.name, 0, 0, width * 0.8f, height * 0.45f);
    panel.AddComponent<engine::Image>().color = Color{1, 0.96f, 0.85f, 1};
    auto& rp = panel.AddComponent<game::RewardPanel>();
    rp.panelState = kind.panelState;
    rp.delayTime = 3.0f;
    panel.SetActive(false);
    canvas.rewardPanels.emplace_back(&panel);
  }
}

}  // namespace

void setBridgeTestMode(bool on) {
  g_bridgeTestMode = on;
}

void addPublisherObjects(engine::Scene& scene) {
  // The bridge keeps its own default values; only the test mode is a scene choice.
  scene.create("Constant").AddComponent<game::Constant>().isTest = g_bridgeTestMode;

  if (!survivorCarries<game::RewardController>()) {
    GameObject& router = scene.create("RewardController");
    auto& rc = router.AddComponent<game::RewardController>();
    rc.isPortrait = true;
    rc.isShowAni = true;
    rc.isDelayShows = true;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    addRewardCanvas(router, "RewardCanvas_Portrait", w, h);
    addRewardCanvas(router, "RewardCanvas_Landscape", h, w);
  }
  if (!survivorCarries<game::RewardNode>())
    scene.create(std::string(game::kHostReportObject)).AddComponent<game::RewardNode>();
}

}  // namespace scenes
