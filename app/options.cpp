// The command line as one table: parsing, the usage text and the replay line of a recording all
// read it. Every option takes its value as the next argument (or after '=').
#include "app/options.h"

#include <array>
#include <cstdlib>
#include <type_traits>

#include "engine/core/number_text.h"

namespace app {
namespace {

// Succeeds only when the number fills the whole string: text left after it, as in "12x", leaves
// `res.ptr` short of the end and is refused, and so is an empty value.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  auto res = engine::readNumber(s.data(), s.data() + s.size(), out);
  return !s.empty() && res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Gives back the words readOnOff accepts, so a written value can be parsed again.
std::string onOffText(bool v) {
  return v ? "on" : "off";
}

// Readers and writers of one field, for the table.
template <bool Options::*Field>
bool setFlag(Options& o, const std::string&) {
  // The assignment yields the stored true, which doubles as the result: a flag cannot fail to
  // read.
  return o.*Field = true;
}
template <std::string Options::*Field>
bool readName(Options& o, const std::string& v) {  // a file, folder or scene: not empty
  // The comma stores first and tests afterwards, so an empty value reaches the field even when it
  // is refused; parseOptions then drops the whole Options.
  return o.*Field = v, !v.empty();
}
// Unlike readName this accepts an empty value, so "--channel=" sets an empty channel.
template <std::string Options::*Field>
bool readAny(Options& o, const std::string& v) {
  return o.*Field = v, true;
}
template <bool Options::*Field>
bool readOnOff(Options& o, const std::string& v) {
  // The match is exact: "ON", "1" or an empty value is refused and leaves the field as it was.
  if (v != "on" && v != "off") return false;
  o.*Field = v == "on";
  return true;
}
template <std::string Options::*Field>
std::string writeText(const Options& o) {
  return o.*Field;
}
template <bool Options::*Field>
std::string writeOnOff(const Options& o) {
  return onOffText(o.*Field);
}
// A count of at least `Least` into an optional field ("--frames N", "--autoplay N").
template <auto Field, long Least>
bool readCount(Options& o, const std::string& v) {
  // The number is parsed in the optional's own type, long for `frames` and int for `autoplay`, so
  // the range check follows the field.
  typename std::remove_reference_t<decltype(o.*Field)>::value_type n = 0;
  if (!parseNumber(v, n) || n < Least) return false;
  // Set only after both checks, so a refused count leaves the optional empty. With the limits in
  // the table, "--frames 0" is accepted and "--autoplay 0" is not.
  o.*Field = n;
  return true;
}

// Must equal the number of rows below. Too small a count does not compile, but too large a one
// does: the spare rows would have an empty name and a null `read`, and an empty argument would
// match one and call through null.
constexpr int kOptionCount = 21;

// name, value, help ('\n': next line), default, default found at run time, replayed, read, written
constexpr std::array<OptionRow, kOptionCount> kOptions{{
    {"--headless", "", "run without a window (fixed 1/60 s frames)", "window", nullptr, false,
     &setFlag<&Options::headless>, nullptr},
    {"--script", "FILE|-", "run the commands of FILE (or standard input)", "none", nullptr, false,
     &readName<&Options::script>, nullptr},
    {"--prefs", "FILE", "preference store", "",
     [](const std::string&) { return defaultPrefsPath(); }, false, &readName<&Options::prefs>,
     nullptr},
    {"--assets", "DIR", "packaged resources", "",
     [](const std::string& assetsDefault) { return assetsDefault; }, true,
     &readName<&Options::assets>, &writeText<&Options::assets>},
    {"--seed", "N", "seed of the shared random generator", "from the clock", nullptr, false,
     [](Options& o, const std::string& v) {
       // Parsed into a local so that the optional is set only on success; a seed of 0 is then
       // still a given seed, distinct from none.
       uint64_t s = 0;
       if (!parseNumber(v, s)) return false;
       o.seed = s;
       return true;
     },
     nullptr},
    {"--test-mode", "on|off", "the host bridge's test mode", "off", nullptr, true,
     &readOnOff<&Options::testMode>, &writeOnOff<&Options::testMode>},
    {"--host", "none|sim|jvm",
     "none: not Android; sim: simulated host app; jvm: the same host in Java, over JNI", "none",
     nullptr, true,
     [](Options& o, const std::string& v) {
       // The assignment sits behind the &&, so `host` changes only for one of the three known
       // words; the comma makes the result true.
       return (v == "none" || v == "sim" || v == "jvm") && (o.host = v, true);
     },
     &writeText<&Options::host>},
    {"--channel", "NAME", "channel the simulated host reports", "xiaomi", nullptr, true,
     &readAny<&Options::channel>, &writeText<&Options::channel>},
    {"--age", "N", "age rating the simulated host reports", "8", nullptr, true,
     [](Options& o, const std::string& v) { return parseNumber(v, o.age); },
     [](const Options& o) { return std::to_string(o.age); }},
    {"--reward", "on|off", "rewarded videos offered by the simulated host", "on", nullptr, true,
     &readOnOff<&Options::reward>, &writeOnOff<&Options::reward>},
    {"--order", "on|off", "purchases offered by the simulated host", "off", nullptr, true,
     &readOnOff<&Options::order>, &writeOnOff<&Options::order>},
    {"--sim-video", "auto|manual",
     "auto: videos and orders finish before the next frame;\n"
     "manual: when a script says `host ...`, or (a video) when\n"
     "the window's video card has played",
     "auto", nullptr, true,
     [](Options& o, const std::string& v) {
       return (v == "auto" || v == "manual") && (o.simVideo = v, true);
     },
     &writeText<&Options::simVideo>},
    {"--ads", "ready|none", "an interstitial is ready once cached, or never", "ready", nullptr,
     true,
     [](Options& o, const std::string& v) {
       // Kept as a bool, so the writer below has to turn it back into the same two words for the
       // replay line.
       if (v != "ready" && v != "none") return false;
       o.adsReady = v == "ready";
       return true;
     },
     [](const Options& o) { return std::string(o.adsReady ? "ready" : "none"); }},
    {"--first-scene", "NAME", "scene the build opens first", "health", nullptr, true,
     &readName<&Options::firstScene>, &writeText<&Options::firstScene>},
    {"--frames", "N", "run N frames (after the script, if any), then stop;\n",
     "600 headless without a script, unlimited in the window", nullptr, false,
     &readCount<&Options::frames, 0>, nullptr},
    {"--screenshot", "FILE", "save a PNG of the last frame when stopping (window)", "", nullptr,
     false, &readName<&Options::screenshot>, nullptr},
    {"--record", "FILE",
     "write the session's input to FILE as a script that replays it\n"
     "(--headless --script FILE with the same --seed); until the\n"
     "run ends it is .FILE.tmp-XXXXXX beside FILE",
     "none", nullptr, false, &readName<&Options::record>, nullptr},
    {"--autoplay", "N",
     "the autoplay bot plays N levels from the current save through\n"
     "the screen and prints a line for each",
     "none", nullptr, false, &readCount<&Options::autoplay, 1>, nullptr},
    {"--autoplay-skill", "best|careless",
     "best: the placement of the highest accuracy; careless: the kinds\n"
     "one after another in basket order, ending the level at once",
     "best", nullptr, false,
     [](Options& o, const std::string& v) {
       if (v != "best" && v != "careless") return false;
       o.autoplaySkill = v;
       return true;
     },
     nullptr},
    {"--help", "", "this text", "", nullptr, false, &setFlag<&Options::help>, nullptr},
    {"--version", "", "the program version", "", nullptr, false, &setFlag<&Options::version>,
     nullptr},
}};

// Names match whole, with no abbreviations. The pointer refers to the static table and stays valid
// for the whole run.
const OptionRow* findOption(std::string_view name) {
  for (const OptionRow& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// The synopsis wraps before a line would pass this column.
constexpr size_t kSynopsisWidth = 89;
// The help text of every option starts in this column (a longer name pushes it on).
constexpr size_t kHelpColumn = 23;

std::string spelled(const OptionRow& o) {  // "--seed N"
  return std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
}

}  // namespace

std::span<const OptionRow> optionTable() {
  return kOptions;
}

// Goes through the arguments once, left to right, each row's `read` writing into the same Options.
// A repeated option therefore ends with its last value, and the first error discards everything
// read so far.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--script=a=b" gives the value "a=b". An argument without the
    // leading "--" is looked up whole.
    if (auto eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
      inlineValue = a.substr(eq + 1);
      a = a.substr(0, eq);
    }
    const OptionRow* entry = findOption(a);
    if (!entry) {
      error = "unknown option " + a;
      return std::nullopt;
    }
    std::string value;
    if (entry->value.empty()) {
      // Tests that a value was given, not that it has text: "--headless=" is refused too.
      if (inlineValue) {
        error = "option " + a + " takes no value";
        return std::nullopt;
      }
    } else if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // Takes the next argument whatever it looks like, so "--script --headless" reads a script
      // named "--headless". The increment keeps the loop from parsing the value as an option.
      value = args[++i];
    } else {
      error = "option " + a + " needs a value";
      return std::nullopt;
    }
    // Flags arrive here with the empty `value`, which setFlag ignores.
    if (!entry->read(o, value)) {
      error = "bad value for " + a + ": '" + value + "'";
      return std::nullopt;
    }
  }
  return o;
}

void printUsage(std::ostream& out, const std::string& assetsDefault) {
  const std::string lead = "usage: fridgefill";
  std::string line = lead;
  for (const OptionRow& o : kOptions) {
    const std::string item = "[" + spelled(o) + "]";
    // A line no longer than `lead` holds no item yet, so an item too wide for any line is still
    // printed instead of wrapping forever onto blank ones. The 1 counts the joining space; a line
    // of exactly 89 characters still fits.
    if (line.size() > lead.size() && line.size() + 1 + item.size() > kSynopsisWidth) {
      out << line << "\n";
      line = std::string(lead.size(), ' ');
    }
    line += " " + item;
  }
  out << line << "\n\n";
  for (const OptionRow& o : kOptions) {
    std::string text(o.help);
    const std::string byDefault =
        o.defaultNow ? o.defaultNow(assetsDefault) : std::string(o.byDefault);
    // A default found at run time is shown even when it is empty; an empty `byDefault` adds
    // nothing. The help of "--frames" ends in a newline, so its default starts a new line without
    // the "; ".
    if (o.defaultNow || !byDefault.empty())
      text += (text.ends_with('\n') ? "" : "; ") + std::string("default: ") + byDefault;
    std::string left = "  " + spelled(o);
    // "  --seed N" is 10 characters and gets 13 spaces to reach column 23; "  --autoplay-skill
    // best|careless" is 32 and gets 2. Testing the width first also keeps the unsigned subtraction
    // from wrapping.
    left += std::string(left.size() + 2 > kHelpColumn ? 2 : kHelpColumn - left.size(), ' ');
    for (size_t at = 0;;) {
      // On the last line `end` is npos and substr cuts the oversized length to what remains, so
      // that line is printed before the loop breaks.
      const size_t end = text.find('\n', at);
      out << left << text.substr(at, end - at) << "\n";
      if (end == std::string::npos) break;
      at = end + 1;
      // The option's name stands only on its first line; later ones are indented to the help
      // column.
      left = std::string(kHelpColumn, ' ');
    }
  }
}

std::string defaultPrefsPath() {
  std::string base;
  // A variable that is set but empty counts as unset. With neither one usable the path is
  // relative, "./fridgefill/prefs.db", and depends on the current folder. Only the text is built
  // here; no folder is created.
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
