// The fridgefill command line.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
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
  std::string host = "none";       ///< none|sim
  std::string channel = "xiaomi";  ///< what the simulated host answers to getChannel
  int age = 8;
  bool reward = true;
  bool order = false;
  std::string simVideo = "auto";  ///< auto|manual
  bool adsReady = true;           ///< --ads ready|none
  std::string firstScene = "health";
  std::optional<long> frames;
  std::string screenshot;
  std::string record;  ///< file the session's input is written to as a script; "" for none
  bool help = false;
  bool version = false;
};

/// Parses arguments (without the program name). On a bad option or value returns nothing and
/// sets `error` to a one-line message naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
/// The usage text with every default (`assetsDefault`: the folder used without --assets).
void printUsage(std::ostream& out, const std::string& assetsDefault);
/// The default preference file: $XDG_DATA_HOME/fridgefill/prefs.db or
/// ~/.local/share/fridgefill/prefs.db.
std::string defaultPrefsPath();

}  // namespace app
