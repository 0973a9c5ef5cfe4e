// The fridgefill program: options, engine set-up, backend choice and the run loop.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace app {

/// Runs the program with `args` (without the program name). Game output goes through the log
/// sink (stdout by default); help and version go to `out`, usage errors to `err`. `in` is the
/// script for `--script -`. Returns the exit status.
///
/// The ads service reports each interstitial it shows to the backend's `adsOverlay()`: the
/// program hands it over with `AdsService::setOverlay` once the boot is done, and takes it back
/// (null) before the backend goes, so the service never points at a window that is gone.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace app
