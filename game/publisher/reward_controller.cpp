// Router set-up on its first frame and the routing of game-state codes.
#include "game/publisher/reward_controller.h"

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/publisher/constant.h"

namespace game {

engine::Ref<RewardController> RewardController::Instance;

namespace {
constexpr std::string_view kPortraitCanvas = "RewardCanvas_Portrait";
constexpr std::string_view kLandscapeCanvas = "RewardCanvas_Landscape";

RewardCanvas* canvasChild(const engine::Transform& parent, std::string_view name) {
  engine::Transform* child = parent.Find(name);
  return child ? child->gameObject().GetComponent<RewardCanvas>() : nullptr;
}
}  // namespace

void RewardController::Awake() {
  // No check for an earlier router: the newest one takes the slot.
  Instance = this;
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void RewardController::Start() {
  RewardCanvas* portrait = canvasChild(transform(), kPortraitCanvas);
  RewardCanvas* landscape = canvasChild(transform(), kLandscapeCanvas);
  if (!portrait || !landscape) {
    engine::Log::error("未找到指定 Canvas ");
  } else {
    RewardCanvas* use = isPortrait ? portrait : landscape;
    RewardCanvas* other = isPortrait ? landscape : portrait;
    use->gameObject().SetActive(true);
    other->gameObject().SetActive(false);
    currentCanvas = use;
  }
  // Asked once: the answer holds for the rest of the run.
  if (Constant* bridge = Constant::instance.get())
    isReward = bridge->getReward();
  else
    engine::Log::error("RewardController: no live Constant to ask for rewards");
}

void RewardController::ChangeThePanelState(int state, std::string rewardPanel,
                                           std::string /*dataKey*/) {
  // Without a canvas no panel can be shown, so the host hears of the state at once instead.
  if (isReward && !rewardPanel.empty() && currentCanvas) {
    currentCanvas->ShowThisRewardPanel(std::move(rewardPanel));
    return;
  }
  if (Constant* bridge = Constant::instance.get())
    bridge->changeState(state);
  else
    engine::Log::error("RewardController: no live Constant to send state " + std::to_string(state));
}

void RewardController::describe(engine::Inspector& in) {
  in.field("isPortrait", isPortrait);
  in.field("isShowAni", isShowAni);
  in.field("isDelayShows", isDelayShows);
  in.field("isReward", isReward);
  in.field("currentCanvas", currentCanvas);
}

}  // namespace game
