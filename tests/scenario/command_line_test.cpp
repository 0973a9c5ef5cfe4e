// The command line and the script language: options, selectors, answers and script errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/run_loop.h"
#include "app/script_runner.h"
#include "backends/headless/headless_backend.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "tests/support/line_log.h"
#include "tests/support/run_script.h"

namespace {
using testing_support::runArgs;
using testing_support::runScript;
using testing_support::TempDir;

// One refused command line. message holds what follows "fridgefill: " on the first line of stderr,
// so it has to match that line to its end.
struct BadArgs {
  std::vector<std::string> args;
  std::string message;
};

class BadCommandLine : public ::testing::TestWithParam<BadArgs> {};

TEST_P(BadCommandLine, NamesTheProblemPrintsUsageAndExitsWithTwo) {
  auto r = runArgs(GetParam().args);
  EXPECT_EQ(r.status, 2);
  // Compares the first line alone, since the usage text follows it. A raw line break in an echoed
  // value would cut the line short here and fail the comparison.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "fridgefill: " + GetParam().message);
  EXPECT_NE(r.err.find("usage: fridgefill"), std::string::npos);
}

// The values cover a missing value (--ads at the end), a value that looks like an option (-3 is
// still taken as the value of --frames), a zero count, and two options that exclude each other. In
// the last three rows control bytes must come back as visible text: a newline as the two
// characters \n, ESC as \x1B, and the bytes C2 85, which are UTF-8 for the control character
// U+0085, as \xC2\x85.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    ::testing::Values(
        BadArgs{{"--bogus"}, "unknown option --bogus"},
        BadArgs{{"--headless", "--seed", "x1"}, "bad value for --seed: 'x1'"},
        BadArgs{{"--host", "android"}, "bad value for --host: 'android'"},
        BadArgs{{"--test-mode", "yes"}, "bad value for --test-mode: 'yes'"},
        BadArgs{{"--ads"}, "option --ads needs a value"},
        BadArgs{{"--frames", "-3"}, "bad value for --frames: '-3'"},
        BadArgs{{"--autoplay", "0"}, "bad value for --autoplay: '0'"},
        BadArgs{{"--autoplay-skill", "lazy"}, "bad value for --autoplay-skill: 'lazy'"},
        BadArgs{{"--headless", "--autoplay", "1", "--script", "-"},
                "--autoplay and --script cannot be given together"},
        BadArgs{{"--headless", "--first-scene", "Nowhere"},
                "bad value for --first-scene: 'Nowhere'"},
        BadArgs{{"--headless", "--script", "/nonexistent/x.script"},
                "cannot read script /nonexistent/x.script"},
        BadArgs{{"--headless", "--script", "/"}, "cannot read script /: it is a folder"},
        // A bad value can neither end the line early nor send the terminal codes.
        BadArgs{{"--seed", "1\n[error] forged"}, "bad value for --seed: '1\\n[error] forged'"},
        BadArgs{{"--bogus\x1b[2J\r"}, "unknown option --bogus\\x1B[2J\\r"},
        BadArgs{{"--headless", "--script", "/nonexistent/a\nb\xc2\x85"},
                "cannot read script /nonexistent/a\\nb\\xC2\\x85"}),
    [](const ::testing::TestParamInfo<BadArgs>& info) {
      // gtest allows only letters, digits and underscores in a test name, which rules out the
      // messages and arguments. The index stands in for them, so a row inserted in the middle
      // renumbers the rows after it.
      return "Case" + std::to_string(info.index);
    });

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A folder with the files a run reads: a save, a script and an assets folder (only names: a
/// refused run reads none of them), a symbolic link and a hard link to the save, and a link to
/// the assets folder.
struct ReadFilesDir {
  // Declared first because the three paths below are initialised from it, and members are
  // initialised in the order of their declaration.
  TempDir dir;
  const std::string prefs = dir.file("prefs.db");
  const std::string script = dir.file("run.script");
  const std::string assets = dir.file("assets");
  ReadFilesDir() {
    std::filesystem::create_directories(assets + "/My");
    // Gives "sub/../prefs.db" a real folder to pass through, and serves by itself as the output
    // that is a folder.
    std::filesystem::create_directory(dir.file("sub"));
    // The temporary stream closes at the end of the statement, so the bytes are written before the
    // links are made and before a run starts. The save has to exist first, as a hard link needs an
    // existing target.
    std::ofstream(prefs) << "SAVE";
    std::ofstream(script) << "frames 1\n";
    std::ofstream(assets + "/My/lang") << "LANG";
    std::filesystem::create_symlink(prefs, dir.file("link.db"));
    // A hard link is a second name for the same file, with no target path to resolve. Comparing
    // paths, even resolved ones, would not show that it is the save; the identity of the file
    // does.
    std::filesystem::create_hard_link(prefs, dir.file("hard.db"));
    std::filesystem::create_directory_symlink(assets, dir.file("alias"));
  }
  // The extra arguments come last. The script test below depends on this: its own --assets has to
  // replace the one given here.
  std::vector<std::string> args(const std::vector<std::string>& more) const {
    std::vector<std::string> all = {"--headless", "--prefs",  prefs, "--script",
                                    script,       "--assets", assets};
    all.insert(all.end(), more.begin(), more.end());
    return all;
  }
  /// Every file it holds, with its bytes.
  std::map<std::string, std::string> contents() const {
    // Keyed by path, so a created, deleted or altered file makes two snapshots differ. The
    // iterator does not descend into linked folders, and is_regular_file follows links, hence the
    // separate is_symlink test. Just after construction the map has prefs.db, hard.db, run.script
    // and assets/My/lang, but not link.db or anything under alias.
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file() && !e.is_symlink()) all[e.path().string()] = fileText(e.path());
    return all;
  }
};

// One output path that must be refused. name becomes part of the test's name, so it takes letters
// and digits without spaces; reason is the end of the error line, after the path.
struct OutputCase {
  const char* name;
  const char* option;  ///< --record or --screenshot
  std::string file;    ///< "DIR/" stands for the folder of the files read
  std::string reason;
};

class OutputOverAReadFile : public ::testing::TestWithParam<OutputCase> {};

// Whatever its spelling, an output naming a file the run reads stops the run before anything
// runs, and every file stays as it was.
TEST_P(OutputOverAReadFile, IsRefusedBeforeAnythingRuns) {
  const OutputCase& c = GetParam();
  ReadFilesDir f;
  // Both prefixes are four characters long, hence substr(4). "DIR/sub/../prefs.db" hands
  // "sub/../prefs.db" to the folder, and the dots must survive that, since the odd spelling is
  // what the case tests.
  std::string file = c.file;
  if (file.starts_with("DIR/")) file = f.dir.file(file.substr(4));
  // relative() accepts a path whose last part does not exist yet, which the rec.txt case needs
  // because nothing has created that file.
  if (file.starts_with("REL/"))  // relative to the current folder
    file = std::filesystem::relative(f.dir.file(file.substr(4))).string();
  const auto before = f.contents();
  std::vector<std::string> more = {c.option, file};
  // Gives TheRecording something to collide with. In the other screenshot cases the recording
  // itself is acceptable, yet the refusal must come before it is opened: a new rec.txt would show
  // up as an extra entry in the snapshot compared at the end.
  if (std::string(c.option) == "--screenshot")
    more.insert(more.end(), {"--record", f.dir.file("rec.txt")});
  auto r = runArgs(f.args(more));
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.lines.empty()) << r.joined();
  const std::string what = std::string(c.option) == "--record" ? "recording " : "screenshot ";
  // The message repeats the path as it was typed, not as it was resolved, so "sub/.." or the name
  // of a link appears in it unchanged.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "fridgefill: cannot write " + what + file + ": " + c.reason);
  EXPECT_NE(r.err.find("usage: fridgefill"), std::string::npos);
  // Compared inside EXPECT_TRUE so that a failure prints the short message instead of both maps.
  EXPECT_TRUE(f.contents() == before) << "a file changed";
}

// Some of these outputs exist under another name, and others do not exist at all: the -wal, -shm,
// -journal and .lock files, alias/shot.png and rec.txt. With no file to identify, those have to be
// recognised by their path, for alias/shot.png after following the link in its folder part.
INSTANTIATE_TEST_SUITE_P(
    Paths, OutputOverAReadFile,
    ::testing::Values(
        OutputCase{"SaveThroughDotDot", "--record", "DIR/sub/../prefs.db", "it is the save file"},
        OutputCase{"SaveThroughALink", "--screenshot", "DIR/link.db", "it is the save file"},
        OutputCase{"SaveByAHardLink", "--record", "DIR/hard.db", "it is the save file"},
        OutputCase{"WriteAheadLogNotYetThere", "--record", "DIR/./prefs.db-wal",
                   "it is the save's write-ahead log"},
        OutputCase{"SharedMemoryIndex", "--screenshot", "DIR/sub/../prefs.db-shm",
                   "it is the save's shared-memory index"},
        OutputCase{"Journal", "--record", "DIR/prefs.db-journal",
                   "it is the save's rollback journal"},
        OutputCase{"LockFile", "--screenshot", "DIR/prefs.db.lock", "it is the save's lock file"},
        OutputCase{"Script", "--screenshot", "REL/run.script", "it is the script"},
        OutputCase{"AnAsset", "--record", "DIR/assets/My/lang", "it is inside the assets folder"},
        OutputCase{"ANewFileInTheAssetsThroughALink", "--screenshot", "DIR/alias/shot.png",
                   "it is inside the assets folder"},
        OutputCase{"TheRecording", "--screenshot", "REL/rec.txt", "it is the recording"},
        OutputCase{"AFolder", "--screenshot", "DIR/sub", "it is a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share the suite's name because the parameterised cases are registered under the
// prefix "Paths/".
TEST(OutputOverAReadFile, TheDefaultSaveIsGuardedToo) {
  TempDir data;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer that getenv returned. After that, old is only
  // tested for null, which tells a variable that was unset from one that was set but empty.
  const std::string kept = old ? old : "";
  setenv("XDG_DATA_HOME", data.path().c_str(), 1);
  const std::string save = data.file("fridgefill/prefs.db");
  // No --prefs here, so the save's place comes from XDG_DATA_HOME. This test does not create the
  // save, so the match cannot depend on the file being there.
  auto r = runArgs({"--headless", "--frames", "1", "--record", save});
  if (old)
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(r.status, 2) << r.joined();
  EXPECT_TRUE(
      r.err.starts_with("fridgefill: cannot write recording " + save + ": it is the save file\n"))
      << r.err;
}

// In a script, `screenshot FILE` is held to the same rule, in either backend.
TEST(OutputOverAReadFile, AScriptScreenshotOverOneIsAScriptError) {
  ReadFilesDir f;
  const std::string rec = f.dir.file("rec.txt");
  // These runs do start, unlike the refused ones above, so they get the real assets folder. The
  // link to it lets game/My/shot.png name a place inside that folder by another path.
  std::filesystem::create_directory_symlink(FF_DEFAULT_ASSETS, f.dir.file("game"));
  for (auto [file, reason] : std::vector<std::pair<std::string, std::string>>{
           {f.dir.file("link.db"), "it is the save file"},
           {f.prefs + "-wal", "it is the save's write-ahead log"},
           {f.script, "it is the script"},
           {f.dir.file("game/My/shot.png"), "it is inside the assets folder"},
           {rec, "it is the recording"}}) {
    // Opening the stream truncates the script, so it is rewritten for each target. The snapshot
    // has to come after this line, or the script would seem to have changed.
    std::ofstream(f.script) << "echo before\nscreenshot " << file << "\necho after\n";
    const auto before = f.contents();
    auto r = runArgs(f.args({"--record", rec, "--assets", FF_DEFAULT_ASSETS}));
    EXPECT_EQ(r.status, 2) << file;
    EXPECT_TRUE(r.has("before")) << r.joined();
    EXPECT_EQ(r.lines.back(), "[script] line 2: cannot write screenshot " + file + ": " + reason)
        << r.joined();
    EXPECT_FALSE(r.has("after"));
    // Matters most when the target is the script itself: the refusal must come before the file is
    // opened for writing.
    EXPECT_EQ(fileText(f.script), before.at(f.script)) << file;
    EXPECT_EQ(fileText(f.assets + "/My/lang"), "LANG") << file;
    // The recording must be finished off with quit even though the script ended in an error, and
    // in the last case the screenshot must not have replaced it.
    EXPECT_TRUE(fileText(rec).ends_with("quit\n")) << file;
  }
}

TEST(CommandLine, HelpListsEveryOptionWithItsDefault) {
  auto r = runArgs({"--help"});
  EXPECT_EQ(r.status, 0);
  // Searches stdout, as help that was asked for is an answer and not an error; the refusals above
  // print their usage to stderr.
  for (const char* s : {"--host none|sim", "default: none", "--test-mode on|off", "default: off",
                        "--sim-video auto|manual", "default: auto", "--ads ready|none",
                        "default: ready", "default: xiaomi", "default: 8", "--first-scene NAME"})
    EXPECT_NE(r.out.find(s), std::string::npos) << s;
  // rfind with position 0 can match only at the start, so this is a starts-with test.
  EXPECT_EQ(runArgs({"--version"}).out.rfind("fridgefill ", 0), 0u);
}

// The usage text and the command list come from the tables: nothing in them is left out.
TEST(CommandLine, HelpListsEveryOptionAndEveryCommandOfTheTables) {
  auto r = runArgs({"--help"});
  ASSERT_EQ(r.status, 0);
  // The synopsis is the text before the first blank line. A row with name N and value V is looked
  // for there as "[N V]", or "[N]" without a value, and then again at the start of an indented
  // line of its own.
  const std::string synopsis = r.out.substr(0, r.out.find("\n\n"));
  for (const app::OptionRow& o : app::optionTable()) {
    std::string written(o.name);
    if (!o.value.empty()) written += " " + std::string(o.value);
    EXPECT_NE(synopsis.find("[" + written + "]"), std::string::npos) << written;
    EXPECT_NE(r.out.find("\n  " + written + " "), std::string::npos) << written;
  }
  // Where the command list starts. Searching from here keeps an option's line from passing for a
  // command's, and the space after the written form keeps a row from matching the beginning of a
  // longer word.
  const size_t commands = r.out.find("\nscript commands");
  ASSERT_NE(commands, std::string::npos) << r.out;
  for (const app::CommandRow& c : app::commandTable()) {
    std::string written(c.name);
    if (!c.arguments.empty()) written += " " + std::string(c.arguments);
    EXPECT_NE(r.out.find("\n  " + written + " ", commands), std::string::npos) << written;
  }
}

TEST(ScriptLanguage, ErrorsNameTheLineAndStopWithTwo) {
  for (auto [script, expected] : std::vector<std::pair<std::string, std::string>>{
           {"echo a\nfly away\necho b\n", "[script] line 2: unknown command fly"},
           {"# comment\n\nget NoSuchThing name\n",
            "[script] line 3: no object matches NoSuchThing"},
           {"load GamePlay\nget GameManger NoField\n",
            "[script] line 2: no field NoField on GameManger"},
           {"frames many\n", "[script] line 1: frames needs a count"},
           {"setpref k int 1.5\n", "[script] line 1: not an integer: 1.5"},
           {"load Atlantis\n", "[script] line 1: no scene Atlantis"},
           {"load GamePlay\ncall GameManger Fly\n",
            "[script] line 2: no operation Fly on GameManger"},
           {"frames 1\nhost openVideo\n", "[script] line 2: unknown host report openVideo"}}) {
    auto r = runScript(script);
    EXPECT_EQ(r.status, 2) << script;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), expected) << r.joined();
    EXPECT_FALSE(r.has("b"));
  }
}

// A stream that gives some lines and then fails, as a file does on a device error.
class FailingBuffer : public std::streambuf {
 public:
  // The whole text is the read area from the start, so the lines come out normally and underflow
  // is first called once they are used up. The pointers refer to text_ inside this object, so a
  // copy would still read the original's text.
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // The reading functions of istream catch this and set badbit, where a normal end sets eofbit. A
  // reader that only checks whether reading stopped could not tell the two apart.
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string text_;
};

TEST(ScriptLanguage, AScriptThatCannotBeReadIsAnErrorNotAnEarlyEnd) {
  FailingBuffer buffer("echo one\necho two\n");
  std::istream in(&buffer);
  TempDir dir;
  auto r = testing_support::runArgs(
      {"--headless", "--script", "-", "--prefs", dir.file("prefs.db")}, in);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.has("one") && r.has("two")) << r.joined();
  // The two complete lines have run by now, so the failure belongs to the third line, which never
  // arrived.
  EXPECT_EQ(r.lines.back(), "[script] line 3: cannot read the script") << r.joined();

  // An endless line (a character device) stops at the line limit instead of filling memory.
  auto z = testing_support::runArgs(
      {"--headless", "--script", "/dev/zero", "--prefs", dir.file("prefs.db")});
  EXPECT_EQ(z.status, 2);
  ASSERT_FALSE(z.lines.empty());
  EXPECT_EQ(z.lines.back(), "[script] line 1: line longer than 1048576 bytes");
}

TEST(ScriptLanguage, SelectorsAndAnswers) {
  auto r = runScript(
      "load GamePlay\n"
      "scene\n"
      "get @GameManger name\n"
      "get *MeshRenderer#1 name\n"
      "get @MeshRenderer#0 activeInHierarchy\n"
      "get Levels/Level2 activeSelf\n"
      "get FridgeBack tag\n"
      "set FridgeBack Transform.position (1.5, -6.69, 0)\n"
      "get FridgeBack Transform.position\n"
      "get FridgeBack Transform.localScale\n"
      "set FridgeBack MeshRenderer.shape Can\n"
      "get FridgeBack shape\n"
      "down Levels/Level1\n"
      "down FridgeBack\n"
      "setpref greeting string hello  world \\x41\n"
      "pref greeting\n"
      "setpref n int -7\n"
      "pref n\n"
      "pref missing key\n"
      "echo done \\t!\n"
      "timescale\n"
      "quit\n"
      "echo never\n",
      {"--seed", "1"});
  // An ignored down is reported but is no error, and quit ends the script normally, so the status
  // is 0.
  ASSERT_EQ(r.status, 0) << r.joined();
  EXPECT_EQ(r.value("scene"), "GamePlay");
  EXPECT_EQ(r.value("@GameManger.name"), "GameManger");
  EXPECT_EQ(r.value("*MeshRenderer#1.name"), "FridgeSideLeft");
  EXPECT_EQ(r.value("@MeshRenderer#0.activeInHierarchy"), "True");
  EXPECT_EQ(r.value("Levels/Level2.activeSelf"), "False");
  EXPECT_EQ(r.value("FridgeBack.tag"), "Untagged");
  EXPECT_EQ(r.value("FridgeBack.Transform.position"), "(1.5, -6.69, 0)");
  EXPECT_EQ(r.value("FridgeBack.Transform.localScale"), "(1, 1, 1)");
  // Set as MeshRenderer.shape and read back as plain shape: the component may be left out of a
  // field's name.
  EXPECT_EQ(r.value("FridgeBack.shape"), "Can");
  EXPECT_TRUE(r.has("[script] line 13: down Levels/Level1 ignored: the object is inactive"));
  EXPECT_TRUE(r.has("[script] line 14: down FridgeBack ignored: its collider is off"));
  // Everything after the type is the value: the double space is kept, and the script's \x41
  // becomes the letter A.
  EXPECT_EQ(r.value("pref greeting"), "hello  world A");
  EXPECT_EQ(r.value("pref n"), "-7");
  // The key is the rest of the line, spaces included, so this asks for the single key "missing
  // key".
  EXPECT_TRUE(r.has("pref missing key absent"));
  EXPECT_TRUE(r.has("done \\t!"));  // a tab in a line prints escaped
  EXPECT_EQ(r.value("timescale"), "1");
  EXPECT_FALSE(r.has("never"));
}

// The quoted 'EOF' stops the shell from expanding anything in the script. No file can exist below
// /dev/null, so the run has no save to read or leave behind.
TEST(ScriptLanguage, TheProgramItselfReportsStatusAndOutput) {
  // One run of the real executable: the exit status and stdout of a separate process.
  std::string cmd = std::string(FF_FRIDGEFILL_BIN) +
                    " --headless --prefs /dev/null/none.db --script - 2>/dev/null <<'EOF'\n"
                    "echo hi\nnope\nEOF\n";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // Called after the output has been read to its end, so the program is not cut off while writing.
  // pclose returns a wait status, from which WEXITSTATUS takes the exit code.
  int status = pclose(p);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  // The leading line break requires some output before hi, and the error has to follow directly
  // after it.
  EXPECT_NE(out.find("\nhi\n[script] line 2: unknown command nope\n"), std::string::npos) << out;
}

TEST(ScriptLanguage, AnimatorFlagsAreReadAndWrittenAsAnimatorDotName) {
  // No scene of the game has an animator yet: a hand-built one behind the same script runner.
  testing_support::CapturedLog log;
  engine::Engine engine;
  engine::HeadlessBackend backend;
  engine.registerScene("Kitchen", [](engine::Scene& s) {
    auto& anim = s.create("door1").AddComponent<engine::Animator>();
    // The clip added below has the same name as this flag. The second flag starts as true, which
    // the first reading of locked checks.
    anim.declare("door1Open");
    anim.declare("locked", true);
    // The clip's single key, at 0.5 seconds, is the position that the 30 frames in the script must
    // have reached.
    engine::AnimKey open;
    open.time = 0.5f;
    open.localPosition = engine::Vector3{0, 1, 0};
    anim.addClip({"door1Open", {open}});
    s.create("shelf");
  });
  app::RunLoop loop(engine, backend);
  app::ScriptRunner runner(loop, nullptr);
  engine.start("Kitchen");
  std::istringstream script(
      "get door1 Animator.door1Open\n"
      "get @Animator Animator.locked\n"
      "set door1 Animator.door1Open True\n"
      "frames 30\n"
      "get door1 Animator.door1Open\n"
      "get door1 Transform.localPosition\n"
      "set door1 Animator.locked false\n"
      "get door1 Animator.locked\n");
  ASSERT_EQ(runner.run(script), 0) << log.joined();
  // Compares the whole log, so it also shows that set and frames print nothing: the six lines are
  // the scene's start and the five gets. Flags print as True or False however they were written,
  // as with the lower-case false.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{
                "[scene] Kitchen", "door1.Animator.door1Open = False",
                "@Animator.Animator.locked = True", "door1.Animator.door1Open = True",
                "door1.Transform.localPosition = (0, 1, 0)", "door1.Animator.locked = False"}));

  for (auto [line, expected] : std::vector<std::pair<std::string, std::string>>{
           {"get door1 Animator.door1Opn", "no animator flag door1Opn on door1"},
           {"set door1 Animator.door1Opn True", "no animator flag door1Opn on door1"},
           {"get shelf Animator.door1Open", "shelf has no animator"},
           {"set shelf Animator.door1Open True", "shelf has no animator"},
           {"set door1 Animator.door1Open maybe", "not a bool: maybe"}}) {
    std::istringstream bad("echo before\n" + line + "\necho after\n");
    EXPECT_EQ(runner.run(bad), 2) << line;
    EXPECT_EQ(log.lines.back(), "[script] line 2: " + expected) << log.joined();
  }
  // A misspelt flag has to end as a script error without a warning being logged on the way.
  EXPECT_TRUE(log.linesWith("[warning]").empty()) << log.joined();
  EXPECT_FALSE(log.has("after"));
  // The flag was set to True in the first script, and the refused value "maybe" must have left it
  // so.
  EXPECT_TRUE(engine.activeScene()->findPath("door1")->GetComponent<engine::Animator>()->GetBool(
      "door1Open"));
}

}  // namespace
