// Command-line parsing: every option takes its value as the next argument.
#include "app/options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

namespace app {
namespace {

// Turns the argument list into an Options value in one pass: three flags are set directly, and
// other names are looked up in a table of setters that check and store a value. The first failure
// ends the parse with a message and no Options. The usage text takes the preference path and the
// assets folder from code, but its other defaults are written out by hand, so a default changed in
// Options must be changed there too.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  // from_chars stops at the first character that does not fit, so "12x" reads as 12 with no error;
  // only the check that it reached the end refuses it. A number too large for T fails through
  // res.ec.
  auto res = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Any word other than "on" or "off" is refused and leaves out as it was.
bool onOff(const std::string& v, bool& out) {
  if (v == "on") return out = true, true;
  if (v == "off") return out = false, true;
  return false;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  using Setter = std::function<bool(const std::string&)>;
  // A setter returns false to refuse its value. The setters hold o by reference, so the table must
  // not outlive this call. Those ending in !v.empty() store first and test after, which does no
  // harm because a refusal discards o; they refuse "" because Options uses it for "not given".
  const std::map<std::string, Setter> valued = {
      {"--script", [&](const std::string& v) { return o.script = v, !v.empty(); }},
      {"--prefs", [&](const std::string& v) { return o.prefs = v, !v.empty(); }},
      {"--assets", [&](const std::string& v) { return o.assets = v, !v.empty(); }},
      {"--seed",
       [&](const std::string& v) {
         uint64_t s = 0;
         if (!parseNumber(v, s)) return false;
         o.seed = s;
         return true;
       }},
      {"--test-mode", [&](const std::string& v) { return onOff(v, o.testMode); }},
      {"--host",
       [&](const std::string& v) { return (v == "none" || v == "sim") && (o.host = v, true); }},
      {"--channel", [&](const std::string& v) { return o.channel = v, true; }},
      {"--age", [&](const std::string& v) { return parseNumber(v, o.age); }},
      {"--reward", [&](const std::string& v) { return onOff(v, o.reward); }},
      {"--order", [&](const std::string& v) { return onOff(v, o.order); }},
      {"--sim-video",
       [&](const std::string& v) {
         // The && stops before the assignment on a bad word, and the comma makes an accepted one
         // yield true.
         return (v == "auto" || v == "manual") && (o.simVideo = v, true);
       }},
      {"--ads",
       [&](const std::string& v) {
         if (v != "ready" && v != "none") return false;
         o.adsReady = v == "ready";
         return true;
       }},
      {"--first-scene", [&](const std::string& v) { return o.firstScene = v, !v.empty(); }},
      {"--frames",
       [&](const std::string& v) {
         long n = 0;
         // A long can be read from "-5", so negatives are refused here. 0 is accepted and differs
         // from an absent option, which leaves frames unset for the caller to choose.
         if (!parseNumber(v, n) || n < 0) return false;
         o.frames = n;
         return true;
       }},
      {"--screenshot", [&](const std::string& v) { return o.screenshot = v, !v.empty(); }},
      {"--record", [&](const std::string& v) { return o.record = v, !v.empty(); }},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--prefs=a=b" gives the name "--prefs" and the value "a=b". An
    // argument without leading dashes stays whole and fails the lookup below.
    if (auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
      inlineValue = a.substr(eq + 1);
      a = a.substr(0, eq);
    }
    if (a == "--headless" || a == "--help" || a == "--version") {
      // Tests whether an '=' was there, not what followed it: "--headless=" is refused too.
      if (inlineValue) {
        error = "option " + a + " takes no value";
        return std::nullopt;
      }
      (a == "--headless" ? o.headless : a == "--help" ? o.help : o.version) = true;
      // The parse goes on after --help or --version, so a bad option later in the line still
      // fails.
      continue;
    }
    auto it = valued.find(a);
    if (it == valued.end()) {
      error = "unknown option " + a;
      return std::nullopt;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, which lets "--script -" through;
      // "--script --headless" likewise names a script "--headless". Advancing i keeps the value
      // from being read as an option.
      value = args[++i];
    } else {
      error = "option " + a + " needs a value";
      return std::nullopt;
    }
    // A repeated option runs its setter again, so the last value stands.
    if (!it->second(value)) {
      error = "bad value for " + a + ": '" + value + "'";
      return std::nullopt;
    }
  }
  return o;
}

void printUsage(std::ostream& out, const std::string& assetsDefault) {
  out << "usage: fridgefill [--headless] [--script FILE|-] [--prefs FILE] [--assets DIR] [--seed "
         "N]\n"
         "                  [--test-mode on|off] [--host none|sim] [--channel NAME] [--age N]\n"
         "                  [--reward on|off] [--order on|off] [--sim-video auto|manual]\n"
         "                  [--ads ready|none] [--first-scene NAME] [--frames N]\n"
         "                  [--screenshot FILE] [--record FILE] [--help] [--version]\n"
         "\n"
         "  --headless           run without a window (fixed 1/60 s frames); default: window\n"
         "  --script FILE|-      run the commands of FILE (or standard input); default: none\n"
         "  --prefs FILE         preference store; default: "
      << defaultPrefsPath()
      << "\n"
         "  --assets DIR         packaged resources; default: "
      << assetsDefault
      << "\n"
         "  --seed N             seed of the shared random generator; default: from the clock\n"
         "  --test-mode on|off   the host bridge's test mode; default: off\n"
         "  --host none|sim      none: not Android; sim: simulated host app; default: none\n"
         "  --channel NAME       channel the simulated host reports; default: xiaomi\n"
         "  --age N              age rating the simulated host reports; default: 8\n"
         "  --reward on|off      rewarded videos offered by the simulated host; default: on\n"
         "  --order on|off       purchases offered by the simulated host; default: off\n"
         "  --sim-video auto|manual  auto: videos and orders finish before the next frame;\n"
         "                       manual: when a script says `host ...`, or (a video) when\n"
         "                       the window's video card has played; default: auto\n"
         "  --ads ready|none     an interstitial is ready once cached, or never; default: ready\n"
         "  --first-scene NAME   scene the build opens first; default: health\n"
         "  --frames N           run N frames (after the script, if any), then stop;\n"
         "                       default: 600 headless without a script, unlimited in the window\n"
         "  --screenshot FILE    save a PNG of the last frame when stopping (window)\n"
         "  --record FILE        write the session's input to FILE as a script that replays it\n"
         "                       (--headless --script FILE with the same --seed); until the\n"
         "                       run ends it is .FILE.tmp-XXXXXX beside FILE; default: none\n"
         "  --help               this text\n"
         "  --version            the program version\n";
}

std::string defaultPrefsPath() {
  std::string base;
  // A variable that is set but empty counts as unset. With only HOME=/home/u the result is
  // /home/u/.local/share/fridgefill/prefs.db; with neither variable it is relative to the current
  // folder. Nothing is created here.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::string(h) + "/.local/share";
  } else {
    base = ".";
  }
  return base + "/fridgefill/prefs.db";
}

}  // namespace app
