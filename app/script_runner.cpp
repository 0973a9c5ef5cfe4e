// Script commands: selectors, input, frames, fields, preferences and scene control.
#include "app/script_runner.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/number_text.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/publisher/host_protocol.h"

namespace app {
using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Log;
using engine::Ref;

namespace {

// Command answers go out under an empty tag, while `fail` and `note` log under "script" with a
// line number, so the two kinds of output can be told apart.
void say(const std::string& text) {
  Log::line("", text);
}

// Works on a view, so the text behind it must outlive the result. '\r' is dropped at the end but
// not at the front.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

/// Splits off the first word; `rest` keeps everything after the single separating space,
/// trailing blanks included (a `host budan ARG` argument is the rest of the line as written).
std::string_view word(std::string_view& rest) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  size_t sp = rest.find_first_of(" \t");
  // With no blank left, `sp` is npos and the whole text is the word. On an exhausted line the
  // result is empty, which is how the handlers notice a missing argument. Example: "host budan  x"
  // leaves " x" after two calls, the second blank kept.
  std::string_view w = rest.substr(0, sp);
  rest = sp == std::string_view::npos ? std::string_view() : rest.substr(sp + 1);
  return w;
}

// True when the whole of `s` is one number: the end pointer must reach the end of the text, so
// "12px" is refused, as is an empty word from a missing argument.
template <class T>
bool number(std::string_view s, T& out) {
  auto r = engine::readNumber(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// -1 marks a character that is no hex digit; `unescape` tests for it before it combines two
// digits.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one line into `line`. A line longer than `max` bytes stops the read (a script from
// /dev/zero is one endless line); a read error of the stream is told apart from its end.
enum class LineRead { Line, End, TooLong, Error };
LineRead readLine(std::istream& in, std::string& line, size_t max) {
  line.clear();
  // Takes bytes from the buffer itself so the length limit applies while reading, before an
  // endless line fills memory. It also bypasses the stream's own exception handling, hence the try
  // block below.
  std::streambuf* buf = in.rdbuf();
  if (!buf || !in.good()) return in.bad() ? LineRead::Error : LineRead::End;
  try {
    for (;;) {
      const int c = buf->sbumpc();
      if (c == std::char_traits<char>::eof()) {
        in.setstate(std::ios::eofbit);
        // A last line without a newline still counts as a line. The eofbit just set makes the next
        // call return End, so "a\nb" yields a, b, End.
        return line.empty() ? LineRead::End : LineRead::Line;
      }
      if (c == '\n') return LineRead::Line;
      // Tested after the newline and before the append: a line of exactly `max` bytes passes, one
      // byte more gives TooLong, and `line` does not grow beyond `max`.
      if (line.size() >= max) return LineRead::TooLong;
      line.push_back(static_cast<char>(c));
    }
  } catch (const std::exception&) {
    // A file stream reports an error of the device (EIO, EISDIR) by throwing from its buffer.
    in.setstate(std::ios::badbit);
    return LineRead::Error;
  }
}

constexpr std::string_view kAnimatorPrefix = "Animator.";

/// The animator declaring `flag` that a selection reaches (the selected component if it is one,
/// else the object's), or null with `error` set.
engine::Animator* animatorWithFlag(const Selection& s, std::string_view flag, std::string& error) {
  // The cast of a null component gives null, so a selection of the bare object falls through to
  // the lookup below. `s.object` is dereferenced without a test; callers must have checked it.
  auto* anim = dynamic_cast<engine::Animator*>(s.component);
  if (!anim) anim = s.object->GetComponent<engine::Animator>();
  if (!anim)
    error = s.object->name + " has no animator";
  else if (!anim->hasFlag(flag))
    error = "no animator flag " + std::string(flag) + " on " + s.object->name;
  else
    return anim;
  return nullptr;
}

}  // namespace

// Turns \\, \n, \r, \t and \xHH into the bytes they stand for. An unknown or incomplete escape is
// kept as written, so "\q" stays two characters and no input is an error.
std::string unescape(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is copied like an ordinary
    // character.
    if (t[i] != '\\' || i + 1 >= t.size()) {
      out += t[i];
      continue;
    }
    char n = t[i + 1];
    if (n == '\\')
      out += '\\', ++i;
    else if (n == 'n')
      out += '\n', ++i;
    else if (n == 'r')
      out += '\r', ++i;
    else if (n == 't')
      out += '\t', ++i;
    else if (n == 'x' && i + 3 < t.size() && hexDigit(t[i + 2]) >= 0 && hexDigit(t[i + 3]) >= 0) {
      // "\x41" gives 4 * 16 + 1 = 65, the letter A.
      out += static_cast<char>(hexDigit(t[i + 2]) * 16 + hexDigit(t[i + 3]));
      // Skips the x and both digits; the loop's own increment steps over the backslash.
      i += 3;
    } else {
      // Copies just the backslash; the character after it is handled by the next round.
      out += t[i];
    }
  }
  return out;
}

ScriptRunner::ScriptRunner(RunLoop& loop, HostReport hostReport)
    : loop_(loop), engine_(loop.engine()), hostReport_(std::move(hostReport)) {}

// Returns false in every case so a handler can end with `return fail(...)`. `next` turns that
// false into status 2 and the end of the run.
bool ScriptRunner::fail(int lineNo, const std::string& reason) {
  Log::line("script", "line " + std::to_string(lineNo) + ": " + reason);
  return false;
}

// Logs in the same form as `fail` but leaves the status alone: the script goes on after a command
// that was ignored.
void ScriptRunner::note(int lineNo, const std::string& text) {
  Log::line("script", "line " + std::to_string(lineNo) + ": " + text);
}

// Keeps a pointer to `in`, so the stream must live for as long as `next` may be called. Clearing
// the owed frames and the pending step keeps an earlier script from leaking into this one.
void ScriptRunner::start(std::istream& in) {
  in_ = &in;
  lineNo_ = 0;
  status_ = 0;
  done_ = false;
  framesLeft_ = 0;
  then_ = {};
}

int ScriptRunner::run(std::istream& in) {
  start(in);
  loop_.run(*this);
  // Drops the pointer to the caller's stream; a later `next` without a new `start` then answers
  // Done.
  in_ = nullptr;
  return status_;
}

// The backend is offered the event first, and the engine's queue gets it when the backend
// declines, so one scripted input does not arrive twice.
void ScriptRunner::scripted(engine::InputEvent event) {
  if (!loop_.backend().takesScriptedInput(event)) engine_.queueInput(std::move(event));
}

// Owes `frames` frames and then one call of `then`. There is a single slot: a second call replaces
// both values, and leaving `then` out clears a pending step. Handlers can rely on the slot being
// free, because `next` drains it before it reads another line.
void ScriptRunner::after(long frames, std::function<void()> then) {
  framesLeft_ = frames;
  then_ = std::move(then);
}

// Works in a fixed order: owed frames first, then the pending step, then the next line. Commands
// that owe no frame run one after another within a single call. For `tap`, the first call queues
// the down and returns Frame, the second runs the pending step, which queues the up and owes
// another frame, and the third reads on.
Driver::Step ScriptRunner::next(RunLoop&) {
  for (;;) {
    if (framesLeft_ > 0) {
      --framesLeft_;
      return Step::Frame;
    }
    if (then_) {
      // The slot is emptied before the call because the step may fill it again through `after`, as
      // `tap` does. Clearing it afterwards would wipe the new step, and running it in place would
      // let it overwrite itself.
      auto then = std::exchange(then_, {});
      then();
      continue;
    }
    // Reached once nothing is owed. `quit` lands here through `done_` with the status still 0, and
    // a quit by the game or the user leaves the remaining lines unread.
    if (done_ || !in_ || engine_.quitRequested()) return Step::Done;
    std::string line;
    switch (readLine(*in_, line, kMaxLineBytes)) {
      case LineRead::End:
        done_ = true;
        return Step::Done;
      case LineRead::TooLong:
        // `lineNo_` counts lines already handed to `execute`, so the line that could not be read
        // is one further.
        fail(lineNo_ + 1, "line longer than " + std::to_string(kMaxLineBytes) + " bytes");
        status_ = 2;
        done_ = true;
        return Step::Done;
      case LineRead::Error:
        fail(lineNo_ + 1, "cannot read the script");
        status_ = 2;
        done_ = true;
        return Step::Done;
      case LineRead::Line:
        break;
    }
    // Blank lines and comments are counted too, so a reported number matches the script as an
    // editor shows it.
    if (!execute(line, ++lineNo_)) {
      status_ = 2;
      done_ = true;
      return Step::Done;
    }
  }
}

Selection ScriptRunner::select(std::string_view sel, std::string& error) const {
  return selectIn(engine_, sel, error);
}

// Built-in names of the object are tried first, then the animator's flags, then the fields of its
// components. A component's own `name` or `tag` is therefore reached only with its class in front,
// as CLASS.name.
bool ScriptRunner::getField(std::string_view selText, std::string_view field, int lineNo) {
  std::string err;
  Selection s = select(selText, err);
  if (!s.object) return fail(lineNo, err);
  GameObject& o = *s.object;
  std::string out = std::string(selText) + "." + std::string(field) + " = ";
  if (field == "name") return say(out + o.name), true;
  if (field == "tag") return say(out + o.tag), true;
  if (field == "activeSelf") return say(out + engine::formatValue(o.activeSelf())), true;
  if (field == "activeInHierarchy")
    return say(out + engine::formatValue(o.activeInHierarchy())), true;
  if (field == "Transform.position")
    return say(out + engine::formatValue(o.transform().position())), true;
  if (field == "Transform.localPosition")
    return say(out + engine::formatValue(o.transform().localPosition())), true;
  if (field == "Transform.localScale")
    return say(out + engine::formatValue(o.transform().localScale())), true;
  if (field.starts_with(kAnimatorPrefix)) {
    // "Animator.open" asks for the flag "open". A flag the animator does not declare fails the
    // script instead of reading as some value.
    const std::string_view flag = field.substr(kAnimatorPrefix.size());
    engine::Animator* anim = animatorWithFlag(s, flag, err);
    if (!anim) return fail(lineNo, err);
    return say(out + engine::formatValue(anim->GetBool(flag))), true;
  }
  // Splits at the first dot: "A.b.c" means class A, field "b.c". Without a dot `cls` stays empty
  // and components of any class may answer.
  std::string_view cls, name = field;
  if (size_t dot = field.find('.'); dot != std::string_view::npos) {
    cls = field.substr(0, dot);
    name = field.substr(dot + 1);
  }
  auto tryComponent = [&](Component& c) {
    if (!cls.empty() && c.className() != cls) return engine::FieldValue{};
    return engine::readField(c, name);
  };
  engine::FieldValue v;
  // A component named by the selector has precedence; otherwise the first component in the
  // object's order that has the field wins.
  if (s.component) v = tryComponent(*s.component);
  for (size_t i = 0; !v.found && i < o.components().size(); ++i)
    v = tryComponent(*o.components()[i]);
  if (!v.found) return fail(lineNo, "no field " + std::string(field) + " on " + o.name);
  say(out + v.text);
  return true;
}

// Follows the order of `getField`, but `activeInHierarchy` has no case of its own here and goes on
// to the component search. Values are checked before the object is changed, so a refused one
// leaves it as it was.
bool ScriptRunner::setField(std::string_view selText, std::string_view field,
                            std::string_view value, int lineNo) {
  std::string err;
  Selection s = select(selText, err);
  if (!s.object) return fail(lineNo, err);
  GameObject& o = *s.object;
  if (field == "activeSelf") {
    if (value != "True" && value != "False" && value != "true" && value != "false")
      return fail(lineNo, "not a bool: " + std::string(value));
    o.SetActive(value == "True" || value == "true");
    return true;
  }
  if (field == "name") return o.name = std::string(value), true;
  if (field == "tag") return o.tag = std::string(value), true;
  if (field.starts_with(kAnimatorPrefix)) {
    // Through SetBool, so a rise starts the flag's clips as the game's own writes do.
    const std::string_view flag = field.substr(kAnimatorPrefix.size());
    // The flag is looked up before the value is checked, so with both wrong the message is about
    // the flag.
    engine::Animator* anim = animatorWithFlag(s, flag, err);
    if (!anim) return fail(lineNo, err);
    if (value != "True" && value != "False" && value != "true" && value != "false")
      return fail(lineNo, "not a bool: " + std::string(value));
    anim->SetBool(flag, value == "True" || value == "true");
    return true;
  }
  std::string_view cls, name = field;
  if (size_t dot = field.find('.'); dot != std::string_view::npos) {
    cls = field.substr(0, dot);
    name = field.substr(dot + 1);
  }
  if (cls == "Transform") {
    // Reuse the vector parser through a throwaway inspector write.
    struct Holder final : engine::Component {
      engine::Vector3 v;
      void describe(engine::Inspector& in) override { in.field("v", v); }
      std::string_view className() const override { return "Holder"; }
    };
    Holder h;
    // No resolver is passed, since a vector refers to no object. Parsing comes before the name is
    // compared, so a malformed vector is reported even for an unknown Transform field.
    std::string e = engine::writeField(h, "v", value, nullptr);
    if (!e.empty()) return fail(lineNo, e);
    if (name == "position")
      o.transform().setPosition(h.v);
    else if (name == "localPosition")
      o.transform().setLocalPosition(h.v);
    else if (name == "localScale")
      o.transform().setLocalScale(h.v);
    else
      return fail(lineNo, "no field " + std::string(field));
    return true;
  }
  // Lets a written value name an object by selector: the component when the selector reaches one,
  // else the object, else null. The selection's own error text is dropped.
  auto resolve = [this](std::string_view t) -> engine::Object* {
    std::string ignored;
    Selection r = select(t, ignored);
    if (r.component) return r.component;
    return r.object;
  };
  // The selected component goes first so that it wins over others with the same field. It may
  // occur again in the object's list, which matters little: the second try comes only if it lacked
  // the field the first time.
  std::vector<Component*> order;
  if (s.component) order.push_back(s.component);
  for (const auto& c : o.components()) order.push_back(c.get());
  for (Component* c : order) {
    if (!cls.empty() && c->className() != cls) continue;
    std::string e = engine::writeField(*c, name, value, resolve);
    if (e.empty()) return true;
    // The wording of `writeField` decides here: "no field " means try the next component, any
    // other error means the field was found but the value refused. Changing that prefix on one
    // side alone would end the search at the first component without the field.
    if (!e.starts_with("no field ")) return fail(lineNo, e);
  }
  return fail(lineNo, "no field " + std::string(field) + " on " + o.name);
}

// Prints the object and then its children recursively, two blanks deeper per level, such as "
// Door [on] Text Button(disabled)" at depth 1. The flag is the object's own, so a child of an
// inactive parent can still show [on].
void ScriptRunner::list(GameObject& o, int depth) const {
  std::string line(static_cast<size_t>(depth) * 2, ' ');
  line += o.name + (o.activeSelf() ? " [on]" : " [off]");
  for (const auto& c : o.components()) {
    line += " ";
    line += c->className();
    if (!c->enabled()) line += "(disabled)";
  }
  say(line);
  for (size_t i = 0; i < o.children().size(); ++i) list(*o.children()[i], depth + 1);
}

// True when the input was queued and a frame is owed for it. False means it was ignored with a
// note, which callers do not treat as a script error.
bool ScriptRunner::pressOn(GameObject& o, std::string_view selText, bool press, int lineNo) {
  const std::string what = std::string(press ? "down " : "up ") + std::string(selText);
  if (!o.activeInHierarchy()) {
    note(lineNo, what + " ignored: the object is inactive");
    return false;
  }
  if (!hasEnabledCollider(o)) {
    note(lineNo, what + " ignored: its collider is off");
    return false;
  }
  if (press)
    engine_.queuePress(o);
  else
    engine_.queueRelease(o);
  // This also empties the pending step, so a caller that wants one must set it after `pressOn`
  // returns.
  after(1);
  return true;
}

// name, arguments, frames, help, recorded, handler
const CommandRow ScriptRunner::kCommands[] = {
    {CommandId::Press, "press", "SEL", 2, "down SEL, then up SEL", false,
     &ScriptRunner::pressCommand},
    {CommandId::Down, "down", "SEL", 1, "press on SEL's collider, then one frame", true,
     &ScriptRunner::pressCommand},
    {CommandId::Up, "up", "SEL", 1, "release on SEL's collider, then one frame", true,
     &ScriptRunner::pressCommand},
    {CommandId::Click, "click", "SEL", 1, "click SEL's button, then one frame", true,
     &ScriptRunner::clickCommand},
    {CommandId::Tap, "tap", "X Y", 2, "pointer down at screen pixel X Y, frame, up there, frame",
     true, &ScriptRunner::tapCommand},
    {CommandId::Key, "key", "left|right|escape down|up", 0, "hold or release a key", true,
     &ScriptRunner::keyCommand},
    {CommandId::Touch, "touch", "DX DY", 0, "one touch moving by DX DY pixels in the next frame",
     true, &ScriptRunner::touchCommand},
    {CommandId::Frames, "frames", "N", kFramesFromArgument, "N frames of 1/60 s", true,
     &ScriptRunner::framesCommand},
    {CommandId::Wait, "wait", "S", kFramesFromArgument,
     "1/60 s frames until S seconds of real time have passed", false, &ScriptRunner::waitCommand},
    {CommandId::Call, "call", "SEL OP [ARG]", 1,
     "run operation OP of SEL's component in the next frame", true, &ScriptRunner::callCommand},
    {CommandId::Host, "host", "METHOD [ARG]", 0,
     "deliver RewardSuccess, buySuccess or budan ARG before the next frame", true,
     &ScriptRunner::hostCommand},
    {CommandId::Get, "get", "SEL FIELD", 0, "print SEL.FIELD = VALUE", false,
     &ScriptRunner::getCommand},
    {CommandId::Set, "set", "SEL FIELD VALUE", 0, "write a field", false,
     &ScriptRunner::setCommand},
    {CommandId::Pref, "pref", "KEY", 0, "print a preference entry", false,
     &ScriptRunner::prefCommand},
    {CommandId::Setpref, "setpref", "KEY int|string VALUE", 0, "write a preference entry", false,
     &ScriptRunner::setprefCommand},
    {CommandId::Echo, "echo", "TEXT", 0, "print TEXT", false, &ScriptRunner::echoCommand},
    {CommandId::Active, "active", "SEL", 0, "print SEL's own active flag", false,
     &ScriptRunner::activeCommand},
    {CommandId::Text, "text", "SEL", 0, "print SEL's text label", false,
     &ScriptRunner::textCommand},
    {CommandId::Scene, "scene", "", 0, "print the active scene", false,
     &ScriptRunner::sceneCommand},
    {CommandId::Timescale, "timescale", "", 0, "print the time scale", false,
     &ScriptRunner::timescaleCommand},
    {CommandId::Load, "load", "NAME", 0, "load a scene at once (between frames)", false,
     &ScriptRunner::loadCommand},
    {CommandId::Ls, "ls", "[SEL]", 0, "print the hierarchy (of SEL)", false,
     &ScriptRunner::lsCommand},
    {CommandId::Screenshot, "screenshot", "FILE", 0, "PNG of the last frame (window backend)",
     false, &ScriptRunner::screenshotCommand},
    {CommandId::Quit, "quit", "", 0, "stop (exit status 0)", true, &ScriptRunner::quitCommand},
};

std::span<const CommandRow> commandTable() {
  return ScriptRunner::kCommands;
}

const CommandRow& command(CommandId id) {
  // The rows are in the order of CommandId (checked by the tests of the table).
  return commandTable()[static_cast<size_t>(id)];
}

// Exact, case-sensitive match. The pointer refers to the static table and stays valid; null means
// there is no such command.
const CommandRow* findCommand(std::string_view name) {
  for (const CommandRow& c : commandTable())
    if (c.name == name) return &c;
  return nullptr;
}

void printCommands(std::ostream& out) {
  constexpr size_t kHelpColumn = 23;  // as the options' help
  out << "script commands (--script), one a line ('#' starts a comment):\n";
  for (const CommandRow& c : commandTable()) {
    std::string left = "  " + std::string(c.name);
    if (!c.arguments.empty()) left += " " + std::string(c.arguments);
    // Pads to the help column but keeps at least two blanks. "  wait S" is 8 characters and gets
    // 15; the row of `key` is already past the column and gets 2.
    left += std::string(left.size() + 2 > kHelpColumn ? 2 : kHelpColumn - left.size(), ' ');
    out << left << c.help << "\n";
  }
}

namespace {
// Serves both directions of the lookup. The usage texts of `key`, in the command table and in
// `keyCommand`, spell the names out again and must be kept in step.
constexpr std::pair<engine::Key, std::string_view> kKeyNames[] = {
    {engine::Key::Left, "left"}, {engine::Key::Right, "right"}, {engine::Key::Escape, "escape"}};
}  // namespace

// Empty for a key the table does not list.
std::string_view keyName(engine::Key key) {
  for (const auto& [k, name] : kKeyNames)
    if (k == key) return name;
  return {};
}

std::optional<engine::Key> keyNamed(std::string_view name) {
  for (const auto& [k, n] : kKeyNames)
    if (n == name) return k;
  return std::nullopt;
}

bool ScriptRunner::execute(std::string_view raw, int lineNo) {
  std::string_view rest = raw;
  if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
  // The trimmed copy serves just the test for blank lines and comments. `rest` keeps its trailing
  // blanks, which `echo`, `host`, `pref` and string values of `setpref` pass on. '#' starts a
  // comment only as the first character of a line, so "echo #1" prints #1.
  std::string_view t = trim(rest);
  if (t.empty() || t.front() == '#') return true;
  std::string_view cmd = word(rest);
  const CommandRow* entry = findCommand(cmd);
  if (!entry) return fail(lineNo, "unknown command " + std::string(cmd));
  // The handler receives its own row, which lets `press`, `down` and `up` share one function and
  // tell themselves apart by id.
  return (this->*entry->run)(*entry, rest, lineNo);
}

bool ScriptRunner::pressCommand(const CommandRow& self, std::string_view rest, int lineNo) {
  std::string err;
  // A copy and not a view, because the release below runs after a frame, when the line's text is
  // gone.
  std::string sel(word(rest));
  Selection s = select(sel, err);
  if (!s.object) return fail(lineNo, err);
  const bool down = self.id != CommandId::Up;
  // An ignored press gets no release, and the script continues. `down` and `up` are finished at
  // this point.
  if (!pressOn(*s.object, sel, down, lineNo) || self.id != CommandId::Press) return true;
  // The release follows the press's frame, unless the object went away meanwhile.
  Ref<GameObject> target(s.object);
  // Set after `pressOn`, whose call of `after` would have cleared it. `pressOn` checks the object
  // again, so if the press's frame switched it off, the release is ignored with a note and its
  // frame is not run.
  then_ = [this, sel, target, lineNo] {
    if (GameObject* o = target.get()) pressOn(*o, sel, false, lineNo);
  };
  return true;
}

bool ScriptRunner::clickCommand(const CommandRow& self, std::string_view rest, int lineNo) {
  std::string err;
  std::string_view selText = word(rest);
  Selection s = select(selText, err);
  if (!s.object) return fail(lineNo, err);
  engine::Button* btn = buttonOf(s);
  if (!btn) return fail(lineNo, std::string(selText) + " has no button");
  // A button that cannot be clicked is a state of the game and not a mistake in the script: it is
  // noted, no frame is owed, and the run goes on.
  if (!btn->clickable()) {
    note(lineNo, "click " + std::string(selText) + " ignored: the button is not active");
    return true;
  }
  engine_.queueClick(*btn);
  after(self.frames);
  return true;
}

bool ScriptRunner::tapCommand(const CommandRow&, std::string_view rest, int lineNo) {
  float x = 0, y = 0;
  if (!number(word(rest), x) || !number(word(rest), y)) return fail(lineNo, "tap needs X Y");
  // Down and up through the engine's picking, a frame each, as a finger would.
  scripted({.type = engine::InputEvent::Type::PointerDown, .x = x, .y = y});
  // The coordinates are captured by value since the step runs after this handler has returned. The
  // inner `after` owes the second of the two frames.
  after(1, [this, x, y] {
    scripted({.type = engine::InputEvent::Type::PointerUp, .x = x, .y = y});
    after(1);
  });
  return true;
}

bool ScriptRunner::keyCommand(const CommandRow&, std::string_view rest, int lineNo) {
  std::string_view k = word(rest), state = word(rest);
  std::optional<engine::Key> key = keyNamed(k);
  if (!key || (state != "down" && state != "up"))
    return fail(lineNo, "key needs left|right|escape down|up");
  // No frame is owed: the change waits for a frame that a later command asks for, so several keys
  // can change before the same frame.
  scripted({.type = engine::InputEvent::Type::KeyChange, .key = *key, .down = state == "down"});
  return true;
}

bool ScriptRunner::touchCommand(const CommandRow&, std::string_view rest, int lineNo) {
  float dx = 0, dy = 0;
  if (!number(word(rest), dx) || !number(word(rest), dy)) return fail(lineNo, "touch needs DX DY");
  // Goes straight to the engine's queue without being offered to the backend, and owes no frame.
  engine_.queueTouchMove(dx, dy);
  return true;
}

bool ScriptRunner::framesCommand(const CommandRow&, std::string_view rest, int lineNo) {
  long n = 0;
  // "2.5" is refused, as the count is a whole number; 0 is accepted and runs nothing.
  if (!number(word(rest), n) || n < 0) return fail(lineNo, "frames needs a count");
  after(n);
  return true;
}

bool ScriptRunner::waitCommand(const CommandRow&, std::string_view rest, int lineNo) {
  double s = 0;
  std::string_view v = word(rest);
  // The finite test is needed for NaN, which passes the comparison with 0.
  if (!number(v, s) || s < 0 || !std::isfinite(s)) return fail(lineNo, "wait needs seconds");
  // Frames of the loop's length until `s` seconds have passed.
  const double dt = loop_.frameSeconds();
  // Rounds up to whole frames. The 1e-9 absorbs rounding: at 1/60 s, 0.5 s gives 29.99999994 and
  // so 30 frames, where a quotient a hair above 30 would give 31. 0.51 s gives 30.6, so 31 frames.
  const double n = s > 1e-9 ? std::ceil((s - 1e-9) / dt) : 0;
  // Keeps the count within a 64-bit long before the cast below.
  if (n > 1e15) return fail(lineNo, "wait needs seconds");
  after(static_cast<long>(n));
  return true;
}

bool ScriptRunner::callCommand(const CommandRow& self, std::string_view rest, int lineNo) {
  std::string err;
  std::string_view selText = word(rest), op = word(rest);
  // Trimmed before unescaping, so a blank written as \x20 at either end survives.
  std::string arg = unescape(trim(rest));
  Selection s = select(selText, err);
  if (!s.object) return fail(lineNo, err);
  Component* target = operationTarget(s, op);
  // A missing component and a missing operation both end as an empty call and share one message.
  // Past that test `target` is not null.
  engine::MethodCall call = target ? engine::findMethod(*target, op) : engine::MethodCall{};
  if (!call) return fail(lineNo, "no operation " + std::string(op) + " on " + s.object->name);
  // The reverse is let through: an operation that takes text may be called without one.
  if (!arg.empty() && !call.takesText) return fail(lineNo, std::string(op) + " takes no argument");
  // It runs inside the next frame, like a click handler, so a load it asks for waits.
  engine_.queueCall(*target, std::string(op), std::move(arg));
  after(self.frames);
  return true;
}

bool ScriptRunner::hostCommand(const CommandRow&, std::string_view rest, int lineNo) {
  std::string_view method = word(rest);
  // Checked before the callback, so a misspelt report fails even when no callback was given.
  if (!game::findHostReport(method))
    return fail(lineNo, "unknown host report " + std::string(method));
  // The argument is not trimmed; its blanks are part of it. Without a callback the command is
  // accepted and does nothing.
  if (hostReport_) hostReport_(std::string(method), unescape(rest));
  return true;
}

bool ScriptRunner::getCommand(const CommandRow&, std::string_view rest, int lineNo) {
  std::string_view selText = word(rest), field = word(rest);
  // Words are taken in order, so an empty field also covers a missing selector.
  if (field.empty()) return fail(lineNo, "get needs SEL FIELD");
  return getField(selText, field, lineNo);
}

bool ScriptRunner::setCommand(const CommandRow&, std::string_view rest, int lineNo) {
  std::string_view selText = word(rest), field = word(rest);
  if (field.empty()) return fail(lineNo, "set needs SEL FIELD VALUE");
  // A missing value arrives as empty text and is not refused here: "set SEL name" clears the name.
  return setField(selText, field, unescape(trim(rest)), lineNo);
}

bool ScriptRunner::prefCommand(const CommandRow&, std::string_view rest, int) {
  std::string_view keyText = rest;  // the rest of the line, blanks included
  std::string key = unescape(keyText);
  engine::PrefStore& p = engine_.prefs();
  // Absence is tested first: a missing key would read as the two fallbacks below and pass for a
  // string entry. The key is printed as typed, escapes included.
  if (!p.hasKey(key)) return say("pref " + std::string(keyText) + " absent"), true;
  // An integer entry reads the same whatever the fallback; a string entry reads the fallback.
  bool isInt = p.getInt(key, 0) == p.getInt(key, 1);
  std::string value = isInt ? std::to_string(p.getInt(key)) : p.getString(key);
  say("pref " + std::string(keyText) + " = " + value);
  return true;
}

bool ScriptRunner::setprefCommand(const CommandRow&, std::string_view rest, int lineNo) {
  // The key is a single word here, so blanks in it must be written as \x20, whereas `pref` takes
  // the rest of the line as the key.
  std::string key = unescape(word(rest));
  std::string_view type = word(rest);
  // A string keeps the blanks around it, apart from the one that separates it from the type; an
  // integer is trimmed so stray blanks do not spoil it.
  std::string value = unescape(type == "string" ? rest : trim(rest));
  if (type == "int") {
    int v = 0;
    if (!number(std::string_view(value), v)) return fail(lineNo, "not an integer: " + value);
    engine_.prefs().setInt(key, v);
  } else if (type == "string") {
    engine_.prefs().setString(key, value);
  } else {
    return fail(lineNo, "setpref needs KEY int|string VALUE");
  }
  return true;
}

bool ScriptRunner::echoCommand(const CommandRow&, std::string_view rest, int) {
  // Prints blanks as written after the separating one: "echo   a" prints two blanks and a.
  say(unescape(rest));
  return true;
}

bool ScriptRunner::activeCommand(const CommandRow&, std::string_view rest, int lineNo) {
  std::string err;
  std::string_view selText = word(rest);
  Selection s = select(selText, err);
  if (!s.object) return fail(lineNo, err);
  say("active " + std::string(selText) + " = " + engine::formatValue(s.object->activeSelf()));
  return true;
}

bool ScriptRunner::textCommand(const CommandRow&, std::string_view rest, int lineNo) {
  std::string err;
  std::string_view selText = word(rest);
  Selection s = select(selText, err);
  if (!s.object) return fail(lineNo, err);
  // Looks on the selected object, even when the selector named some other component of it.
  auto* label = s.object->GetComponent<engine::Text>();
  if (!label) return fail(lineNo, std::string(selText) + " has no text label");
  say("text " + std::string(selText) + " = " + label->text);
  return true;
}

bool ScriptRunner::sceneCommand(const CommandRow&, std::string_view, int) {
  engine::Scene* s = engine_.activeScene();
  // Without an active scene the line ends after the equals sign, and the script goes on.
  say("scene = " + (s ? s->name() : std::string()));
  return true;
}

bool ScriptRunner::timescaleCommand(const CommandRow&, std::string_view, int) {
  say("timescale = " + engine::formatValue(engine_.timeScale));
  return true;
}

bool ScriptRunner::loadCommand(const CommandRow&, std::string_view rest, int lineNo) {
  std::string_view name = trim(rest);
  // An unknown name ends the script here, before the engine is asked to load anything.
  if (!engine_.hasScene(name)) return fail(lineNo, "no scene " + std::string(name));
  engine_.loadScene(name);
  return true;
}

bool ScriptRunner::lsCommand(const CommandRow&, std::string_view rest, int lineNo) {
  std::string_view selText = word(rest);
  if (selText.empty()) {
    for (engine::Scene* s : engine_.scenes())
      for (size_t i = 0; i < s->roots().size(); ++i) list(*s->roots()[i], 0);
    return true;
  }
  std::string err;
  Selection s = select(selText, err);
  if (!s.object) return fail(lineNo, err);
  // Depth starts at 0 wherever the object sits in its scene, so the indentation is relative to it.
  list(*s.object, 0);
  return true;
}

bool ScriptRunner::screenshotCommand(const CommandRow&, std::string_view rest, int lineNo) {
  std::string file(trim(rest));
  if (file.empty()) return fail(lineNo, "screenshot needs FILE");
  if (guard_) {
    // The guard is asked about the path the backend gives for `file`, not the text of the script.
    // An empty answer permits the write, anything else is the reason for refusing it; with no
    // guard set there is no such check.
    if (std::string why = guard_(loop_.backend().screenshotPath(file)); !why.empty())
      return fail(lineNo, "cannot write screenshot " + file + ": " + why);
  }
  std::string err;
  if (loop_.backend().screenshot(file, err)) return true;
  // A backend that takes screenshots has really failed and ends the script; one that takes none
  // leads to the note below, so the same script also runs without a window.
  if (loop_.backend().takesScreenshots()) return fail(lineNo, "screenshot: " + err);
  note(lineNo, "screenshot ignored: " + err);  // headless: nothing to take, nothing failed
  return true;
}

bool ScriptRunner::quitCommand(const CommandRow&, std::string_view, int) {
  // Ends the script alone: `next` sees the flag and returns Done with status 0, and the engine is
  // not asked to quit.
  done_ = true;
  return true;
}

}  // namespace app
