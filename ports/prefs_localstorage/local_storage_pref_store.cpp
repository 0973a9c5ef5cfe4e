// Keeps the player's preferences in memory and writes each change through to a storage area of
// text items (the page's localStorage in the browser).
#include "ports/prefs_localstorage/local_storage_pref_store.h"

#include <charconv>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr std::string_view kIntTag = "i:";
constexpr std::string_view kStringTag = "s:";

// Highest `~N` tried for a damaged copy; far more than a player will ever collect.
constexpr int kMaxAsideSuffix = 1000;

constexpr char kHex[] = "0123456789ABCDEF";

// Bytes written as they are: printable ASCII but the escape character.
bool keptAsIs(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x7e && byte != '%';
}

std::string encode(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsIs(byte)) {
      text += c;
    } else {
      text += '%';
      text += kHex[byte >> 4];
      text += kHex[byte & 0xf];
    }
  }
  return text;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // Lower case is never written, so it is not read either.
}

// The bytes `text` stands for, when it is exactly what encode() writes for them: every byte is
// one encode() keeps, or a `%XX` escape of a byte it escapes. So one key has one item name.
std::optional<std::string> decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '%') {
      if (!keptAsIs(static_cast<unsigned char>(c))) return std::nullopt;
      bytes += c;
      continue;
    }
    if (text.size() - i < 3) return std::nullopt;
    const int high = hexDigit(text[i + 1]);
    const int low = hexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    const auto byte = static_cast<unsigned char>(high * 16 + low);
    if (keptAsIs(byte)) return std::nullopt;
    bytes += static_cast<char>(byte);
    i += 2;
  }
  return bytes;
}

std::string encodeValue(const PrefEntries::mapped_type& value) {
  if (const int* number = std::get_if<int>(&value)) {
    return std::string(kIntTag) + std::to_string(*number);
  }
  return std::string(kStringTag) + encode(std::get<std::string>(value));
}

// The entry a stored value stands for, or nullopt with the reason when it is not one this store
// writes.
std::optional<PrefEntries::mapped_type> decodeValue(std::string_view text, std::string* problem) {
  if (text.starts_with(kIntTag)) {
    const std::string_view digits = text.substr(kIntTag.size());
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec == std::errc::result_out_of_range) {
      *problem = "an integer out of range";
      return std::nullopt;
    }
    // Only the plain decimal form: no sign but '-', no leading zeros, nothing after.
    if (ec != std::errc() || end != digits.data() + digits.size() ||
        std::to_string(number) != digits) {
      *problem = "not an integer";
      return std::nullopt;
    }
    // Built in place: g++ 12 wrongly warns that a moved temporary's string may be unset.
    return std::optional<PrefEntries::mapped_type>(std::in_place, std::in_place_type<int>, number);
  }
  if (text.starts_with(kStringTag)) {
    std::optional<std::string> bytes = decode(text.substr(kStringTag.size()));
    if (!bytes) {
      *problem = "a bad escape in the text";
      return std::nullopt;
    }
    return std::optional<PrefEntries::mapped_type>(std::in_place, std::in_place_type<std::string>,
                                                   std::move(*bytes));
  }
  *problem = "no known type tag";
  return std::nullopt;
}

std::string itemName(std::string_view key) {
  return std::string(LocalStoragePrefStore::kPrefix) + encode(key);
}

std::string changes(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " change" : " changes");
}

}  // namespace

LocalStoragePrefStore::LocalStoragePrefStore(std::unique_ptr<KeyValueArea> area)
    : area_(std::move(area)), path_("localStorage:" + std::string(kPrefix)) {
  loadAll();
}

LocalStoragePrefStore::~LocalStoragePrefStore() {
  if (!unsaved_.empty() && !flushUnsaved()) {
    Log::warning("prefs: " + changes(unsaved_.size()) + " could not be saved to " + path_ +
                 " before the game closed");
  }
}

int LocalStoragePrefStore::getInt(std::string_view key, int fallback) const {
  return readInt(entries_, key, fallback);
}

std::string LocalStoragePrefStore::getString(std::string_view key,
                                             std::string_view fallback) const {
  return readString(entries_, key, fallback);
}

bool LocalStoragePrefStore::hasKey(std::string_view key) const {
  return entries_.find(key) != entries_.end();
}

void LocalStoragePrefStore::setInt(std::string_view key, int value) {
  store(key, PrefEntries::mapped_type(value));
}

void LocalStoragePrefStore::setString(std::string_view key, std::string_view value) {
  store(key, PrefEntries::mapped_type(std::string(value)));
}

void LocalStoragePrefStore::loadAll() {
  std::optional<std::vector<std::string>> names = area_ ? area_->names() : std::nullopt;
  if (!names) {
    reachable_ = false;
    Log::warning("prefs: cannot use " + path_ + " (" +
                 (area_ ? area_->problem() : std::string("no storage")) +
                 "); preferences last only until the game closes");
    return;
  }
  for (const std::string& name : *names) {
    if (name.starts_with(kPrefix)) loadItem(name);
  }
}

void LocalStoragePrefStore::loadItem(const std::string& name) {
  const std::optional<std::string> value = area_->get(name);
  if (!value) {
    // Gone since the names were listed (another tab), or text the area cannot hand over as
    // UTF-8: left where it is either way.
    const std::string problem = area_->problem();
    if (!problem.empty()) {
      Log::warning("prefs: cannot read localStorage item " + name + " (" + problem +
                   "); left it in place and reading its entry as absent");
    }
    return;
  }
  std::string problem;
  const std::optional<std::string> key = decode(std::string_view(name).substr(kPrefix.size()));
  std::optional<PrefEntries::mapped_type> entry;
  if (!key) {
    problem = "a bad escape in the name";
  } else {
    entry = decodeValue(*value, &problem);
  }
  if (entry) {
    entries_.insert_or_assign(*key, std::move(*entry));
    return;
  }
  std::string aside;
  std::string moveProblem;
  if (moveAside(name, *value, &aside, &moveProblem)) {
    Log::warning("prefs: localStorage item " + name + " is damaged (" + problem +
                 "); moved it to " + aside + " and reading its entry as absent");
  } else {
    stuckDamaged_.insert(name);
    Log::warning("prefs: localStorage item " + name + " is damaged (" + problem +
                 ") and could not be moved aside (" + moveProblem +
                 "); left it in place and reading its entry as absent");
  }
}

bool LocalStoragePrefStore::moveAside(const std::string& name, const std::string& value,
                                      std::string* aside, std::string* problem) {
  const std::string base = std::string(kDamagedPrefix) + name.substr(kPrefix.size());
  for (int n = 1; n <= kMaxAsideSuffix; ++n) {
    const std::string candidate = n == 1 ? base : base + "~" + std::to_string(n);
    // A name whose value cannot be read is taken just the same.
    if (area_->get(candidate) || !area_->problem().empty()) continue;
    if (!area_->set(candidate, value)) {
      *problem = area_->problem();
      return false;
    }
    if (!area_->remove(name)) {
      // Two copies for now; the next load moves the original aside again.
      *problem = "copied it to " + candidate + " but could not remove it: " + area_->problem();
      return false;
    }
    *aside = candidate;
    return true;
  }
  *problem = "no free name for the damaged copy";
  return false;
}

void LocalStoragePrefStore::store(std::string_view key, PrefEntries::mapped_type value) {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second = std::move(value);
  } else {
    entries_.emplace(std::string(key), std::move(value));
  }
  if (!reachable_) return;
  unsaved_.emplace(key);
  flushUnsaved();
}

bool LocalStoragePrefStore::writeEntry(const std::string& key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return true;  // Never happens: unsaved keys stay in entries_.
  const std::string name = itemName(key);
  if (stuckDamaged_.count(name) != 0) {
    // A damaged item still sits under this name: it goes aside before anything replaces it.
    const std::optional<std::string> damaged = area_->get(name);
    std::string aside;
    std::string problem;
    if (damaged && !moveAside(name, *damaged, &aside, &problem)) return false;
    if (!damaged && !area_->problem().empty()) return false;
    stuckDamaged_.erase(name);
    if (damaged) Log::info("prefs: moved the damaged localStorage item " + name + " to " + aside);
  }
  return area_->set(name, encodeValue(it->second));
}

bool LocalStoragePrefStore::flushUnsaved() {
  const std::size_t waiting = unsaved_.size();
  for (auto key = unsaved_.begin(); key != unsaved_.end();) {
    if (!writeEntry(*key)) {
      if (!troubled_) {
        troubled_ = true;
        Log::warning("prefs: cannot save to " + path_ + " just now (" + area_->problem() +
                     "); keeping the changes in memory and trying again");
      }
      return false;
    }
    key = unsaved_.erase(key);
  }
  if (troubled_) {
    troubled_ = false;
    Log::info("prefs: saving to " + path_ + " again; wrote the " + changes(waiting) +
              " kept meanwhile");
  }
  return true;
}

void LocalStoragePrefStore::retryNow(double now) {
  nextRetry_ = now + kRetrySeconds;
  flushUnsaved();
}

}  // namespace engine
