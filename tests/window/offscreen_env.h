// SDL's offscreen driver, its software renderer and no sound device for a test that runs the
// window in-process, as a run without a display picks them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "tests/support/run_script.h"

namespace testing_support {

/// Sets the variables while the test lives and puts them back as they were afterwards; `dir` is
/// a fresh folder for the test's files.
class OffscreenEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, value] :
         std::map<std::string, std::string>{{"SDL_VIDEODRIVER", "offscreen"},
                                            {"SDL_AUDIODRIVER", "dummy"},
                                            {"ALSOFT_DRIVERS", "null"},
                                            {"SDL_RENDER_DRIVER", "software"},
                                            {"SDL_FRAMEBUFFER_ACCELERATION", "0"}}) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

  TempDir dir;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace testing_support
