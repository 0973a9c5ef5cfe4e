/*
 * Forwards the game's static calls to whichever engine is current at that moment and keeps no
 * state of its own, so with nested engines the answers follow the newest one. Without an engine,
 * `Engine::current()` stops the program.
 */
#include "engine/core/facades.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace engine {

float Time::deltaTime() {
  return Engine::current().deltaTime();
}
void Time::setTimeScale(float s) {
  Engine::current().timeScale = s;
}
double Time::time() {
  return Engine::current().gameTime();
}

// The engine's result is dropped: an unknown scene is only logged and the game goes on in the
// present one.
void SceneManager::LoadScene(std::string_view name) {
  Engine::current().loadScene(name);
}
void SceneManager::LoadScene(int buildIndex) {
  Engine::current().loadScene(buildIndex);
}
std::string SceneManager::activeSceneName() {
  Scene* s = Engine::current().activeScene();
  return s ? s->name() : std::string();
}
int SceneManager::activeSceneBuildIndex() {
  Scene* s = Engine::current().activeScene();
  // -1 can't be mistaken for the first scene, as it would be with 0.
  return s ? s->buildIndex() : -1;
}

bool Input::GetKey(Key k) {
  return Engine::current().inputState().keys[static_cast<int>(k)];
}
int Input::touchCount() {
  return Engine::current().inputState().touchCount;
}
float Input::touchDeltaX() {
  return Engine::current().inputState().touchDeltaX;
}

int Screen::width() {
  return Engine::current().screen().width;
}
int Screen::height() {
  return Engine::current().screen().height;
}

void Application::Quit() {
  Log::line("app", "quit");
  Engine::current().requestQuit();
}
bool Application::isAndroid() {
  return Engine::current().isAndroid;
}

}  // namespace engine
