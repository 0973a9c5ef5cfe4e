// The notice's skip channels, its 3 s on screen and the launch language.
#include "game/frontend/health.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "game/publisher/constant.h"
#include "game/services/saved_state.h"

namespace game {
namespace {
constexpr float kNoticeSeconds = 3.0f;

// The bridge is asked anew for every comparison; without one there is no channel.
std::string channel() {
  if (Constant* bridge = Constant::instance.get()) return bridge->getChannel();
  engine::Log::error("Health: no live Constant to ask for the channel");
  return std::string();
}
}  // namespace

void Health::Initialize() {
  if (engine::SceneManager::activeSceneName() != "health")
    engine::SceneManager::LoadScene("health");
}

void Health::Start() {
  const bool skip = channel() == "none" || channel() == "overseas" || channel() == "hwedu";
  if (skip) {
    if (engine::GameObject* notice = health.get()) notice->SetActive(false);
    DownHealth();
  } else {
    if (engine::GameObject* notice = health.get()) notice->SetActive(true);
    Invoke("DownHealth", kNoticeSeconds);
  }
  // Written before the main menu opens: a load asked for above waits for the end of the frame.
  engine::Engine::current().prefs().setString(saved::kLang, channel() == "overseas" ? "en" : "zh");
}

void Health::DownHealth() {
  engine::SceneManager::LoadScene("MainMenu");
}

void Health::describe(engine::Inspector& in) {
  in.field("health", health);
  in.method("DownHealth", &Health::DownHealth);
}

}  // namespace game
