// Session recording: input events as script commands, selectors that name what they reached.
#include "app/session_recorder.h"

#include <cctype>
#include <cstdio>

#include "app/options.h"
#include "app/script_runner.h"
#include "app/selectors.h"
#include "engine/core/inspector.h"
#include "engine/platform/log.h"
#include "engine/ui/ui.h"

namespace app {
using engine::Engine;
using engine::GameObject;
using engine::InputEvent;
using Command = SessionRecorder::Command;

namespace {

std::string number(float v) {
  return engine::formatValue(v);  // the shortest form that reads back as the same float
}

// A command of the script language with its arguments, and the frames it runs in a replay,
// both from the command table.
Command scriptCommand(CommandId id, const std::string& arguments = {},
                      std::vector<std::string> notes = {}) {
  const CommandRow& c = command(id);
  return {std::string(c.name) + (arguments.empty() ? "" : " " + arguments), c.frames,
          std::move(notes)};
}

std::string framesLine(long n) {
  return scriptCommand(CommandId::Frames, std::to_string(n)).text;
}

std::string tapAt(float x, float y) {
  return scriptCommand(CommandId::Tap, number(x) + " " + number(y)).text;
}

// A pointer event whose target no selector names: a tap at its point reaches the same thing,
// though the press and the release then come a frame apart.
Command tapInstead(const InputEvent& ev, const std::string& what) {
  return scriptCommand(CommandId::Tap, number(ev.x) + " " + number(ev.y),
                       {"# no selector names " + what + "; a tap at its point stands for it"});
}

bool plainShellWord(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) ||
          std::string_view("_./:=+-,@%").find(c) != std::string_view::npos))
      return false;
  return true;
}

// Length of the well-formed UTF-8 sequence of a printable character at s[i]: 1 for printable
// ASCII, 0 for a control byte (C0, DEL, or a C1 control's two bytes) or a byte that starts no
// well-formed sequence.
size_t printableLength(std::string_view s, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) return lead >= 0x20 && lead < 0x7f ? 1 : 0;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the second byte's range
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    if (lead == 0xc2) low = 0xa0;  // U+0080..U+009F are the C1 controls
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // overlong below U+0800
    if (lead == 0xed) high = 0x9f;  // surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;   // overlong below U+10000
    if (lead == 0xf4) high = 0x8f;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (s.size() - i < length || at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xbf) return 0;
  return length;
}

// `s` as one word a POSIX shell gives back exactly, on one line: as it is when it has nothing
// a shell reads specially, in single quotes when it is printable text, else in bash's ANSI-C
// quotes ($'...'), where control bytes and bytes outside UTF-8 are escapes.
std::string shellQuoted(const std::string& s) {
  if (plainShellWord(s)) return s;
  bool printable = true;
  for (size_t i = 0, n = 0; i < s.size() && printable; i += n)
    printable = (n = printableLength(s, i)) > 0;
  if (printable) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }
  std::string out = "$'";
  for (size_t i = 0; i < s.size();) {
    const size_t n = printableLength(s, i);
    const char c = s[i];
    if (n > 1) {
      out.append(s, i, n);
      i += n;
      continue;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\' || c == '\'') {
      out += '\\';
      out += c;
    } else if (n == 0 || c == '!') {  // '!' too: an interactive bash expands history there
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
    ++i;
  }
  return out + "'";
}

}  // namespace

std::string escapeArgument(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    const bool edge = i == 0 || i + 1 == text.size();
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f || (c == ' ' && edge)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> recordingHeader(const Options& options, uint64_t seed,
                                         const std::string& file) {
  const Options defaults;
  std::string replay = "fridgefill --headless --seed " + std::to_string(seed);
  auto add = [&replay](std::string_view option, const std::string& value) {
    replay += " " + std::string(option) + " " + shellQuoted(value);
  };
  // Every option the run depends on, where it differs from the default.
  for (const OptionRow& o : optionTable())
    if (o.replayed && o.written(options) != o.written(defaults)) add(o.name, o.written(options));
  add("--script", file);
  const std::string save =
      options.prefs.empty()
          ? "# It starts from the save the session started with (the default preference file):"
          : "# It starts from the save the session started with (--prefs " +
                shellQuoted(options.prefs) + " as it was before the session):";
  return {"# Fridge Fill session recording: the input of one run, as a script.",
          "# Replay: " + replay, save,
          "# replay on a copy of that file (--prefs COPY) to reach the same saved state.",
          "# Only input is recorded; a driving script's set, setpref and load are not."};
}

SessionRecorder::SessionRecorder(Engine& engine, std::ostream& out,
                                 const std::vector<std::string>& header)
    : engine_(engine), out_(out), base_(engine.frameCount()) {
  for (const std::string& h : header) line(h);
  engine_.setInputObserver(this);
}

SessionRecorder::~SessionRecorder() {
  finish();
}

void SessionRecorder::line(const std::string& text) {
  out_ << text << '\n';
  out_.flush();
  if (!out_ && !writeFailed_) {
    writeFailed_ = true;
    engine::Log::warning("the session recording cannot be written on");
  }
}

void SessionRecorder::catchUp(long frame) {
  if (written_ >= frame - 1) return;
  line(framesLine(frame - 1 - written_));
  written_ = frame - 1;
}

void SessionRecorder::write(const Command& command, long frame) {
  if (command.text.empty()) {
    for (const std::string& n : command.notes) line(n);
    return;
  }
  catchUp(frame);
  if (written_ >= frame) {
    // Two commands of one live frame: a replay runs this one after the other's frame.
    const long late = written_ - frame + 1;
    line("# in the session this came in the same frame as the command before; here it lands " +
         std::to_string(late) + (late == 1 ? " frame" : " frames") + " later");
  }
  for (const std::string& n : command.notes) line(n);
  line(command.text);
  written_ += command.frames;
}

Command SessionRecorder::encode(const InputEvent& ev, const engine::InputOutcome& outcome) const {
  switch (ev.type) {
    case InputEvent::Type::PointerDown:
      // A press on a button, or on nothing, changes nothing: a button clicks on the release
      // (written then), and a press that reached nothing has nothing to release.
      if (GameObject* o = outcome.pressed) {
        const std::string sel = objectSelector(engine_, *o);
        return sel.empty() ? tapInstead(ev, o->name) : scriptCommand(CommandId::Down, sel);
      }
      return {};
    case InputEvent::Type::PointerUp:
      if (engine::Button* b = outcome.clicked) {
        const std::string sel = buttonSelector(engine_, *b);
        return sel.empty() ? tapInstead(ev, b->gameObject().name)
                           : scriptCommand(CommandId::Click, sel);
      }
      if (GameObject* o = outcome.released) {
        // A release on an inactive object reaches nothing (its components are asleep).
        if (!o->activeInHierarchy()) return {};
        const std::string sel = objectSelector(engine_, *o);
        if (sel.empty()) return tapInstead(ev, o->name);
        if (!hasEnabledCollider(*o))
          return {{},
                  0,
                  {"# the release on " + sel + " is left out: its collider is off, and `up` " +
                   "would be ignored"}};
        return scriptCommand(CommandId::Up, sel);
      }
      return {};  // a release after a press on nothing (or one that slid off its button)
    case InputEvent::Type::PressObject:
    case InputEvent::Type::ReleaseObject: {
      const bool press = ev.type == InputEvent::Type::PressObject;
      GameObject* o = press ? outcome.pressed : outcome.released;
      if (!o) return {};
      const std::string sel = objectSelector(engine_, *o);
      if (sel.empty())
        return {{},
                0,
                {"# a press or release on " + o->name +
                 " is left out: "
                 "no selector names it"}};
      return scriptCommand(press ? CommandId::Down : CommandId::Up, sel);
    }
    case InputEvent::Type::ClickButton: {
      engine::Button* b = outcome.clicked;
      if (!b || !b->clickable()) return {};  // a click the button does not take
      const std::string sel = buttonSelector(engine_, *b);
      if (sel.empty())
        return {{},
                0,
                {"# a click of " + b->gameObject().name +
                 " is left out: no selector "
                 "names it"}};
      return scriptCommand(CommandId::Click, sel);
    }
    case InputEvent::Type::CallOperation: {
      engine::Component* c = ev.component.get();
      const engine::MethodCall call = c ? engine::findMethod(*c, ev.method) : engine::MethodCall{};
      if (!call) return {};  // no such operation: the call did nothing but log its error
      const std::string sel = componentSelector(engine_, *c, ev.method);
      if (sel.empty() || !oneWord(ev.method))
        return {{},
                0,
                {"# a call of " + ev.method + " on " + c->gameObject().name +
                 " is left out: no selector names it"}};
      std::string arguments = sel + " " + ev.method;
      // An operation without an argument ignored the one it was given.
      if (call.takesText && !ev.argument.empty()) arguments += " " + escapeArgument(ev.argument);
      return scriptCommand(CommandId::Call, arguments);
    }
    case InputEvent::Type::KeyChange:
      // The back key's click comes again from the key in a replay: it is not written.
      return scriptCommand(CommandId::Key,
                           std::string(keyName(ev.key)) + (ev.down ? " down" : " up"));
    case InputEvent::Type::TouchMove:
      return scriptCommand(CommandId::Touch, number(ev.x) + " " + number(ev.y));
    case InputEvent::Type::FocusChange:
      // No command changes the focus: what a lost focus clicked is written as that click.
      if (engine::Button* b = outcome.clicked) {
        const std::string sel = buttonSelector(engine_, *b);
        if (!sel.empty())
          return scriptCommand(CommandId::Click, sel, {"# the window lost its focus"});
        return {{},
                0,
                {"# a lost focus clicked " + b->gameObject().name +
                 ", which no "
                 "selector names"}};
      }
      return {};
  }
  return {};
}

void SessionRecorder::resolved(const InputEvent& ev, const engine::InputOutcome& outcome) {
  if (finished_) return;
  const long frame = liveFrame();
  Command command = encode(ev, outcome);
  if (press_) {
    // The release a tap needs: the first event of the frame after the press, at its point.
    const bool tapRelease = press_->frameEnded && !press_->release && press_->frame == frame - 1 &&
                            ev.type == InputEvent::Type::PointerUp && ev.pointer == 0 &&
                            ev.x == press_->x && ev.y == press_->y;
    if (tapRelease) {
      press_->release = std::move(command);
      return;
    }
    settlePress();
  }
  if (ev.type == InputEvent::Type::PointerDown && ev.pointer == 0) {
    press_ = PendingPress{ev.x, ev.y, frame, std::move(command), false, std::nullopt};
    return;
  }
  write(command, frame);
}

void SessionRecorder::settlePress() {
  if (!press_) return;
  PendingPress p = std::move(*press_);
  press_.reset();
  write(p.asPress, p.frame);
  if (p.release) write(*p.release, p.frame + 1);
}

void SessionRecorder::frameDone() {
  if (finished_ || !press_) return;
  const long frame = liveFrame();
  if (!press_->frameEnded) {
    press_->frameEnded = true;  // nothing came after the press in its frame
    return;
  }
  // The frame after the press is over: a tap if it brought only the release and the press's
  // frame is still free for it.
  if (press_->release && written_ <= frame - 2) {
    catchUp(frame - 1);
    line(tapAt(press_->x, press_->y));
    written_ += command(CommandId::Tap).frames;  // the press's frame and this one
    press_.reset();
    return;
  }
  settlePress();
}

void SessionRecorder::hostReport(const std::string& method, const std::string& argument) {
  if (finished_) return;
  settlePress();  // it reaches the next frame: a press of the last one is no tap
  std::string arguments = method;
  if (!argument.empty()) arguments += " " + escapeArgument(argument);
  write(scriptCommand(CommandId::Host, arguments), liveFrame() + 1);
}

void SessionRecorder::finish() {
  if (finished_) return;
  settlePress();
  finished_ = true;
  const long frames = liveFrame();
  if (written_ < frames) line(framesLine(frames - written_));
  line(scriptCommand(CommandId::Quit).text);
  engine_.setInputObserver(nullptr);
}

}  // namespace app
