// The browser's preference store on a storage area in memory: entries of any bytes come back in
// a new store, damaged items are moved aside and never lost, and a storage that turns writes
// down keeps the game running on what it has in memory.
#include "ports/prefs_localstorage/local_storage_pref_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/line_log.h"
#include "tests/support/pref_entries.h"

namespace {

using engine::KeyValueArea;
using engine::LocalStoragePrefStore;
using testing_support::CapturedLog;

using Items = std::map<std::string, std::string>;

// A page's storage: the items, shared by every area made on it (a reload, another store), and
// switches that make it turn calls down the way a browser does.
struct Page {
  // Keyed by the full item name, prefix included. Tests seed and inspect this map directly, which
  // bypasses the switches below, so contents can be checked while the storage is turning calls
  // down.
  Items items;
  bool unreachable = false;  // Private mode without storage: every call fails.
  bool full = false;         // Quota exceeded: writes fail, reads work.
  // Refuses removals only. Writes and reads still work, so an item can be copied while its
  // original cannot be taken away.
  bool removesFail = false;
  std::set<std::string> unreadable;  // Items whose text cannot be handed over (a lone surrogate).
};

// Holds no items of its own, only a reference to the page and the text of the last failure. Two
// areas on one page therefore see the same items, which is what lets a second store stand for a
// reload.
class MemoryArea final : public KeyValueArea {
 public:
  explicit MemoryArea(Page& page) : page_(page) {}

  // An unreachable storage gives nullopt, while a reachable one without items gives an empty list.
  // Unreadable items are listed too, so their trouble shows only once get() is called on them.
  std::optional<std::vector<std::string>> names() override {
    if (!reached()) return std::nullopt;
    std::vector<std::string> result;
    for (const auto& item : page_.items) result.push_back(item.first);
    return result;
  }
  // Nullopt stands for both an absent item and a failed read. Only problem() tells them apart: it
  // is empty after an absent item and holds a text after a failure.
  std::optional<std::string> get(const std::string& name) override {
    if (!reached()) return std::nullopt;
    const auto it = page_.items.find(name);
    if (it == page_.items.end()) return std::nullopt;
    // Checked after the lookup, so a name marked unreadable that has no item counts as absent and
    // not as a failure.
    if (page_.unreadable.count(name) != 0) {
      fail("the value is not well-formed text");
      return std::nullopt;
    }
    return it->second;
  }
  bool set(const std::string& name, const std::string& value) override {
    if (!reached()) return false;
    // Refuses overwriting an existing item as well as adding one, whatever the sizes, and leaves
    // the old value untouched.
    if (page_.full) return fail("QuotaExceededError: the quota has been exceeded");
    page_.items[name] = value;
    return true;
  }
  bool remove(const std::string& name) override {
    if (!reached()) return false;
    if (page_.removesFail) return fail("SecurityError: removal refused");
    // Erasing a name that has no item still counts as success.
    page_.items.erase(name);
    return true;
  }
  std::string problem() const override { return problem_; }

 private:
  bool reached() {
    // Cleared at the start of each storage call, so problem() speaks of the latest call only. It
    // has to be read before the next call on the same area.
    problem_.clear();
    // The right side runs only when the page is unreachable. There fail() records the text, and
    // its false becomes the result.
    return !page_.unreachable || fail("SecurityError: the operation is insecure");
  }
  bool fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }

  // Not owned: the page must outlive the area, so the tests declare it before the stores built on
  // it.
  Page& page_;
  std::string problem_;
};

// Each call builds a fresh area over the same page. A second store can learn what the first one
// wrote only through the page's items.
LocalStoragePrefStore storeOn(Page& page) {
  return LocalStoragePrefStore(std::make_unique<MemoryArea>(page));
}

std::vector<std::string> warnings(const CapturedLog& log) {
  return log.linesWith("[warning]");
}

using Entry = testing_support::PrefEntry;
using testing_support::expectEntry;
using testing_support::writeEntry;

// ---------------------------------------------------------------------------------------------
// Entries round-trip

TEST(LocalStoragePrefStore, EveryKindOfKeyAndValueComesBackInANewStore) {
  // The entries with a nul byte pass an explicit length (10 and 7), because building a string from
  // a plain literal would stop at the nul and drop the bytes after it.
  const std::vector<Entry> entries = {
      {"Coins", 250},
      {"coins", -7},  // Keys are case-sensitive.
      {"lowest", INT_MIN},
      {"highest", INT_MAX},
      {"", 11},
      {"blank value", std::string()},
      {"level/3/best", std::string("a/b/c")},
      {"100% sure", std::string("%41 is not A, %%")},
      {"  spaced  ", std::string(" i:1 s:x ")},
      {"level 3 \xF0\x9F\xA7\x8A", std::string("fridge \xE2\x9D\x84 \xE5\xB7\xB2")},
      {std::string("\xff\xfe\xc0\x80 latin1 \xe9"), std::string("\x80\x81\xfe\xff")},
      {std::string("nul\0inside", 10), std::string("\0\x01\x1f\x7f\n\r\t", 7)},
      {std::string(5000, 'k'), std::string(5000, 'v')},
  };
  Page page;
  CapturedLog log;
  {
    // The scope ends this store before the next one is made, so the later checks cover what
    // reached the page, including anything done on destruction.
    LocalStoragePrefStore store = storeOn(page);
    EXPECT_TRUE(store.writable());
    EXPECT_EQ(store.path(), "localStorage:fridgefill/");
    for (const Entry& entry : entries) writeEntry(store, entry);
    // A separate loop after the last write, so an entry that overwrote another, such as "coins"
    // over "Coins", would be noticed.
    for (const Entry& entry : entries) expectEntry(store, entry);
    EXPECT_EQ(store.unsavedCount(), 0u);
  }
  // Everything the store writes is printable ASCII, whatever the bytes of the entry.
  ASSERT_EQ(page.items.size(), entries.size());
  for (const auto& [name, value] : page.items) {
    // The range test works for signed and unsigned char alike: byte 0xe9 is either negative and
    // below 0x20, or 233 and above 0x7e.
    for (const char c : name + value) {
      EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << engine::Log::escaped(name);
    }
  }
  EXPECT_EQ(page.items.at("fridgefill/Coins"), "i:250");
  EXPECT_EQ(page.items.at("fridgefill/level/3/best"), "s:a/b/c");
  // The percent sign is itself escaped, as %25. The text "%41" is thus stored as "%2541" and reads
  // back as "%41", not as "A". Spaces stay as they are.
  EXPECT_EQ(page.items.at("fridgefill/100%25 sure"), "s:%2541 is not A, %25%25");

  const LocalStoragePrefStore reloaded = storeOn(page);
  for (const Entry& entry : entries) expectEntry(reloaded, entry);
  EXPECT_FALSE(reloaded.hasKey("missing"));
  EXPECT_EQ(reloaded.getInt("missing", 3), 3);
  EXPECT_TRUE(log.lines.empty()) << log.joined();
}

TEST(LocalStoragePrefStore, AnEntryOfTheOtherTypeIsReplacedInItsOneItem) {
  Page page;
  {
    LocalStoragePrefStore store = storeOn(page);
    store.setInt("lang", 3);
    store.setString("lang", "en");
    EXPECT_EQ(store.getInt("lang", -1), -1);
    EXPECT_EQ(store.getString("lang"), "en");
    store.setString("Coins", "many");
    store.setInt("Coins", 40);
  }
  // Compares the whole map, so an item left over from the earlier type would fail the test. The
  // map is sorted by name, so the order of writes does not matter.
  EXPECT_EQ(page.items, (Items{{"fridgefill/Coins", "i:40"}, {"fridgefill/lang", "s:en"}}));
  const LocalStoragePrefStore reloaded = storeOn(page);
  EXPECT_EQ(reloaded.getString("lang"), "en");
  EXPECT_EQ(reloaded.getInt("Coins"), 40);
  EXPECT_EQ(reloaded.getString("Coins", "none"), "none");
}

// ---------------------------------------------------------------------------------------------
// Damaged items

TEST(LocalStoragePrefStore, EachDamagedItemIsMovedAsideWithOneWarningAndReadsAsAbsent) {
  struct Case {
    std::string name;  // after "fridgefill/"
    std::string value;
    std::string reason;
  };
  // An item counts as sound only in the exact spelling the store itself would write. "i:+5" and
  // "i:007" could be parsed, and "%41" could be decoded to "A", yet they are expected to be
  // damaged. The two range cases lie one step outside INT_MAX and INT_MIN.
  const std::vector<Case> cases = {
      {"tagless", "42", "no known type tag"},
      {"other tag", "f:1.5", "no known type tag"},
      {"empty", "", "no known type tag"},
      {"too big", "i:2147483648", "an integer out of range"},
      {"too small", "i:-2147483649", "an integer out of range"},
      {"junk after", "i:12abc", "not an integer"},
      {"no digits", "i:", "not an integer"},
      {"plus sign", "i:+5", "not an integer"},
      {"leading zero", "i:007", "not an integer"},
      {"spaced int", "i: 5", "not an integer"},
      {"cut escape", "s:50%2", "a bad escape in the text"},
      {"lower hex", "s:%c3%a9", "a bad escape in the text"},
      {"needless escape", "s:%41", "a bad escape in the text"},
      {"raw UTF-8", "s:caf\xC3\xA9", "a bad escape in the text"},
      {"raw newline", "s:two\nlines", "a bad escape in the text"},
      {"bad%ZZname", "i:1", "a bad escape in the name"},
      {"raw \xC3\xA9 name", "i:1", "a bad escape in the name"},
  };
  Page page;
  for (const Case& c : cases) page.items["fridgefill/" + c.name] = c.value;
  CapturedLog log;
  // Building the store is enough to move the items; the checks below make no call that changes it.
  const LocalStoragePrefStore store = storeOn(page);

  // The total together with the single match per case below rules out both a repeated warning and
  // an unexpected extra one.
  EXPECT_EQ(warnings(log).size(), cases.size()) << log.joined();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string original = "fridgefill/" + c.name;
    const std::string aside = "fridgefill.damaged/" + c.name;
    EXPECT_EQ(page.items.count(original), 0u);
    // An assertion that stops the test, because at() on the next line would throw if the copy were
    // absent.
    ASSERT_EQ(page.items.count(aside), 1u);
    EXPECT_EQ(page.items.at(aside), c.value);
    EXPECT_EQ(log.count("[warning] " +
                        engine::Log::escaped("prefs: localStorage item " + original +
                                             " is damaged (" + c.reason + "); moved it to " +
                                             aside + " and reading its entry as absent")),
              1);
    EXPECT_FALSE(store.hasKey(c.name));
  }
  // Damaged contents are no sign of a storage that refuses writes, so saving must stay possible.
  EXPECT_TRUE(store.writable());
}

TEST(LocalStoragePrefStore, ADamagedCopyNeverReplacesAnEarlierOne) {
  Page page;
  page.items["fridgefill/Coins"] = "i:lots";
  page.items["fridgefill.damaged/Coins"] = "kept from before";
  page.items["fridgefill.damaged/Coins~2"] = "and again";
  page.items["fridgefill.damaged/Coins~3"] = "unreadable";
  // This name is taken, but get() returns nullopt for it just as for a free one. A search for a
  // free name that ignored the difference would overwrite it; the right result is to go on to
  // "~4".
  page.unreadable.insert("fridgefill.damaged/Coins~3");
  CapturedLog log;
  LocalStoragePrefStore store = storeOn(page);
  EXPECT_EQ(page.items.at("fridgefill.damaged/Coins"), "kept from before");
  EXPECT_EQ(page.items.at("fridgefill.damaged/Coins~2"), "and again");
  EXPECT_EQ(page.items.at("fridgefill.damaged/Coins~3"), "unreadable");
  EXPECT_EQ(page.items.at("fridgefill.damaged/Coins~4"), "i:lots");
  EXPECT_EQ(page.items.count("fridgefill/Coins"), 0u);
  // Once the damaged value has moved, its old name is free again and a new value is saved there at
  // once, without a second warning.
  store.setInt("Coins", 5);
  EXPECT_EQ(page.items.at("fridgefill/Coins"), "i:5");
  EXPECT_EQ(warnings(log).size(), 1u) << log.joined();
}

TEST(LocalStoragePrefStore, AnItemThatCannotBeReadStaysWhereItIs) {
  Page page;
  page.items["fridgefill/lang"] = "s:en";
  page.items["fridgefill/Coins"] = "i:9";
  page.unreadable.insert("fridgefill/lang");
  CapturedLog log;
  const LocalStoragePrefStore store = storeOn(page);
  EXPECT_FALSE(store.hasKey("lang"));
  EXPECT_EQ(store.getInt("Coins"), 9);
  EXPECT_EQ(page.items.at("fridgefill/lang"), "s:en");
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "[warning] prefs: cannot read localStorage item fridgefill/lang (the "
                           "value is not well-formed text); left it in place and reading its "
                           "entry as absent"}));
}

TEST(LocalStoragePrefStore, ADamagedItemThatCannotBeMovedStaysUntilItCanBe) {
  Page page;
  page.items["fridgefill/Coins"] = "i:lots";
  // The copy can be written but the original cannot be removed.
  page.removesFail = true;
  CapturedLog log;
  LocalStoragePrefStore store = storeOn(page);
  EXPECT_FALSE(store.hasKey("Coins"));
  EXPECT_EQ(warnings(log).size(), 1u) << log.joined();

  // The game's own value must not write over the damaged one while it has no copy elsewhere.
  page.items.erase("fridgefill.damaged/Coins");
  // With writes refused as well, no new copy can be made, so "i:lots" under its own name is the
  // only one left.
  page.full = true;
  store.setInt("Coins", 5);
  EXPECT_EQ(page.items.at("fridgefill/Coins"), "i:lots");
  EXPECT_EQ(store.getInt("Coins"), 5);
  EXPECT_EQ(store.unsavedCount(), 1u);
  EXPECT_FALSE(store.writable());

  page.full = false;
  page.removesFail = false;
  // One retry has to do both jobs in order: first put the damaged value aside, then write the 5
  // kept in memory to the freed name.
  store.retryPending(100.0);
  EXPECT_EQ(store.unsavedCount(), 0u);
  EXPECT_EQ(page.items.at("fridgefill.damaged/Coins"), "i:lots");
  EXPECT_EQ(page.items.at("fridgefill/Coins"), "i:5");
}

TEST(LocalStoragePrefStore, ItemsOutsideThePrefixAreLeftAlone) {
  // Near misses of the prefix "fridgefill/": one letter short, no slash, a capital letter, another
  // game's name, the area for damaged items. Several values are malformed, so treating them as the
  // store's own would also show up as a warning.
  const Items others = {
      {"fridgefil", "i:1"},
      {"fridgefill", "i:1"},
      {"Fridgefill/Coins", "junk"},
      {"other-game/Coins", "i:999"},
      {"fridgefill.damaged/old", "whatever"},
      {"\xE5\xB7\xB2", "\xff"},
  };
  Page page;
  page.items = others;
  page.items["fridgefill/Coins"] = "i:3";
  CapturedLog log;
  {
    LocalStoragePrefStore store = storeOn(page);
    EXPECT_EQ(store.getInt("Coins"), 3);
    EXPECT_FALSE(store.hasKey("old"));
    store.setInt("Coins", 4);
  }
  Items expected = others;
  expected["fridgefill/Coins"] = "i:4";
  EXPECT_EQ(page.items, expected);
  EXPECT_TRUE(log.lines.empty()) << log.joined();
}

// ---------------------------------------------------------------------------------------------
// A storage that turns writes down

TEST(LocalStoragePrefStore, AFullStorageKeepsChangesInMemoryReportsOnceAndCatchesUp) {
  Page page;
  page.items["fridgefill/Coins"] = "i:10";
  CapturedLog log;
  LocalStoragePrefStore store = storeOn(page);
  // Switched on after the store has loaded, so it starts with Coins at 10 and only the later
  // writes fail.
  page.full = true;
  store.setInt("Coins", 20);
  store.setString("lang", "fr");
  store.setInt("UnlockLevel", 4);
  EXPECT_EQ(store.getInt("Coins"), 20);
  EXPECT_EQ(store.getString("lang"), "fr");
  EXPECT_EQ(store.getInt("UnlockLevel"), 4);
  EXPECT_EQ(store.unsavedCount(), 3u);
  EXPECT_FALSE(store.writable());
  // Time is passed in by the caller, so the test steps through the retry interval without
  // sleeping.
  store.retryPending(1.0);
  store.retryPending(1.2);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "[warning] prefs: cannot save to localStorage:fridgefill/ just now "
                           "(QuotaExceededError: the quota has been exceeded); keeping the "
                           "changes in memory and trying again"}));
  // The refused writes leave the last saved value in place; the 20 exists in memory only.
  EXPECT_EQ(page.items, (Items{{"fridgefill/Coins", "i:10"}}));

  page.full = false;
  store.retryPending(1.3);  // Within kRetrySeconds of the last try: nothing yet.
  EXPECT_EQ(store.unsavedCount(), 3u);
  store.retryPending(2.0);
  EXPECT_EQ(store.unsavedCount(), 0u);
  EXPECT_TRUE(store.writable());
  EXPECT_EQ(log.lines.back(),
            "[info] prefs: saving to localStorage:fridgefill/ again; wrote the 3 changes kept "
            "meanwhile");
  EXPECT_EQ(page.items, (Items{{"fridgefill/Coins", "i:20"},
                               {"fridgefill/UnlockLevel", "i:4"},
                               {"fridgefill/lang", "s:fr"}}));
  // One line for the trouble and one for the recovery, however many writes and retries came
  // between.
  EXPECT_EQ(log.lines.size(), 2u) << log.joined();
}

TEST(LocalStoragePrefStore, AStorageThatCannotBeReachedLeavesTheStoreInMemory) {
  Page page;
  page.items["fridgefill/Coins"] = "i:10";
  // Set before the store is built, so already the first listing of names fails, unlike a full
  // storage, which can still be read.
  page.unreachable = true;
  CapturedLog log;
  LocalStoragePrefStore store = storeOn(page);
  EXPECT_FALSE(store.hasKey("Coins"));
  EXPECT_FALSE(store.writable());
  store.setInt("Coins", 30);
  store.retryPending(5.0);
  EXPECT_EQ(store.getInt("Coins"), 30);
  // Zero although 30 was never stored: with no storage to catch up with, changes are not counted
  // as waiting, and the retry above adds no log line.
  EXPECT_EQ(store.unsavedCount(), 0u);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "[warning] prefs: cannot use localStorage:fridgefill/ (SecurityError: "
                           "the operation is insecure); preferences last only until the game "
                           "closes"}));
  EXPECT_EQ(page.items, (Items{{"fridgefill/Coins", "i:10"}}));
}

}  // namespace
