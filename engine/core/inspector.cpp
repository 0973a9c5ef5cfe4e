// Field and operation lookup by name, and the printed form of values.
#include "engine/core/inspector.h"

#include <charconv>
#include <cstdlib>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/number_text.h"
#include "engine/platform/log.h"

namespace engine {

// Turns text into field values and operation calls on a component, and values back into text.
// readField, writeField and findMethod each build a visitor that holds the wanted name, pass it to
// the component's describe, and return what the visitor kept. A visitor cannot stop describe
// early, so each one ignores entries after its first match. The parsers accept what the formatters
// print, so a printed bool, number, vector or colour can be written back.
std::optional<int> parseIntArgument(std::string_view op, std::string_view text) {
  int v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars does not treat stopping early as an error, so its end pointer is compared too:
  // "12a" reads as 12 but is refused.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    Log::error("operation " + std::string(op) + " needs an integer, got '" + std::string(text) +
               "'");
    return std::nullopt;
  }
  return v;
}

std::string formatValue(bool v) {
  return v ? "True" : "False";
}
std::string formatValue(int v) {
  return std::to_string(v);
}

std::string formatValue(float v) {
  return floatText(v);  // the shortest form that reads back as the same float
}

namespace {
// Appends piece by piece: g++ 12 warns falsely (-Wrestrict) on chains of string additions.
std::string tuple(std::string_view open, std::initializer_list<float> values) {
  // `open` brings its own bracket, while the closing one is added here: "RGBA(" with 1, 0.5, 0, 1
  // gives "RGBA(1, 0.5, 0, 1)".
  std::string out(open);
  bool first = true;
  for (float v : values) {
    if (!first) out.append(", ");
    first = false;
    out.append(formatValue(v));
  }
  out.push_back(')');
  return out;
}
}  // namespace

std::string formatValue(const Vector3& v) {
  return tuple("(", {v.x, v.y, v.z});
}

std::string formatValue(const Color& c) {
  return tuple("RGBA(", {c.r, c.g, c.b, c.a});
}

// A null target and an object of neither kind both print as "null"; readers that must tell them
// apart use FieldValue::reference.
std::string formatRef(Object* target) {
  if (!target) return "null";
  if (auto* o = dynamic_cast<GameObject*>(target)) return o->name;
  if (auto* c = dynamic_cast<Component*>(target)) return c->gameObject().name;
  return "null";
}

namespace {

// Succeeds only if the whole text is one number in range, so "1.5x", " 1" and empty text give
// nothing.
std::optional<float> parseFloat(std::string_view s) {
  float v = 0;
  auto res = readFloating(s.data(), s.data() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// Unlike parseIntArgument this logs nothing: Writer words its own error, and enumField uses it as
// a fallback.
std::optional<int> parseInt(std::string_view s) {
  int v = 0;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<std::vector<float>> parseTuple(std::string_view s, size_t n) {
  // Brackets are optional but are removed only as a pair; a lone one stays and makes its number
  // fail to parse.
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
  std::vector<float> out;
  while (!s.empty()) {
    size_t comma = s.find(',');
    // Without a comma, `comma` is npos and substr takes all that is left, so the last number needs
    // no special case.
    std::string_view part = s.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    auto f = parseFloat(part);
    if (!f) return std::nullopt;
    out.push_back(*f);
    s = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
  }
  // The count is checked after the loop, so "()" and "(1, 2)" are both refused when three numbers
  // are wanted.
  if (out.size() != n) return std::nullopt;
  return out;
}

/// Base for the lookups below: visits one component's description looking for one name.
class Lookup : public Inspector {
 public:
  Lookup(Component& c, std::string_view wanted) : component_(c), wanted_(wanted) {}

 protected:
  // Inspector::method casts this to the described class, so it must be the same component whose
  // describe is running.
  Component* target() override { return &component_; }
  // Refusing here makes Inspector::method return before it builds a call, so field lookups never
  // reach onMethod.
  bool wantsMethod(std::string_view) override { return false; }
  void onMethod(std::string_view, std::function<void(std::string_view)>, bool) override {}
  Component& component_;
  // A view, not a copy: the caller's text must outlive the visitor.
  std::string_view wanted_;
};

// Keeps the text of the first field with the wanted name. Values are formatted before put compares
// names, so fields that do not match are formatted as well.
class Reader final : public Lookup {
 public:
  using Lookup::Lookup;
  FieldValue result;

  void field(std::string_view n, bool& v) override { put(n, formatValue(v)); }
  void field(std::string_view n, int& v) override { put(n, formatValue(v)); }
  void field(std::string_view n, float& v) override { put(n, formatValue(v)); }
  void field(std::string_view n, std::string& v) override { put(n, v); }
  void field(std::string_view n, Vector3& v) override { put(n, formatValue(v)); }
  void field(std::string_view n, Color& v) override { put(n, formatValue(v)); }
  void enumField(std::string_view n, int& v, std::span<const std::string_view> names) override {
    // A value with no name prints as its number: with three names, 1 prints names[1] and 7 prints
    // "7".
    put(n, (v >= 0 && static_cast<size_t>(v) < names.size()) ? std::string(names[v])
                                                             : std::to_string(v));
  }
  void refField(std::string_view n, RefAccess a) override {
    // Tested here as well as in put, because the reference is stored after put returns and a later
    // field would otherwise overwrite it.
    if (n != wanted_ || result.found) return;
    Object* o = a.get(a.slot);
    put(n, formatRef(o));
    // May be null: an empty handle still sets isReference, which tells it from a field that is not
    // a handle.
    result.reference = o;
    result.isReference = true;
  }
  void refArrayField(std::string_view n, RefArrayAccess a) override {
    if (n != wanted_ || result.found) return;
    std::string text = "[";
    for (size_t i = 0; i < a.size(a.slot); ++i) {
      if (i) text += ", ";
      text += formatRef(a.at(a.slot, i));
    }
    // An empty array prints "[]", and isReference stays false because there is no single target to
    // follow.
    put(n, text + "]");
  }

 private:
  void put(std::string_view n, std::string text) {
    if (n != wanted_ || result.found) return;
    result.found = true;
    result.text = std::move(text);
  }
};

// Parses the text by the type of the matching field. Text that does not parse sets `error` and
// leaves the field as it was.
class Writer final : public Lookup {
 public:
  Writer(Component& c, std::string_view wanted, std::string_view value,
         const std::function<Object*(std::string_view)>& resolve)
      : Lookup(c, wanted), value_(value), resolve_(resolve) {}
  bool found = false;
  std::string error;

  void field(std::string_view n, bool& v) override {
    if (!match(n)) return;
    if (value_ == "True" || value_ == "true" || value_ == "1")
      v = true;
    else if (value_ == "False" || value_ == "false" || value_ == "0")
      v = false;
    else
      error = "not a bool: " + std::string(value_);
  }
  void field(std::string_view n, int& v) override {
    if (!match(n)) return;
    if (auto i = parseInt(value_))
      v = *i;
    else
      error = "not an integer: " + std::string(value_);
  }
  void field(std::string_view n, float& v) override {
    if (!match(n)) return;
    if (auto f = parseFloat(value_))
      v = *f;
    else
      error = "not a number: " + std::string(value_);
  }
  void field(std::string_view n, std::string& v) override {
    if (match(n)) v = std::string(value_);
  }
  void field(std::string_view n, Vector3& v) override {
    if (!match(n)) return;
    if (auto t = parseTuple(value_, 3))
      v = {(*t)[0], (*t)[1], (*t)[2]};
    else
      error = "not a vector (x, y, z): " + std::string(value_);
  }
  void field(std::string_view n, Color& v) override {
    if (!match(n)) return;
    // Dropping the four letters leaves "(r, g, b, a)", so the printed form and a plain tuple share
    // one parser.
    if (auto t = parseTuple(value_.starts_with("RGBA") ? value_.substr(4) : value_, 4))
      v = {(*t)[0], (*t)[1], (*t)[2], (*t)[3]};
    else
      error = "not a colour (r, g, b, a): " + std::string(value_);
  }
  void enumField(std::string_view n, int& v, std::span<const std::string_view> names) override {
    if (!match(n)) return;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == value_) {
        // `v` is a local copy in Inspector::field, which casts it back to the enumeration
        // afterwards; the position in `names` must therefore equal the member's value.
        v = static_cast<int>(i);
        return;
      }
    if (auto i = parseInt(value_))
      v = *i;
    else
      error = "no such member: " + std::string(value_);
  }
  void refField(std::string_view n, RefAccess a) override {
    if (!match(n)) return;
    // "null" clears the handle without calling the resolver; with an empty resolver any other text
    // ends in the error below.
    Object* o = value_ == "null" ? nullptr : (resolve_ ? resolve_(value_) : nullptr);
    if (value_ != "null" && !o) {
      error = "no object matches " + std::string(value_);
      return;
    }
    if (!a.set(a.slot, o)) {
      // A component handle set from an object selector takes the first fitting component.
      bool stored = false;
      // Only a non-null object gets here, since set accepts null. The loop stops at the first
      // component that set stores.
      if (auto* obj = dynamic_cast<GameObject*>(o))
        for (auto& c : obj->components())
          if ((stored = a.set(a.slot, c.get()))) break;
      if (!stored) error = "wrong kind of object: " + std::string(value_);
    }
  }
  void refArrayField(std::string_view n, RefArrayAccess) override {
    if (match(n)) error = "arrays cannot be set";
  }

 private:
  // Marks the field as found before its value is parsed, so writeField can tell a bad value from a
  // missing name.
  bool match(std::string_view n) {
    if (n != wanted_ || found) return false;
    found = true;
    return true;
  }
  std::string_view value_;
  const std::function<Object*(std::string_view)>& resolve_;
};

// The field overloads are empty because the base declares them pure virtual; only operations
// matter here.
class MethodFinder final : public Lookup {
 public:
  using Lookup::Lookup;
  MethodCall result;
  void field(std::string_view, bool&) override {}
  void field(std::string_view, int&) override {}
  void field(std::string_view, float&) override {}
  void field(std::string_view, std::string&) override {}
  void field(std::string_view, Vector3&) override {}
  void field(std::string_view, Color&) override {}
  void enumField(std::string_view, int&, std::span<const std::string_view>) override {}
  void refField(std::string_view, RefAccess) override {}
  void refArrayField(std::string_view, RefArrayAccess) override {}

 protected:
  // `!result` is true until a call is stored, so the first operation of that name is kept.
  bool wantsMethod(std::string_view n) override { return n == wanted_ && !result; }
  void onMethod(std::string_view, std::function<void(std::string_view)> call,
                bool takesText) override {
    // The call holds a plain pointer to the component, so it must not be run after the component
    // is destroyed.
    result.call = std::move(call);
    result.takesText = takesText;
  }
};

}  // namespace

FieldValue readField(Component& c, std::string_view name) {
  Reader r(c, name);
  c.describe(r);
  return r.result;
}

std::string writeField(Component& c, std::string_view name, std::string_view value,
                       const std::function<Object*(std::string_view)>& resolve) {
  Writer w(c, name, value, resolve);
  c.describe(w);
  if (!w.found) return "no field " + std::string(name);
  // Empty unless the matching field refused the text.
  return w.error;
}

MethodCall findMethod(Component& c, std::string_view name) {
  MethodFinder f(c, name);
  c.describe(f);
  // A member is not moved implicitly on return; std::move spares a copy of the stored function.
  return std::move(f.result);
}

}  // namespace engine
