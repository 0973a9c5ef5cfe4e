// The layout reader: slots and racks read as written, every faulty slot, rack or file reported
// once with the file and the place while the good ones stay, the [error] lines of a load, and
// the three packaged layouts, whose slots all stand on a floor or a rack.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "game/play/level_data.h"
#include "tests/support/line_log.h"
#include "tests/support/run_script.h"

namespace {
using game::CompartmentId;
using game::ItemKind;

// Just a label for the parser: the text is passed in beside it and no file of this name is opened.
// The faults must begin with it.
const char* kFile = "levels/test.json";

// Two slots that read well, around the one a case puts between them.
const std::string kCoke =
    R"({"kind": "coke", "compartment": "midbox2", "position": [-0.6, 0.5], "size": [0.45, 0.7]})";
// The line break inside this raw string is part of the text, so the slot takes up two lines, which
// matters to the line numbers expected below.
const std::string kBerry =
    R"({"kind": "strawbery", "compartment": "topbox", "position": [1.2, -0.9], "size": [0.55, 0.45],
        "note": "members the reader does not know are ignored"})";

std::string around(const std::string& slot) {
  return R"({"name": "test", "slots": [)" + kCoke + ",\n" + slot + ",\n" + kBerry + "]}";
}

// Slot 2 of around(...) with `members` as its members.
std::string second(const std::string& members) {
  // Adds the braces, so a case can leave out or spoil a single member.
  return around("{" + members + "}");
}

// Good values for the members a case is not about, so that the fault reported can come only from
// the member it spoils.
const std::string kCompartment = R"("compartment": "midbox1")";
const std::string kPosition = R"("position": [0.1, -0.2])";
const std::string kSize = R"("size": [0.5, 0.6])";

// Slots are counted from 1 in messages, and around(...) places the tested one second. A slot fault
// costs that slot alone.
std::string slotFault(const std::string& what) {
  return std::string(kFile) + ": slot 2: " + what + " (left out)";
}
// A file fault costs the whole layout: the cases using it expect no slots at all, even where kCoke
// itself is well formed.
std::string fileFault(const std::string& what) {
  return std::string(kFile) + ": " + what + " (nothing read)";
}

struct FaultCase {
  const char* name;
  std::string text;
  // At most one message per slot, for the first thing found wrong. In EveryFaultyOneOnce, slot 3
  // lacks both position and size and only the position is named.
  std::vector<std::string> faults;
  std::vector<ItemKind> kept;  ///< the kinds of the slots read, in order
};

// GoogleTest finds this overload through the parameter's namespace and prints the name; without it
// a failure would show the struct's raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

// In the order they stand in the text, since the kinds are compared as a sequence.
const std::vector<ItemKind> kBoth{ItemKind::Coke, ItemKind::Strawbery};

class LevelFaults : public ::testing::TestWithParam<FaultCase> {};

// The file name must be set even when nothing could be read, and the faults must match exactly, so
// an extra message fails as surely as a missing one.
TEST_P(LevelFaults, NameTheFileAndThePlaceAndKeepTheGoodSlots) {
  const FaultCase& c = GetParam();
  game::LevelData level = game::parseLevel(c.text, kFile);
  EXPECT_EQ(level.file, kFile);
  EXPECT_EQ(level.faults, c.faults);
  std::vector<ItemKind> kinds;
  for (const game::SlotSpec& s : level.slots) kinds.push_back(s.kind);
  EXPECT_EQ(kinds, c.kept);
}

// The two large numbers fail at different stages. 1e999 is beyond a double, so the text cannot be
// read and the file is refused; 1e39 fits a double but not a float, so only its slot is left out
// as not finite. Columns count from 1: in NotJson the stray brace follows two spaces, an opening
// brace, the quoted kind, a colon and a space, which makes it column 12. In OutsideItsShelfBelow
// the slot reaches down to -1.2 - 0.25 = -1.45.
INSTANTIATE_TEST_SUITE_P(
    Texts, LevelFaults,
    ::testing::Values(
        FaultCase{"NotJson",
                  "{\"slots\": [\n  {\"kind\": }\n]}",
                  {fileFault("not JSON at line 2, column 12")},
                  {}},
        FaultCase{"NoTextAtAll", "", {fileFault("not JSON at line 1, column 1")}, {}},
        FaultCase{"TextAfterTheObject",
                  around(kCoke) + "\nx",
                  {fileFault("not JSON at line 5, column 1")},
                  {}},
        // The JSON reader takes a NUL for the end of the text: what follows it was never read.
        FaultCase{"ANulByteAfterTheObject",
                  around(kCoke) + "\n" + std::string(1, '\0') + R"({"slots": []})",
                  {fileFault("a NUL byte at line 5, column 1")},
                  {}},
        FaultCase{"ANulByteInAText",
                  second(R"("kind": "co)" + std::string(1, '\0') + R"(ke", )" + kCompartment +
                         ", " + kPosition + ", " + kSize),
                  {fileFault("a NUL byte at line 2, column 13")},
                  {}},
        // What editors write at the start and the ends of lines reads as plain JSON.
        FaultCase{"AByteOrderMarkAndCrLf",
                  "\xEF\xBB\xBF{\"slots\": [\r\n" + kCoke + ",\r\n" + kBerry + "]}\r\n",
                  {},
                  kBoth},
        FaultCase{"ANumberTooLarge",
                  around(R"({"kind": "coke", "compartment": "midbox1", "position": [1e999, 0],
                          "size": [0.5, 0.5]})"),
                  {fileFault("a number too large to read")},
                  {}},
        FaultCase{
            "NotAnObject", "[" + kCoke + "]", {fileFault("the top level is not an object")}, {}},
        FaultCase{"NoSlots", R"({"name": "test"})", {fileFault("no \"slots\"")}, {}},
        FaultCase{"SlotsNotAList",
                  R"({"slots": )" + kCoke + "}",
                  {fileFault("\"slots\" is not a list")},
                  {}},
        FaultCase{"NoSlotsInTheList", R"({"slots": []})", {}, {}},
        FaultCase{"ASlotNotAnObject", around("5"), {slotFault("not an object")}, kBoth},
        FaultCase{"NoKind",
                  second(kCompartment + ", " + kPosition + ", " + kSize),
                  {slotFault("no \"kind\"")},
                  kBoth},
        FaultCase{"KindNotAText",
                  second(R"("kind": 3, )" + kCompartment + ", " + kPosition + ", " + kSize),
                  {slotFault("\"kind\" is not a text")},
                  kBoth},
        FaultCase{"UnknownKind",
                  second(R"("kind": "cola", )" + kCompartment + ", " + kPosition + ", " + kSize),
                  {slotFault("unknown kind \"cola\"")},
                  kBoth},
        FaultCase{"KindsCompareExactly",
                  second(R"("kind": "Coke", )" + kCompartment + ", " + kPosition + ", " + kSize),
                  {slotFault("unknown kind \"Coke\"")},
                  kBoth},
        FaultCase{"NoCompartment",
                  second(R"("kind": "icecream", )" + kPosition + ", " + kSize),
                  {slotFault("no \"compartment\"")},
                  kBoth},
        FaultCase{"CompartmentNotAText",
                  second(R"("kind": "icecream", "compartment": null, )" + kPosition + ", " + kSize),
                  {slotFault("\"compartment\" is not a text")},
                  kBoth},
        FaultCase{
            "UnknownCompartment",
            second(R"("kind": "icecream", "compartment": "midbox4", )" + kPosition + ", " + kSize),
            {slotFault("unknown compartment \"midbox4\"")},
            kBoth},
        FaultCase{"NoPosition",
                  second(R"("kind": "sandwich", )" + kCompartment + ", " + kSize),
                  {slotFault("no \"position\"")},
                  kBoth},
        FaultCase{
            "PositionOneNumber",
            second(R"("kind": "sandwich", "position": [0.5], )" + kCompartment + ", " + kSize),
            {slotFault("\"position\" is not two numbers")},
            kBoth},
        FaultCase{
            "PositionThreeNumbers",
            second(R"("kind": "sandwich", "position": [0, 0, 0], )" + kCompartment + ", " + kSize),
            {slotFault("\"position\" is not two numbers")},
            kBoth},
        FaultCase{
            "PositionAText",
            second(R"("kind": "sandwich", "position": "0, 0", )" + kCompartment + ", " + kSize),
            {slotFault("\"position\" is not two numbers")},
            kBoth},
        FaultCase{
            "PositionWithATruthValue",
            second(R"("kind": "sandwich", "position": [true, 0], )" + kCompartment + ", " + kSize),
            {slotFault("\"position\" is not two numbers")},
            kBoth},
        FaultCase{
            "PositionNotFinite",
            second(R"("kind": "sandwich", "position": [0, -1e39], )" + kCompartment + ", " + kSize),
            {slotFault("\"position\" is not finite")},
            kBoth},
        FaultCase{"NoSize",
                  second(R"("kind": "cococream", )" + kCompartment + ", " + kPosition),
                  {slotFault("no \"size\"")},
                  kBoth},
        FaultCase{"SizeNotAList",
                  second(R"("kind": "cococream", "size": {"w": 0.5, "h": 0.5}, )" + kCompartment +
                         ", " + kPosition),
                  {slotFault("\"size\" is not two numbers")},
                  kBoth},
        FaultCase{"SizeNotFinite",
                  second(R"("kind": "cococream", "size": [1e39, 0.5], )" + kCompartment + ", " +
                         kPosition),
                  {slotFault("\"size\" is not finite")},
                  kBoth},
        FaultCase{
            "SizeZero",
            second(R"("kind": "cococream", "size": [0, 0.5], )" + kCompartment + ", " + kPosition),
            {slotFault("\"size\" is not positive")},
            kBoth},
        FaultCase{"SizeNegative",
                  second(R"("kind": "cococream", "size": [0.5, -0.5], )" + kCompartment + ", " +
                         kPosition),
                  {slotFault("\"size\" is not positive")},
                  kBoth},
        // midbox2 is 2.4 wide: a slot 0.5 wide at 1.0 reaches 1.25 from its centre.
        FaultCase{"OutsideItsShelfSideways",
                  second(R"("kind": "energydrink", "compartment": "midbox2", "position": [1.0, 0],
                          "size": [0.5, 0.5])"),
                  {slotFault("outside its compartment midbox2")},
                  kBoth},
        FaultCase{"OutsideItsShelfBelow",
                  second(R"("kind": "energydrink", "compartment": "bottombox3",
                          "position": [0, -1.2], "size": [0.5, 0.5])"),
                  {slotFault("outside its compartment bottombox3")},
                  kBoth},
        // Slots 1 and 3 are both wrong; slot 2 is good.
        FaultCase{"EveryFaultyOneOnce",
                  R"({"slots": [{"kind": "cola"}, )" + kCoke +
                      R"(, {"kind": "coke", "compartment": "topbox"}]})",
                  {std::string(kFile) + ": slot 1: unknown kind \"cola\" (left out)",
                   std::string(kFile) + ": slot 3: no \"position\" (left out)"},
                  {ItemKind::Coke}}),
    [](const auto& info) { return std::string(info.param.name); });

// Racks: each element of "racks" read or left out on its own, beside the slots of around(...).
TEST(LevelData, ReadsEveryGoodRackAndNamesEachFaultyOne) {
  // One value for "racks", with the faults and the heights it should yield. The cases run in a
  // loop, so the name is printed with each failed expectation.
  struct RackCase {
    const char* name;
    std::string racks;  ///< the "racks" member's value
    std::vector<std::string> faults;
    std::vector<float> kept;  ///< the heights of the racks read, in order
  };
  // Racks are counted from 1 on their own, apart from the slots.
  auto rackFault = [](int n, const std::string& what) {
    return std::string(kFile) + ": rack " + std::to_string(n) + ": " + what + " (left out)";
  };
  // EachFaultOnce lists seven bad racks and then a good one, which must still be read. A "racks"
  // value that is not a list gives one fault without a rack number and costs no slots. The bounds
  // are strict, unlike a slot's: in midbox2 a rack at -1.35 lies on the floor and is refused,
  // while one at -1.3 is kept.
  const RackCase cases[] = {
      {"None", "[]", {}, {}},
      {"Two",
       R"([{"compartment": "topbox", "height": 0.45}, {"compartment": "bottombox3", "height": -0.45,
           "note": "ignored"}])",
       {},
       {0.45f, -0.45f}},
      {"NotAList",
       R"({"compartment": "topbox", "height": 0})",
       {std::string(kFile) + ": \"racks\" is not a list (no racks read)"},
       {}},
      {"EachFaultOnce",
       R"([5, {"height": 0}, {"compartment": 1, "height": 0}, {"compartment": "midbox4", "height": 0},
           {"compartment": "midbox1"}, {"compartment": "midbox1", "height": "0"},
           {"compartment": "midbox1", "height": 1e39}, {"compartment": "midbox1", "height": 0.2}])",
       {rackFault(1, "not an object"), rackFault(2, "no \"compartment\""),
        rackFault(3, "\"compartment\" is not a text"),
        rackFault(4, "unknown compartment \"midbox4\""), rackFault(5, "no \"height\""),
        rackFault(6, "\"height\" is not a number"), rackFault(7, "\"height\" is not finite")},
       {0.2f}},
      // midbox2 is 2.7 tall: its floor is 1.35 below its centre, its top as far above.
      {"OnTheFloorOrTheTop",
       R"([{"compartment": "midbox2", "height": -1.35}, {"compartment": "midbox2", "height": 1.35},
           {"compartment": "midbox2", "height": -1.3}])",
       {rackFault(1, "outside its compartment midbox2"),
        rackFault(2, "outside its compartment midbox2")},
       {-1.3f}},
  };
  for (const RackCase& c : cases) {
    // The same two good slots go with every value of "racks", so the count of 2 below shows that a
    // rack fault never removes a slot.
    const std::string text =
        R"({"slots": [)" + kCoke + ", " + kBerry + R"(], "racks": )" + c.racks + "}";
    game::LevelData level = game::parseLevel(text, kFile);
    EXPECT_EQ(level.faults, c.faults) << c.name;
    EXPECT_EQ(level.slots.size(), 2u) << c.name;
    // Compared without a tolerance: a height such as 0.45 must come out as the very float that the
    // literal 0.45f gives.
    std::vector<float> heights;
    for (const game::RackSpec& r : level.racks) heights.push_back(r.height);
    EXPECT_EQ(heights, c.kept) << c.name;
  }
  // The cases above compare heights only, so the compartment is checked here, on a layout whose
  // list of slots is empty.
  game::LevelData one = game::parseLevel(
      R"({"slots": [], "racks": [{"compartment": "bottombox3", "height": -0.45}]})", kFile);
  // Stops the test before the index below could reach into an empty list.
  ASSERT_EQ(one.racks.size(), 1u);
  EXPECT_EQ(one.racks[0].compartment, CompartmentId::bottombox3);
}

TEST(LevelData, ReadsEverySlotAsWrittenWithItsWorldBox) {
  // The sandwich meets bottombox1's right edge exactly, which still counts as inside.
  const std::string text =
      R"({"slots": [)" + kCoke + ", " + kBerry +
      R"(, {"kind": "sandwich", "compartment": "bottombox1", "position": [0.825, -1],
            "size": [0.75, 0.45]}]})";
  // The sandwich's right side is at 0.825 + 0.75 / 2 = 1.2 from its compartment's centre, so the
  // bounds check has to accept equality, with whatever rounding the floats bring.
  game::LevelData level = game::parseLevel(text, kFile);
  EXPECT_TRUE(level.faults.empty());
  // Fatal on purpose: the loop and the box checks index the slots directly.
  ASSERT_EQ(level.slots.size(), 3u);

  // Positions here are as written in the file, measured from the compartment's centre and not from
  // the world's origin.
  struct Expected {
    ItemKind kind;
    CompartmentId compartment;
    float x, y, w, h;
  };
  const Expected expected[] = {
      {ItemKind::Coke, CompartmentId::midbox2, -0.6f, 0.5f, 0.45f, 0.7f},
      {ItemKind::Strawbery, CompartmentId::topbox, 1.2f, -0.9f, 0.55f, 0.45f},
      {ItemKind::Sandwich, CompartmentId::bottombox1, 0.825f, -1.0f, 0.75f, 0.45f},
  };
  for (size_t i = 0; i < 3; ++i) {
    const game::SlotSpec& s = level.slots[i];
    EXPECT_EQ(s.kind, expected[i].kind) << i;
    EXPECT_EQ(s.compartment, expected[i].compartment) << i;
    EXPECT_FLOAT_EQ(s.x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(s.y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(s.w, expected[i].w) << i;
    EXPECT_FLOAT_EQ(s.h, expected[i].h) << i;
  }

  // The coke: midbox2's shelf is centred at (0, 1.6).
  const engine::Aabb box = game::worldBox(level.slots[0]);
  // Centre plus or minus half the size, after adding the shelf's centre. Across: 0 - 0.6 = -0.6,
  // and half of 0.45 is 0.225, giving -0.825 to -0.375. Up: 1.6 + 0.5 = 2.1, and half of 0.7 is
  // 0.35, giving 1.75 to 2.45.
  EXPECT_FLOAT_EQ(box.min.x, -0.825f);
  EXPECT_FLOAT_EQ(box.max.x, -0.375f);
  EXPECT_FLOAT_EQ(box.min.y, 1.75f);
  EXPECT_FLOAT_EQ(box.max.y, 2.45f);
  // The layout gives no depth; the box takes a fixed one, centred on z = 0.
  EXPECT_FLOAT_EQ(box.min.z, -game::kSlotBoxDepth / 2);
  EXPECT_FLOAT_EQ(box.max.z, game::kSlotBoxDepth / 2);
  const engine::Vector3 centre = game::worldCenter(level.slots[0]);
  EXPECT_FLOAT_EQ(centre.x, -0.6f);
  EXPECT_FLOAT_EQ(centre.y, 2.1f);
  EXPECT_EQ(centre.z, 0.0f);
}

// Points the resource root at a folder for a test's lifetime.
class ScopedRoot {
 public:
  // The old root is saved in the initialiser, before the body replaces it.
  explicit ScopedRoot(std::string folder) : previous_(engine::Resources::root()) {
    engine::Resources::setRoot(std::move(folder));
  }
  // Runs also when a fatal assertion returns early, so a later test does not inherit the folder.
  ~ScopedRoot() { engine::Resources::setRoot(previous_); }
  // Not copyable, since a copy would set the root back a second time, possibly while another scope
  // has its own in place.
  ScopedRoot(const ScopedRoot&) = delete;
  ScopedRoot& operator=(const ScopedRoot&) = delete;

 private:
  // A string of its own, so the old path outlasts the change of root.
  std::string previous_;
};

TEST(LevelData, ALoadLogsEachFaultAsOneErrorLine) {
  testing_support::TempDir dir;
  // The stream below does not create folders, so this one must exist first.
  std::filesystem::create_directories(dir.file("levels"));
  // Only the second layout is written: a bad slot, a good one and a bare number. Index 1 therefore
  // finds a file and index 0 does not.
  std::ofstream(dir.file("levels/level2.json"), std::ios::binary)
      << R"({"slots": [{"kind": "cola"}, )" + kCoke + R"(, 7]})";
  // Declared after the folder, so it is destroyed first and the root no longer points there when
  // the folder object goes.
  ScopedRoot root(dir.path());

  struct LoadCase {
    const char* what;
    // A plain function pointer; the lambdas below convert to it because they capture nothing.
    game::LevelData (*load)();
    std::vector<std::string> errors;
    size_t slots;
  };
  // Layout indices start at 0 while file names start at 1, so index 1 reads level2.json.
  // kLayoutCount is the first index out of range; its message names the layout, not a file. A load
  // that fails still returns a level, with no slots.
  const LoadCase cases[] = {
      {"faulty slots",
       [] { return game::loadLevel(1); },
       {"[error] levels/level2.json: slot 1: unknown kind \"cola\" (left out)",
        "[error] levels/level2.json: slot 3: not an object (left out)"},
       1},
      {"a missing resource",
       [] { return game::loadLevel(0); },
       {"[error] levels/level1.json: no such resource (nothing read)"},
       0},
      {"a resource path",
       [] { return game::loadLevelResource("levels/other.json"); },
       {"[error] levels/other.json: no such resource (nothing read)"},
       0},
      {"a layout that does not exist",
       [] { return game::loadLevel(game::kLayoutCount); },
       {"[error] layout 3: no such layout (nothing read)"},
       0},
  };
  for (const LoadCase& c : cases) {
    // A new capture for each case, so the lines compared belong to that load alone.
    testing_support::CapturedLog log;
    game::LevelData level = c.load();
    EXPECT_EQ(log.lines, c.errors) << c.what;
    EXPECT_EQ(level.slots.size(), c.slots) << c.what;
  }
}

// --- the packaged layouts ----------------------------------------------------------------------

class PackagedLayout : public ::testing::TestWithParam<int> {};

TEST_P(PackagedLayout, LoadsCleanWithEveryKindInSeveralCompartmentsAndEveryCompartmentUsed) {
  ScopedRoot root(FF_DEFAULT_ASSETS);
  // In place before the load, because the check is that loading prints nothing.
  testing_support::CapturedLog log;
  game::LevelData level = game::loadLevel(GetParam());
  EXPECT_TRUE(log.lines.empty()) << log.joined();
  EXPECT_EQ(level.file, "levels/level" + std::to_string(GetParam() + 1) + ".json");
  EXPECT_TRUE(level.faults.empty());
  EXPECT_GE(level.slots.size(), 60u);
  EXPECT_LE(level.slots.size(), 90u);

  int perKind[game::kItemKindCount] = {};
  // One set of bits per kind, a bit for each compartment it appears in. Three slots of a kind in
  // one compartment set the same bit once, so the bits count compartments and not slots.
  unsigned compartmentsOfKind[game::kItemKindCount] = {};
  unsigned compartments = 0;
  for (const game::SlotSpec& s : level.slots) {
    const auto k = static_cast<size_t>(s.kind);
    ++perKind[k];
    compartmentsOfKind[k] |= game::bit(s.compartment);
    compartments |= game::bit(s.compartment);
    // Visible and easy to tap.
    EXPECT_GE(s.w, 0.4f);
    EXPECT_LE(s.w, 0.9f);
    EXPECT_GE(s.h, 0.4f);
    EXPECT_LE(s.h, 0.9f);
  }
  // 0xFF is eight bits set, one for each compartment; a clear bit means an empty one.
  EXPECT_EQ(compartments, 0xFFu) << "every compartment holds slots";
  for (const game::ItemKindTraits& k : game::kItemKinds) {
    // Indexed by the kind's own value, as in the counting loop, so the order of the traits table
    // does not matter.
    const auto i = static_cast<size_t>(k.kind);
    EXPECT_GE(perKind[i], 10) << k.tag;
    EXPECT_LE(perKind[i], 16) << k.tag;
    EXPECT_GE(std::popcount(compartmentsOfKind[i]), 4) << k.tag;
  }
}

// Nothing hangs in the air: a slot's bottom is on its compartment's floor or on one of the racks
// the layout draws in it, and every rack holds something.
TEST_P(PackagedLayout, EverySlotStandsOnTheFloorOrARackAndEveryRackHoldsOne) {
  ScopedRoot root(FF_DEFAULT_ASSETS);
  const game::LevelData level = game::loadLevel(GetParam());
  // Faulty slots and racks are left out of the lists, so with any fault the numbers printed below
  // could differ from those in the file, and a slot could seem to hang because its rack was
  // dropped.
  ASSERT_TRUE(level.faults.empty());
  std::vector<int> held(level.racks.size(), 0);
  int onTheFloor = 0;
  for (size_t i = 0; i < level.slots.size(); ++i) {
    const game::SlotSpec& s = level.slots[i];
    // Everything here is measured from the compartment's centre, so racks and slots compare
    // without world positions. A slot at 0.5 that is 0.7 tall has its bottom at 0.15.
    const float bottom = s.y - s.h / 2;
    // The floor is half the height below the centre: in midbox2, 2.7 tall, it is at -1.35, and
    // adding 1.35 to the bottom gives the gap. The tolerance absorbs rounding in the decimals of
    // the file.
    bool rests = std::abs(bottom + game::traits(s.compartment).height / 2) <= game::kRestTolerance;
    // Counted before the racks are tried, while the flag still means the floor alone; true adds 1.
    onTheFloor += rests;
    for (size_t r = 0; r < level.racks.size(); ++r)
      if (level.racks[r].compartment == s.compartment &&
          std::abs(bottom - level.racks[r].height) <= game::kRestTolerance) {
        // The search goes on after a match, so racks closer together than the tolerance would each
        // count the slot.
        ++held[r];
        rests = true;
      }
    EXPECT_TRUE(rests) << "slot " << i + 1 << " (" << game::traits(s.kind).tag << " in "
                       << game::traits(s.compartment).className << ") stands on nothing";
  }
  EXPECT_GT(onTheFloor, 0);
  // A rack that holds nothing fails by its number, counted from 1 as in the reader's messages.
  for (size_t r = 0; r < held.size(); ++r) EXPECT_GT(held[r], 0) << "rack " << r + 1;
}

// The end of the range is excluded, so the indices run from 0 to kLayoutCount - 1. Test names
// carry the index: Layout0 checks level1.json.
INSTANTIATE_TEST_SUITE_P(Layouts, PackagedLayout, ::testing::Range(0, game::kLayoutCount),
                         [](const auto& info) { return "Layout" + std::to_string(info.param); });

}  // namespace
