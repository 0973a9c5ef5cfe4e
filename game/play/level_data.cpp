// The layout reader: JSON text to slots, every fault kept as one line naming the file and the
// place; pure apart from loadLevelResource and loadLevel, which read the resource and log.
#include "game/play/level_data.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/platform/resources.h"

namespace game {
namespace {

using nlohmann::json;

// Line and column (both from 1, columns in bytes) of the byte at `index` of `text`.
std::string placeOf(std::string_view text, size_t index) {
  index = std::min(index, text.size());
  std::string_view before = text.substr(0, index);
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t lastFeed = before.rfind('\n');
  const size_t column = lastFeed == std::string_view::npos ? index + 1 : index - lastFeed;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Two finite numbers as floats, or a reason why not.
struct Pair {
  float a = 0, b = 0;
  const char* wrong = nullptr;  ///< "is not two numbers", "is not finite", or null when read
};

Pair numberPair(const json& v) {
  Pair p;
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    p.wrong = "is not two numbers";
    return p;
  }
  p.a = static_cast<float>(v[0].get<double>());
  p.b = static_cast<float>(v[1].get<double>());
  if (!std::isfinite(p.a) || !std::isfinite(p.b)) p.wrong = "is not finite";
  return p;
}

// The compartment named by `v`'s member "compartment", or null with the reason in `wrong`.
const CompartmentTraits* readCompartment(const json& v, std::string& wrong) {
  auto it = v.find("compartment");
  if (it == v.end()) {
    wrong = "no \"compartment\"";
    return nullptr;
  }
  if (!it->is_string()) {
    wrong = "\"compartment\" is not a text";
    return nullptr;
  }
  const std::string& name = it->get_ref<const std::string&>();
  const CompartmentTraits* compartment = compartmentByName(name);
  if (!compartment) wrong = "unknown compartment \"" + name + "\"";
  return compartment;
}

// The rack read from one element of "racks", or the reason it is left out.
std::optional<RackSpec> readRack(const json& v, std::string& wrong) {
  if (!v.is_object()) {
    wrong = "not an object";
    return std::nullopt;
  }
  const CompartmentTraits* compartment = readCompartment(v, wrong);
  if (!compartment) return std::nullopt;
  auto it = v.find("height");
  if (it == v.end()) {
    wrong = "no \"height\"";
    return std::nullopt;
  }
  if (!it->is_number()) {
    wrong = "\"height\" is not a number";
    return std::nullopt;
  }
  const auto height = static_cast<float>(it->get<double>());
  if (!std::isfinite(height)) {
    wrong = "\"height\" is not finite";
    return std::nullopt;
  }
  // A rack on the floor or at the top would hold nothing the floor or nothing at all would not.
  if (std::abs(height) >= compartment->height / 2) {
    wrong = "outside its compartment " + std::string(compartment->className);
    return std::nullopt;
  }
  return RackSpec{compartment->id, height};
}

// The slot read from one element of "slots", or the reason it is left out.
std::optional<SlotSpec> readSlot(const json& v, std::string& wrong) {
  if (!v.is_object()) {
    wrong = "not an object";
    return std::nullopt;
  }
  auto text = [&](const char* key, const json*& out) {
    auto it = v.find(key);
    if (it == v.end()) {
      wrong = std::string("no \"") + key + "\"";
      return false;
    }
    if (!it->is_string()) {
      wrong = std::string("\"") + key + "\" is not a text";
      return false;
    }
    out = &*it;
    return true;
  };
  auto pair = [&](const char* key, Pair& out) {
    auto it = v.find(key);
    if (it == v.end()) {
      wrong = std::string("no \"") + key + "\"";
      return false;
    }
    out = numberPair(*it);
    if (out.wrong) wrong = std::string("\"") + key + "\" " + out.wrong;
    return out.wrong == nullptr;
  };

  const json* kindText = nullptr;
  if (!text("kind", kindText)) return std::nullopt;
  const ItemKindTraits* kind = kindByTag(kindText->get_ref<const std::string&>());
  if (!kind) {
    wrong = "unknown kind \"" + kindText->get_ref<const std::string&>() + "\"";
    return std::nullopt;
  }
  const CompartmentTraits* compartment = readCompartment(v, wrong);
  if (!compartment) return std::nullopt;
  Pair position, size;
  if (!pair("position", position) || !pair("size", size)) return std::nullopt;
  if (size.a <= 0 || size.b <= 0) {
    wrong = "\"size\" is not positive";
    return std::nullopt;
  }
  // Inside the shelf: compared around the shelf's centre, so the shelf's place adds no rounding.
  const bool inside =
      std::abs(position.a) + size.a / 2 <= compartment->width / 2 + kShelfTolerance &&
      std::abs(position.b) + size.b / 2 <= compartment->height / 2 + kShelfTolerance;
  if (!inside) {
    wrong = "outside its compartment " + std::string(compartment->className);
    return std::nullopt;
  }
  return SlotSpec{kind->kind, compartment->id, position.a, position.b, size.a, size.b};
}

}  // namespace

std::vector<std::string> slotNames(const LevelData& level) {
  std::vector<std::string> names;
  int seen[kItemKindCount] = {};
  for (const SlotSpec& s : level.slots)
    names.push_back(std::string(traits(s.kind).tag) +
                    std::to_string(++seen[static_cast<size_t>(s.kind)]));
  return names;
}

engine::Vector3 worldCenter(const SlotSpec& slot) {
  const CompartmentTraits& shelf = traits(slot.compartment);
  return {shelf.x + slot.x, shelf.y + slot.y, 0};
}

engine::Aabb worldBox(const SlotSpec& slot) {
  const engine::Vector3 c = worldCenter(slot);
  const engine::Vector3 half{slot.w / 2, slot.h / 2, kSlotBoxDepth / 2};
  return {c - half, c + half};
}

LevelData parseLevel(std::string_view text, std::string_view fileName) {
  LevelData level;
  level.file = std::string(fileName);
  auto fileFault = [&](const std::string& what) {
    level.faults.push_back(level.file + ": " + what + " (nothing read)");
  };

  // The JSON reader stops at a NUL as at the end of the text, which would drop what follows
  // without a word; no layout holds one, so it is a fault wherever it stands.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    fileFault("a NUL byte at " + placeOf(text, nul));
    return level;
  }

  json doc;
  try {
    doc = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // e.byte counts from 1 and points at the byte the parser stopped on.
    fileFault("not JSON at " + placeOf(text, e.byte > 0 ? e.byte - 1 : 0));
    return level;
  } catch (const json::out_of_range&) {
    fileFault("a number too large to read");
    return level;
  } catch (const json::exception&) {
    fileFault("not JSON");
    return level;
  }

  if (!doc.is_object()) {
    fileFault("the top level is not an object");
    return level;
  }
  auto slots = doc.find("slots");
  if (slots == doc.end()) {
    fileFault("no \"slots\"");
    return level;
  }
  if (!slots->is_array()) {
    fileFault("\"slots\" is not a list");
    return level;
  }
  int number = 0;
  for (const json& element : *slots) {
    ++number;
    std::string wrong;
    if (std::optional<SlotSpec> slot = readSlot(element, wrong))
      level.slots.push_back(*slot);
    else
      level.faults.push_back(level.file + ": slot " + std::to_string(number) + ": " + wrong +
                             " (left out)");
  }
  if (auto racks = doc.find("racks"); racks != doc.end()) {
    if (!racks->is_array()) {
      level.faults.push_back(level.file + ": \"racks\" is not a list (no racks read)");
      return level;
    }
    number = 0;
    for (const json& element : *racks) {
      ++number;
      std::string wrong;
      if (std::optional<RackSpec> rack = readRack(element, wrong))
        level.racks.push_back(*rack);
      else
        level.faults.push_back(level.file + ": rack " + std::to_string(number) + ": " + wrong +
                               " (left out)");
    }
  }
  return level;
}

std::string layoutResource(int layoutIndex) {
  return "levels/level" + std::to_string(layoutIndex + 1) + ".json";
}

LevelData loadLevelResource(std::string_view resourcePath) {
  LevelData level;
  if (std::optional<std::string> text = engine::Resources::loadText(resourcePath))
    level = parseLevel(*text, resourcePath);
  else {
    level.file = std::string(resourcePath);
    level.faults.push_back(level.file + ": no such resource (nothing read)");
  }
  for (const std::string& fault : level.faults) engine::Log::error(fault);
  return level;
}

LevelData loadLevel(int layoutIndex) {
  if (layoutIndex < 0 || layoutIndex >= kLayoutCount) {
    LevelData level;
    level.faults.push_back("layout " + std::to_string(layoutIndex) +
                           ": no such layout (nothing read)");
    engine::Log::error(level.faults.back());
    return level;
  }
  return loadLevelResource(layoutResource(layoutIndex));
}

}  // namespace game
