// The game on a page: its options from the page's query, its save in the page's localStorage,
// the canvas, and frames run from the page's animation frames.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/boot.h"
#include "app/options.h"
#include "app/platform_services.h"
#include "app/run_loop.h"
#include "app/script_runner.h"
#include "backends/web/web_backend.h"
#include "engine/audio/audio_output.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/prefs/pref_store.h"
#include "game/publisher/sim_host.h"
#include "ports/prefs_localstorage/local_storage_pref_store.h"
#include "scenes/scenes.h"

namespace {

// clang-format off
EM_JS(void, ff_output, (const char* line), { Module.ffOutput(UTF8ToString(line)); });
EM_JS(void, ff_report, (const char* text), { Module.ffReport(UTF8ToString(text)); });
EM_JS(void, ff_script_ended, (int status, const char* output), {
  Module.ffScriptEnded(status, UTF8ToString(output));
});
// clang-format on

/// What the page keeps in its file system: the assets it was built with, the script it fetched.
constexpr const char* kAssets = "/assets";
constexpr const char* kScriptFile = "/page/script";
constexpr const char* kScriptProblem = "/page/script.problem";

/// The query parameters a page takes: the command line's play options, without their dashes.
constexpr std::string_view kPageOptions[] = {"seed", "test-mode",  "host",  "channel",
                                             "age",  "reward",     "order", "sim-video",
                                             "ads",  "first-scene"};

double nowSeconds() {
  return emscripten_get_now() / 1000.0;
}

/// One page's run of the game.
struct Page {
  engine::Engine engine;
  std::unique_ptr<web::WebBackend> backend;
  std::unique_ptr<app::RunLoop> loop;
  std::unique_ptr<app::ScriptRunner> runner;
  std::istringstream script;
  game::SimHost* sim = nullptr;
  app::FramePacer pacer;
  double last = 0;
  bool scripted = false;
  std::vector<std::string> output;
  // The figures the page reports: frames run, and milliseconds spent in them and in painting.
  long frames = 0;
  double frameMs = 0;
  double paintMs = 0;
  long paints = 0;
  std::string stats;
};

Page* page = nullptr;

/// The page's parameters ("name=value") as the command line's options; "" when they are good,
/// else what is wrong, as the command line says it.
std::string readParameters(int argc, char** argv, app::Options& options, bool& scripted,
                           std::string& scriptUrl) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view pair(argv[i]);
    const size_t eq = pair.find('=');
    const std::string name(pair.substr(0, eq));
    const std::string value(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
    if (name == "script") {
      scripted = true;
      scriptUrl = value;
      continue;
    }
    if (std::find(std::begin(kPageOptions), std::end(kPageOptions), name) == std::end(kPageOptions))
      return "unknown page parameter '" + engine::Log::escaped(name) + "'";
    args.push_back("--" + name);
    args.push_back(value);
  }
  std::string error;
  std::optional<app::Options> parsed = app::parseOptions(args, error);
  if (!parsed) return engine::Log::escaped(error);
  if (parsed->host != "none" && parsed->host != "sim")
    return "bad value for --host: '" + engine::Log::escaped(parsed->host) + "' (none or sim)";
  if (!scenes::isScene(parsed->firstScene))
    return "bad value for --first-scene: '" + engine::Log::escaped(parsed->firstScene) + "'";
  options = *parsed;
  return "";
}

void stop() {
  emscripten_cancel_main_loop();
}

void finishScript() {
  std::string all;
  for (size_t i = 0; i < page->output.size(); ++i) {
    if (i) all += '\n';
    all += page->output[i];
  }
  ff_script_ended(page->runner->status(), all.c_str());
  stop();
}

// A script's frames as fast as they can be computed: as many as about 12 ms allow between two
// of the page's refreshes, the last one painted.
void scriptRefresh() {
  const double start = emscripten_get_now();
  long ran = 0;
  bool done = false;
  while (emscripten_get_now() - start < 12) {
    if (page->loop->stopped() || page->runner->next(*page->loop) == app::Driver::Step::Done) {
      done = true;
      break;
    }
    page->loop->frameUnpainted();
    ++ran;
  }
  page->frames += ran;
  page->frameMs += emscripten_get_now() - start;
  if (ran > 0) {
    page->backend->paint(page->engine.drawList());
    page->paintMs += page->backend->lastPaintMilliseconds();
    ++page->paints;
  }
  if (done) finishScript();
}

// Real-time play: the frames real time makes due, the last one painted; a refresh without a
// frame paints the last one again.
void playRefresh() {
  const double now = nowSeconds();
  const double start = emscripten_get_now();
  const long ran = page->loop->refresh(page->pacer, now - page->last);
  page->last = now;
  if (ran == 0) page->backend->present();
  const double paintMs = page->backend->lastPaintMilliseconds();
  page->frames += ran;
  page->frameMs += emscripten_get_now() - start - paintMs;
  page->paintMs += paintMs;
  ++page->paints;
  if (page->loop->stopped()) stop();
}

void refresh() {
  if (page->scripted)
    scriptRefresh();
  else
    playRefresh();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ff_mouse(int down, float x, float y) {
  if (page) page->backend->onMouse(down != 0, x, y);
}
EMSCRIPTEN_KEEPALIVE void ff_mouse_move(float dx, float dy) {
  if (page) page->backend->onMouseMove(dx, dy);
}
EMSCRIPTEN_KEEPALIVE void ff_touch(int phase, double id, float x, float y) {
  if (page) page->backend->onTouch(phase == 0, static_cast<long>(id), x, y);
}
EMSCRIPTEN_KEEPALIVE void ff_touch_move(double id, float dx, float dy) {
  if (page) page->backend->onTouchMove(static_cast<long>(id), dx, dy);
}
EMSCRIPTEN_KEEPALIVE void ff_key(int key, int down, int repeat) {
  if (page) page->backend->onKey(static_cast<web::WebBackend::PageKey>(key), down, repeat);
}
EMSCRIPTEN_KEEPALIVE void ff_focus(int focused) {
  if (page) page->backend->onFocus(focused != 0);
}
/// Where engine screen pixel (x, y) lies on the page: two floats written at `out`.
EMSCRIPTEN_KEEPALIVE void ff_page_point(float x, float y, float* out) {
  if (page) page->backend->pagePoint(x, y, out[0], out[1]);
}
/// Starts the page's figures afresh (to measure a scene once it has settled).
EMSCRIPTEN_KEEPALIVE void ff_stats_reset() {
  if (!page) return;
  page->frames = page->paints = 0;
  page->frameMs = page->paintMs = 0;
}
/// The page's figures as JSON (frames run; mean milliseconds of a frame's engine work and of a
/// paint).
EMSCRIPTEN_KEEPALIVE const char* ff_stats() {
  if (!page) return "{}";
  const double frameMs = page->frames ? page->frameMs / static_cast<double>(page->frames) : 0;
  const double paintMs = page->paints ? page->paintMs / static_cast<double>(page->paints) : 0;
  page->stats = "{\"frames\":" + std::to_string(page->frames) +
                ",\"engineMs\":" + std::to_string(frameMs) +
                ",\"paintMs\":" + std::to_string(paintMs) + "}";
  return page->stats.c_str();
}
}

int main(int argc, char** argv) {
  page = new Page();  // lives as long as the page
  engine::Log::setSink([](std::string_view channel, std::string_view text) {
    std::string line;
    if (!channel.empty()) line.append("[").append(channel).append("] ");
    line.append(text);
    ff_output(line.c_str());
    if (page->scripted) page->output.push_back(line);
  });

  app::Options options;
  std::string scriptUrl;
  bool scripted = false;
  std::string problem = readParameters(argc, argv, options, scripted, scriptUrl);
  std::optional<std::string> scriptText;
  if (problem.empty() && scripted) {
    scriptText = engine::Resources::readFile(kScriptFile);
    if (!scriptText) {
      const std::optional<std::string> why = engine::Resources::readFile(kScriptProblem);
      problem = "cannot read script " + engine::Log::escaped(scriptUrl) +
                (why ? " (" + engine::Log::escaped(*why) + ")" : "");
    }
  }
  if (!problem.empty()) {
    ff_report(problem.c_str());
    if (scripted) {
      ff_script_ended(2, "");
    }
    return 0;
  }

  page->scripted = scripted;
  page->backend = std::make_unique<web::WebBackend>(kAssets);
  app::BootConfig config;
  config.assets = kAssets;
  config.seed = options.seed;
  config.prefs = std::make_unique<engine::LocalStoragePrefStore>(engine::makeLocalStorageArea());
  app::HostChoice host = app::hostFromOptions(options);
  page->sim = host.sim;
  config.host = std::move(host.host);
  config.adsReady = options.adsReady;
  config.testMode = options.testMode;
  // A script's run is the headless one: no sound, nothing over the game, none of the page's
  // input.
  config.audio = scripted ? std::make_unique<engine::SilentOutput>() : page->backend->openAudio();
  app::boot(page->engine, std::move(config));

  page->loop = std::make_unique<app::RunLoop>(page->engine, *page->backend);
  page->runner = std::make_unique<app::ScriptRunner>(
      *page->loop, [](const std::string& method, const std::string& arg) {
        app::deliverHostReport(page->engine, page->sim, method, arg);
      });
  if (scripted) {
    page->backend->dropInput(true);
  } else {
    if (page->sim)
      page->sim->showScreensOn(page->backend.get(), [](std::string_view method) {
        app::deliverHostReport(page->engine, page->sim, std::string(method), "");
      });
    page->engine.ads().setOverlay(page->backend->adsOverlay());
  }
  page->engine.start(options.firstScene);
  if (scripted) {
    page->script.str(*scriptText);
    page->runner->start(page->script);
  }
  page->last = nowSeconds();
  emscripten_set_main_loop(refresh, 0, false);
  return 0;
}
