// The fridgefill command line.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Every option of the command line with its default.
struct Options {
  bool headless = false;
  std::string script;  ///< file, "-" for standard input, "" for none
  std::string prefs;   ///< "" means the default file in the user's data folder
  std::string assets;  ///< "" means the packaged assets
  std::optional<uint64_t> seed;
  bool testMode = false;           ///< --test-mode on|off
  std::string host = "none";       ///< none|sim|jvm
  std::string channel = "xiaomi";  ///< what the simulated host answers to getChannel
  int age = 8;
  bool reward = true;
  bool order = false;
  std::string simVideo = "auto";  ///< auto|manual
  bool adsReady = true;           ///< --ads ready|none
  std::string firstScene = "health";
  std::optional<long> frames;
  std::string screenshot;
  std::string record;           ///< file the session's input is written to as a script; "" for none
  std::optional<int> autoplay;  ///< levels the autoplay bot plays; none: no bot
  std::string autoplaySkill = "best";  ///< best|careless
  bool help = false;
  bool version = false;
};

/// One option of the command line. The table of them drives the parser, the usage text and the
/// replay line of a recording's header.
struct OptionRow {
  std::string_view name;   ///< "--seed"
  std::string_view value;  ///< what it takes ("N", "on|off"); "" for a flag
  /// What it does, as the usage text says; each '\n' starts a new line of the text.
  std::string_view help;
  /// What the run does without it ("" when the usage text names no default); the default's own
  /// line ends `help` when it ends with '\n'.
  std::string_view byDefault;
  /// The default found at run time instead of `byDefault` (the folder of the assets the program
  /// finds, `assetsDefault` of printUsage, or the default preference file); null for none.
  std::string (*defaultNow)(const std::string& assetsDefault);
  /// Written in a recording's replay line when its value differs from the default: the run
  /// depends on it.
  bool replayed;
  /// Reads `value` into `options` (flags get ""); false for a bad value.
  bool (*read)(Options& options, const std::string& value);
  /// The option's value in `options` as the command line takes it back; set for the replayed
  /// options (null for the others).
  std::string (*written)(const Options& options);
};

/// Every option, in the order the usage text lists them.
std::span<const OptionRow> optionTable();

/// Parses arguments (without the program name). On a bad option or value returns nothing and
/// sets `error` to a one-line message naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
/// The usage text with every default, generated from the option table (`assetsDefault`: the folder
/// used without --assets).
void printUsage(std::ostream& out, const std::string& assetsDefault);
/// The default preference file: $XDG_DATA_HOME/fridgefill/prefs.db or
/// ~/.local/share/fridgefill/prefs.db.
std::string defaultPrefsPath();

}  // namespace app
