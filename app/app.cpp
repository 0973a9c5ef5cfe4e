// The program: options, a backend, the boot, then a script or plain frames through the run loop.
#include "app/app.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "app/autoplay.h"
#include "app/boot.h"
#include "app/options.h"
#include "app/output_files.h"
#include "app/platform_services.h"
#include "app/run_loop.h"
#include "app/script_runner.h"
#include "app/session_recorder.h"
#include "app/window.h"
#include "backends/headless/headless_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/host_activity.h"
#include "engine/platform/log.h"
#include "engine/platform/staged_file.h"
#include "engine/prefs/pref_store.h"
#include "game/publisher/sim_host.h"
#include "ports/prefs_sqlite/save_lock.h"
#include "scenes/scenes.h"

namespace app {
namespace {

// The folders the program looks for its assets in, first found wins: beside the program (a
// build tree, an unpacked archive), then the data folder of an installed copy
// (PREFIX/share/fridgefill/assets beside PREFIX/bin). Both are found from the program's own
// place, never from where it was built.
std::vector<std::filesystem::path> assetCandidates() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path dir = exe.parent_path();
  std::vector<std::filesystem::path> found{dir / "assets"};
  // Up as many levels as the install puts the program below its prefix ("bin": one).
  const std::filesystem::path bin(FF_BIN_DIR);
  std::filesystem::path prefix = dir;
  for (auto part = bin.begin(); part != bin.end(); ++part) prefix = prefix.parent_path();
  found.push_back(prefix / FF_DATA_DIR / "assets");
  return found;
}

// The Java host's classes (`--host jvm`): beside the program, or in the installed data folder.
std::string javaClassPath() {
  std::vector<std::filesystem::path> candidates = assetCandidates();
  std::error_code ec;
  for (const auto& assets : candidates) {
    const std::filesystem::path jar = assets.parent_path() / "java" / "fridgefill-host.jar";
    if (std::filesystem::is_regular_file(jar, ec)) return jar.string();
  }
  return candidates.empty()
             ? std::string("java/fridgefill-host.jar")
             : (candidates.front().parent_path() / "java" / "fridgefill-host.jar").string();
}

std::string defaultAssets() {
  std::vector<std::filesystem::path> candidates = assetCandidates();
  std::error_code ec;
  for (const auto& c : candidates)
    if (std::filesystem::is_directory(c / "My", ec)) return c.string();
  return candidates.empty() ? std::string("assets") : candidates.front().string();
}

// Messages carry values from the command line, escaped as log lines are: a line feed or a
// terminal's control sequence in a bad value neither breaks the line nor reaches the terminal.
void errorLine(std::ostream& err, const std::string& message) {
  err << "fridgefill: " << engine::Log::escaped(message) << "\n";
}

// Ends the session's recording: its last lines, then the temporary file it was written to
// during the run renamed onto its name, so FILE changes only once the recording is whole. A
// crash never gets here: the temporary file (`.FILE.tmp-XXXXXX` beside FILE) keeps every line
// written before it, flushed line by line, and FILE keeps what it held. A line that could not be
// written or a failed rename keeps the temporary file too, and a warning names it.
class RecordingEnd {
 public:
  RecordingEnd(engine::StagedFile& file, StagedStream& stream,
               std::unique_ptr<SessionRecorder>& recorder)
      : file_(file), stream_(stream), recorder_(recorder) {}
  ~RecordingEnd() { now(); }
  RecordingEnd(const RecordingEnd&) = delete;
  RecordingEnd& operator=(const RecordingEnd&) = delete;

  void now() {
    if (!recorder_) return;
    recorder_->finish();
    recorder_.reset();
    stream_.flush();
    std::string why = stream_.error();
    if (why.empty() && file_.commit(why)) return;
    file_.keep();
    engine::Log::warning("the session recording stays in " + file_.path() + " (" + why + ")");
  }

 private:
  engine::StagedFile& file_;
  StagedStream& stream_;
  std::unique_ptr<SessionRecorder>& recorder_;
};

int usageError(std::ostream& err, const std::string& message) {
  errorLine(err, message);
  printUsage(err, defaultAssets());
  return 2;
}

}  // namespace

int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err) {
  std::string error;
  std::optional<Options> parsed = parseOptions(args, error);
  if (!parsed) return usageError(err, error);
  const Options& opt = *parsed;
  if (opt.help) {
    printUsage(out, defaultAssets());
    out << "\n";
    printCommands(out);
    return 0;
  }
  if (opt.version) {
    out << "fridgefill " << FF_VERSION << "\n";
    return 0;
  }

  std::unique_ptr<std::ifstream> scriptFile;
  // The bot and a script would both drive the run.
  if (opt.autoplay && !opt.script.empty())
    return usageError(err, "--autoplay and --script cannot be given together");
  std::istream* script = nullptr;
  if (opt.script == "-") {
    script = &in;
  } else if (!opt.script.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(opt.script, ec))
      return usageError(err, "cannot read script " + opt.script + ": it is a folder");
    scriptFile = std::make_unique<std::ifstream>(opt.script, std::ios::binary);
    if (!*scriptFile) return usageError(err, "cannot read script " + opt.script);
    script = scriptFile.get();
  }
  if (!scenes::isScene(opt.firstScene))
    return usageError(err, "bad value for --first-scene: '" + opt.firstScene + "'");

  std::string assets = opt.assets;
  if (assets.empty()) {
    assets = defaultAssets();
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(assets) / "My", ec)) {
      errorLine(err, "cannot find the game's assets (looked in " + assets +
                         " and the installed data folder); pass --assets DIR");
      return 2;
    }
  }
  // No output may replace a file the run reads: the save (and what SQLite and the lock keep
  // beside it), the script, the assets, or the other output.
  const std::string prefsPath = opt.prefs.empty() ? defaultPrefsPath() : opt.prefs;
  ReadFiles reads;
  reads.addSave(prefsPath);
  if (!opt.script.empty() && opt.script != "-") reads.addFile(opt.script, "it is the script");
  reads.addFolder(assets, "it is inside the assets folder");
  // Why an output file `file` (the recording or a screenshot) is refused, or "".
  auto refused = [&reads](const std::string& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return std::string("it is a folder");
    return reads.clash(file);
  };

  if (!opt.record.empty()) {
    if (std::string why = refused(opt.record); !why.empty())
      return usageError(err, "cannot write recording " + opt.record + ": " + why);
    reads.addFile(opt.record, "it is the recording");
  }
  if (!opt.screenshot.empty()) {
    if (std::string why = refused(opt.screenshot); !why.empty())
      return usageError(err, "cannot write screenshot " + opt.screenshot + ": " + why);
  }
  {
    std::error_code ec;
    auto folder = std::filesystem::path(prefsPath).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  }
  // One running copy per save: a second one would overwrite the first one's progress with its
  // own older view of it. It stops before it shows anything.
  engine::SaveLock saveLock(prefsPath);
  if (!saveLock.held()) {
    errorLine(err, saveLock.problem());
    return 2;
  }
  // The recording is opened before anything runs, so a file that cannot be written stops here.
  // It is written under a temporary name beside FILE while the run lasts (see RecordingEnd).
  engine::StagedFile recordFile;
  if (!opt.record.empty()) {
    std::string why;
    if (!recordFile.open(opt.record, why))
      return usageError(err, "cannot write recording " + opt.record);
    reads.addFile(recordFile.path(), "it is the recording");
  }
  // A recording names its seed, so a run without one picks it here.
  std::optional<uint64_t> seed = opt.seed;
  if (!seed && recordFile.isOpen())
    seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());

  engine::Engine engine;
  ChosenBackend chosen = chooseBackend(engine, opt.headless, assets);
  std::unique_ptr<engine::Backend> backend = std::move(chosen.backend);
  // Offscreen, a relative screenshot name goes to the window's own folder: checked there too.
  if (const std::string shot = backend->screenshotPath(opt.screenshot);
      !opt.screenshot.empty() && shot != opt.screenshot) {
    if (std::string why = refused(shot); !why.empty())
      return usageError(err, "cannot write screenshot " + opt.screenshot + ": " + why);
  }

  BootConfig config;
  config.assets = assets;
  config.seed = seed;
  config.prefs = makePrefStore(prefsPath);
  HostChoice host = hostFromOptions(opt, opt.host == "jvm" ? javaClassPath() : "");
  if (!host.host) {
    errorLine(err, "--host " + opt.host + ": " + host.problem);
    return 2;
  }
  game::SimHost* simHost = host.sim;
  config.host = std::move(host.host);
  config.adsReady = opt.adsReady;
  config.testMode = opt.testMode;
  config.audio = backend->openAudio();
  boot(engine, std::move(config));

  StagedStream recordStream(recordFile);
  std::unique_ptr<SessionRecorder> recorder;
  if (recordFile.isOpen())
    recorder = std::make_unique<SessionRecorder>(engine, recordStream,
                                                 recordingHeader(opt, *seed, opt.record));
  RecordingEnd recordingEnd(recordFile, recordStream, recorder);  // also on a script error

  // Reports from outside the game: a script's `host` lines and the window's picture of a host
  // screen (a video played to its end). Only those of the protocol table exist. The recording
  // keeps them (the simulated host's own are made again in a replay).
  auto deliverReport = [&](const std::string& method, const std::string& arg) {
    if (deliverHostReport(engine, simHost, method, arg) && recorder)
      recorder->hostReport(method, arg);
  };
  // The window pictures the simulated host's screens; headless nothing shows them.
  if (simHost && chosen.hostScreens)
    simHost->showScreensOn(chosen.hostScreens, [&deliverReport](std::string_view method) {
      deliverReport(std::string(method), "");
    });
  // The window pictures the ads stand-in's interstitials; headless nothing does.
  engine.ads().setOverlay(backend->adsOverlay());
  // The window and these locals go before the engine that owns the host and the ads: they
  // forget them first.
  struct Unhook {
    game::SimHost* host;
    engine::Engine& engine;
    ~Unhook() {
      if (host) host->showScreensOn(nullptr, nullptr);
      engine.ads().setOverlay(nullptr);
    }
  } unhook{simHost, engine};

  RunLoop loop(engine, *backend);
  ScriptRunner runner(loop, deliverReport);
  runner.guardOutputs([&reads](const std::string& file) { return reads.clash(file); });

  // Without a display and without a script, a short demo shows the game at work.
  std::unique_ptr<std::ifstream> demo;
  if (chosen.offscreen && !script && !opt.autoplay) {
    const std::string demoFile = assets + "/" + kOffscreenDemo;
    demo = std::make_unique<std::ifstream>(demoFile, std::ios::binary);
    if (*demo)
      script = demo.get();
    else
      engine::Log::warning("cannot read the offscreen demo " + demoFile);
  }

  engine.start(opt.firstScene);
  if (opt.autoplay) {
    AutoplayBot bot(*opt.autoplay,
                    opt.autoplaySkill == "careless" ? AutoplaySkill::Careless : AutoplaySkill::Best,
                    opt.seed.value_or(1));
    // In the window a person can watch it play, in real time.
    if (chosen.display && !chosen.offscreen)
      loop.runPaced(*chosen.display, -1, &bot);
    else
      loop.run(bot);
    if (bot.failed()) return 1;
  } else if (script) {
    if (int status = runner.run(*script); status != 0) return status;
  }
  if (opt.autoplay)
    loop.runFrames(opt.frames.value_or(0));
  else if (chosen.display && !chosen.offscreen && !script)
    loop.runPaced(*chosen.display, opt.frames.value_or(-1));  // play in real time
  else
    loop.runFrames(opt.frames.value_or(script ? 0 : 600));
  recordingEnd.now();
  if (!opt.screenshot.empty()) {
    std::string why;
    if (!backend->screenshot(opt.screenshot, why)) {
      // Headless there is nothing to take; in the window, a picture that was not written is.
      if (!backend->takesScreenshots()) {
        engine::Log::warning("screenshot: " + why);
      } else {
        engine::Log::error("screenshot: " + why);
        return 2;
      }
    }
  }
  // The demo's pictures are its point: the last line says again where they are.
  if (demo && script == demo.get())
    engine::Log::info("the demo is over; its screenshots are in " + chosen.screenshotFolder);
  return 0;
}

}  // namespace app
