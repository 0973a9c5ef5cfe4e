// Selectors: resolved for script commands, made for the session recorder.
#include "app/selectors.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/number_text.h"
#include "engine/physics/collider.h"

namespace app {
using engine::Component;
using engine::Engine;
using engine::GameObject;

namespace {

// Accepts `s` only when the number uses up the whole text: "12" passes, while "12x" fails because
// `r.ptr` stops before the end. Empty text fails too, which makes a bare trailing '#' a bad index.
template <class T>
bool number(std::string_view s, T& out) {
  auto r = engine::readNumber(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

/// Splits "Base#N" into base and index (0 when absent); false for a bad index.
bool splitIndex(std::string_view s, std::string_view& base, int& index) {
  // The last '#' splits, so "Door#2" gives base "Door" and index 2, and "A#1#2" gives base "A#1"
  // and index 2. Without a '#', `substr(0, npos)` keeps the whole text as the base.
  size_t hash = s.rfind('#');
  base = s.substr(0, hash);
  index = 0;
  if (hash == std::string_view::npos) return true;
  return number(s.substr(hash + 1), index) && index >= 0;
}

// Walks up the parents, putting each name in front: C under B under A gives "A/B/C". A root object
// gives its bare name with no '/', which `selectIn` then looks up by name, not by path.
std::string pathOf(const GameObject& o) {
  std::string path = o.name;
  for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

// What the runner would pick for `selector`, resolved now.
Selection resolve(const Engine& engine, const std::string& selector) {
  // A selector holding a space or control character would not stay one word of a script line, so
  // it counts as picking nothing. Callers' `same` tests therefore have to cope with an empty
  // selection.
  std::string ignored;
  return oneWord(selector) ? selectIn(engine, selector, ignored) : Selection{};
}

// The place of `o` among the objects `counts` accepts, in hierarchy order, or -1.
template <class Counts>
int placeAmong(const Engine& engine, const GameObject& o, Counts counts) {
  // The callback returns true to go on and false to stop. `counts` must accept the same objects as
  // the matching branch of `selectIn`, or the index would point at another object in a replay. The
  // result stays -1 when `counts` rejects `o` itself.
  int seen = 0, index = -1;
  engine.forEachObject([&](GameObject& each) {
    if (!counts(each)) return true;
    if (&each == &o) {
      index = seen;
      return false;
    }
    ++seen;
    return true;
  });
  return index;
}

// "*Class", "*Class#N", "!Handler#N" ("" for no place).
std::string indexed(char kind, const std::string& base, int index) {
  if (index < 0) return {};
  // Index 0 gets no suffix because `splitIndex` reads a missing one as 0: "*Door" is the first
  // match, "*Door#2" the third.
  return std::string(1, kind) + base + (index > 0 ? "#" + std::to_string(index) : "");
}

// The first selector of `candidates` for which `same` holds of its resolution, or "".
template <class Same>
std::string firstResolving(const Engine& engine, const std::vector<std::string>& candidates,
                           Same same) {
  // The order of `candidates` is the order of preference. Resolving each one catches names that
  // are ambiguous, such as two siblings with the same path, where the lookup may stop at the other
  // object.
  for (const std::string& c : candidates)
    if (!c.empty() && same(resolve(engine, c))) return c;
  return {};
}

// "*Class#N" for each class of `o`, the fewest objects before it first (its own game class
// rather than "*MeshRenderer#57").
std::vector<std::string> classCandidates(const Engine& engine, const GameObject& o) {
  std::vector<std::pair<int, std::string>> ranked;
  for (const auto& c : o.components()) {
    const std::string cls(c->className());
    const int index = placeAmong(
        engine, o, [&](GameObject& each) { return each.componentByClass(cls) != nullptr; });
    if (index >= 0) ranked.emplace_back(index, indexed('*', cls, index));
  }
  // With places 57 and 0, the class at place 0 is tried first. The stable sort keeps component
  // order between equal places.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> out;
  for (auto& r : ranked) out.push_back(std::move(r.second));
  return out;
}

}  // namespace

bool hasEnabledCollider(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto* col = dynamic_cast<engine::Collider*>(c.get()); col && col->enabled()) return true;
  return false;
}

// Gives null when neither the component nor the object yields a button, an empty selection
// included.
engine::Button* buttonOf(const Selection& s) {
  auto* btn = dynamic_cast<engine::Button*>(s.component);
  if (!btn && s.object) btn = s.object->GetComponent<engine::Button>();
  return btn;
}

Component* operationTarget(const Selection& s, std::string_view op) {
  if (s.component && engine::findMethod(*s.component, op)) return s.component;
  // The test of `s.object` in the loop condition lets an empty selection through to the null
  // return.
  for (size_t i = 0; s.object && i < s.object->components().size(); ++i)
    if (engine::findMethod(*s.object->components()[i], op)) return s.object->components()[i].get();
  return nullptr;
}

Selection selectIn(const Engine& engine, std::string_view sel, std::string& error) {
  Selection s;
  std::string_view base = sel;
  std::string_view follow;
  auto resolveBase = [&](std::string_view b) -> Selection {
    Selection out;
    if (b.empty()) return out;
    char kind = b.front();
    // '@' and '*' both look up a class, but '@' skips objects inactive in the hierarchy, as '!'
    // does. '!' looks for a button bound to the named handler.
    if (kind == '@' || kind == '*' || kind == '!') {
      std::string_view name;
      int index = 0;
      if (!splitIndex(b.substr(1), name, index)) return out;
      int seen = 0;
      engine.forEachObject([&](GameObject& o) {
        if (kind != '*' && !o.activeInHierarchy()) return true;
        Component* c = nullptr;
        if (kind == '!') {
          auto* btn = o.GetComponent<engine::Button>();
          if (btn && btn->boundTo(name)) c = btn;
        } else {
          c = o.componentByClass(name);
        }
        if (!c) return true;
        // Counts matches only: for "#2" the first two raise `seen` to 2 and the third is taken.
        if (seen++ == index) {
          out = {&o, c};
          return false;
        }
        return true;
      });
      return out;
    }
    if (b.find('/') != std::string_view::npos) {
      // Scenes are tried in order, and the first one holding the path wins.
      for (engine::Scene* scene : engine.scenes())
        if (GameObject* o = scene->findPath(b)) return {o, nullptr};
      return out;
    }
    engine.forEachObject([&](GameObject& o) {
      if (o.name != b) return true;
      out.object = &o;
      return false;
    });
    return out;
  };
  s = resolveBase(base);
  // The whole text goes first, so an object whose own name contains a dot can still be found.
  // Otherwise the first dot splits: "Door.target.owner" becomes base "Door" and fields
  // "target.owner".
  if (!s.object) {
    // Not a whole name: try "base.field.field".
    size_t dot = sel.find('.');
    if (dot == std::string_view::npos) {
      error = "no object matches " + std::string(sel);
      return {};
    }
    base = sel.substr(0, dot);
    follow = sel.substr(dot + 1);
    s = resolveBase(base);
    if (!s.object) {
      error = "no object matches " + std::string(base);
      return {};
    }
  }
  // Each pass takes one field and moves the selection to what it refers to, so the next field is
  // read from there.
  while (!follow.empty()) {
    size_t dot = follow.find('.');
    std::string_view field = follow.substr(0, dot);
    follow = dot == std::string_view::npos ? std::string_view() : follow.substr(dot + 1);
    engine::FieldValue v;
    // A component the selection names is asked first, then the object's components in order; the
    // first that has the field decides, even if it is no reference.
    if (s.component) v = engine::readField(*s.component, field);
    for (size_t i = 0; !v.found && i < s.object->components().size(); ++i)
      v = engine::readField(*s.object->components()[i], field);
    if (!v.found || !v.isReference) {
      error = "no reference field " + std::string(field) + " on " + s.object->name;
      return {};
    }
    if (!v.reference) {
      error = std::string(field) + " of " + s.object->name + " is null";
      return {};
    }
    if (auto* o = dynamic_cast<GameObject*>(v.reference)) {
      s = {o, nullptr};
    } else if (auto* c = dynamic_cast<Component*>(v.reference)) {
      s = {&c->gameObject(), c};
    }
  }
  return s;
}

bool oneWord(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    // Without the cast, bytes of 0x80 and up could be negative where char is signed, and UTF-8
    // names would be refused as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

// A selector naming `o` for `down`/`up`: its path from the root, else one of its classes.
std::string objectSelector(const Engine& engine, const GameObject& o) {
  std::vector<std::string> candidates{pathOf(o)};
  for (std::string& c : classCandidates(engine, o)) candidates.push_back(std::move(c));
  // Only the object is compared, since `down` and `up` act on an object whichever component the
  // selector named.
  return firstResolving(engine, candidates, [&](const Selection& s) { return s.object == &o; });
}

// A selector whose `click` reaches `b`: the path, a handler it is bound to, its class.
std::string buttonSelector(const Engine& engine, const engine::Button& b) {
  const GameObject& o = b.gameObject();
  std::vector<std::string> candidates{pathOf(o)};
  // The filter repeats the '!' branch of `selectIn`: active objects, judged by the button
  // `GetComponent` returns. An inactive button gets place -1, hence an empty candidate that is
  // skipped.
  for (const engine::Button::Binding& binding : b.onClick)
    candidates.push_back(indexed('!', binding.method, placeAmong(engine, o, [&](GameObject& each) {
                                   const auto* first = each.GetComponent<engine::Button>();
                                   return each.activeInHierarchy() && first &&
                                          first->boundTo(binding.method);
                                 })));
  for (std::string& c : classCandidates(engine, o)) candidates.push_back(std::move(c));
  return firstResolving(engine, candidates, [&](const Selection& s) { return buttonOf(s) == &b; });
}

// A selector whose `call SEL OP` runs OP on `c`.
std::string componentSelector(const Engine& engine, const engine::Component& c,
                              const std::string& op) {
  const GameObject& o = c.gameObject();
  std::vector<std::string> candidates{pathOf(o)};
  const std::string cls(c.className());
  candidates.push_back(indexed('*', cls, placeAmong(engine, o, [&](GameObject& each) {
                                 return each.componentByClass(cls) != nullptr;
                               })));
  // The path is kept only if `operationTarget` lands on `c` itself: when an earlier component of
  // the object also has `op`, the path would run it there, and the class selector is tried
  // instead.
  return firstResolving(engine, candidates,
                        [&](const Selection& s) { return operationTarget(s, op) == &c; });
}

}  // namespace app
