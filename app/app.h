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
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err);

}  // namespace app
