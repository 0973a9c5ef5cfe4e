// The backend registry: backends by name, and the build's own entries.
#include "app/backend_registry.h"

#include <gtest/gtest.h>

namespace {

// Checks that the registry returns the very function stored under a name, and that the program's
// shared registry offers a usable headless backend. The two makers behave alike and serve as
// distinct addresses to compare, so a mixed-up lookup shows.
app::ChosenBackend makeNothing(engine::Engine&, const app::BackendSettings&) {
  return {};
}
app::ChosenBackend makeNothingElse(engine::Engine&, const app::BackendSettings&) {
  return {};
}

TEST(BackendRegistry, FindsWhatWasAddedByNameAndNothingElse) {
  app::BackendRegistry registry;
  EXPECT_EQ(registry.find("headless"), nullptr);
  registry.add("one", &makeNothing);
  registry.add("two", &makeNothingElse);
  EXPECT_EQ(registry.find("one"), &makeNothing);
  EXPECT_EQ(registry.find("two"), &makeNothingElse);
  EXPECT_EQ(registry.find("three"), nullptr);
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"one", "two"}));
}

TEST(BackendRegistry, AddingANameAgainReplacesItsMakerInPlace) {
  app::BackendRegistry registry;
  registry.add("one", &makeNothing);
  registry.add("two", &makeNothing);
  registry.add("one", &makeNothingElse);
  EXPECT_EQ(registry.find("one"), &makeNothingElse);
  // A duplicate entry would show here as a third name, a moved one as a changed order.
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"one", "two"}));
}

TEST(BackendRegistry, EveryBuildHasTheHeadlessBackend) {
  const app::BackendRegistry& registry = app::backendRegistry();
  // Stops the test on a null maker, which is called two lines below.
  ASSERT_NE(registry.find(app::kHeadlessBackend), nullptr);
  engine::Engine engine;
  app::ChosenBackend chosen = registry.find(app::kHeadlessBackend)(engine, {});
  ASSERT_NE(chosen.backend, nullptr);
  EXPECT_EQ(chosen.display, nullptr);
  EXPECT_EQ(chosen.hostScreens, nullptr);
  EXPECT_FALSE(chosen.offscreen);
}

}  // namespace
