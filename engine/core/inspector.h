// The inspector: each component lists its public fields and no-argument operations once.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class GameObject;

/// The integer an operation argument spells, or nothing (after logging an error naming `op`).
std::optional<int> parseIntArgument(std::string_view op, std::string_view text);

/// Type-erased access to a handle field (object or component reference).
struct RefAccess {
  void* slot;
  Object* (*get)(void* slot);
  /// Stores `target` if it is of the handle's type; false otherwise.
  bool (*set)(void* slot, Object* target);
};

/// Type-erased access to an array of handles.
struct RefArrayAccess {
  void* slot;
  size_t (*size)(void* slot);
  Object* (*at)(void* slot, size_t index);
};

/// Visitor over a component's description. `describe(Inspector&)` calls `field` for each public
/// field and `method` for each public operation; the same table serves scene data, button
/// bindings, host messages, delayed calls and the script runner.
class Inspector {
 public:
  virtual ~Inspector() = default;

  virtual void field(std::string_view name, bool& v) = 0;
  virtual void field(std::string_view name, int& v) = 0;
  virtual void field(std::string_view name, float& v) = 0;
  virtual void field(std::string_view name, std::string& v) = 0;
  virtual void field(std::string_view name, Vector3& v) = 0;
  virtual void field(std::string_view name, Color& v) = 0;
  /// An enumeration field, shown and set by member name.
  virtual void enumField(std::string_view name, int& v,
                         std::span<const std::string_view> names) = 0;
  virtual void refField(std::string_view name, RefAccess access) = 0;
  virtual void refArrayField(std::string_view name, RefArrayAccess access) = 0;

  template <class T>
  void field(std::string_view name, Ref<T>& ref) {
    refField(name, RefAccess{&ref, &getRef<T>, &setRef<T>});
  }
  template <class T>
  void field(std::string_view name, std::vector<Ref<T>>& refs) {
    refArrayField(name, RefArrayAccess{&refs, &arraySize<T>, &arrayAt<T>});
  }
  /// Enumerations need a free function `enumNames(E)` returning the member names in order.
  template <class E>
  requires std::is_enum_v<E>
  void field(std::string_view name, E& v) {
    int i = static_cast<int>(v);
    enumField(name, i, enumNames(E{}));
    v = static_cast<E>(i);
  }

  /// A public operation without arguments.
  template <class C>
  void method(std::string_view name, void (C::*m)()) {
    if (!wantsMethod(name)) return;
    C* self = static_cast<C*>(target());
    onMethod(
        name, [self, m](std::string_view) { (self->*m)(); }, false);
  }
  /// A public operation with one text argument (host messages address these).
  template <class C>
  void method(std::string_view name, void (C::*m)(std::string)) {
    if (!wantsMethod(name)) return;
    C* self = static_cast<C*>(target());
    onMethod(
        name, [self, m](std::string_view arg) { (self->*m)(std::string(arg)); }, true);
  }
  /// A public operation with one integer argument, given as decimal text (a button's bound
  /// argument); text that is not a whole integer logs an error and the operation is not run.
  template <class C>
  void method(std::string_view name, void (C::*m)(int)) {
    if (!wantsMethod(name)) return;
    C* self = static_cast<C*>(target());
    onMethod(
        name,
        [self, m, op = std::string(name)](std::string_view arg) {
          if (std::optional<int> v = parseIntArgument(op, arg)) (self->*m)(*v);
        },
        true);
  }

 protected:
  /// The component being described.
  virtual Component* target() = 0;
  /// Lets lookups skip building a call for operations they do not want.
  virtual bool wantsMethod(std::string_view name) = 0;
  virtual void onMethod(std::string_view name, std::function<void(std::string_view)> call,
                        bool takesText) = 0;

 private:
  template <class T>
  static Object* getRef(void* slot) {
    return static_cast<Ref<T>*>(slot)->get();
  }
  template <class T>
  static bool setRef(void* slot, Object* target) {
    if (!target) {
      static_cast<Ref<T>*>(slot)->reset();
      return true;
    }
    T* typed = dynamic_cast<T*>(target);
    if (!typed) return false;
    static_cast<Ref<T>*>(slot)->reset(typed);
    return true;
  }
  template <class T>
  static size_t arraySize(void* slot) {
    return static_cast<std::vector<Ref<T>>*>(slot)->size();
  }
  template <class T>
  static Object* arrayAt(void* slot, size_t i) {
    return (*static_cast<std::vector<Ref<T>>*>(slot))[i].get();
  }
};

/// Formats values the way the script runner prints them: bools True/False, floats in the shortest
/// form that reads back as the same float, vectors as (x, y, z).
std::string formatValue(bool v);
std::string formatValue(int v);
std::string formatValue(float v);
std::string formatValue(const Vector3& v);
std::string formatValue(const Color& v);
/// The object name of a handle's target (a component shows its object's name), or "null".
std::string formatRef(Object* target);

/// Result of a field lookup by name on one component.
struct FieldValue {
  bool found = false;
  std::string text;             ///< printed value
  Object* reference = nullptr;  ///< set for handle fields (to follow `.field` in selectors)
  bool isReference = false;
};

/// Reads field `name` of `c` as printed text.
FieldValue readField(Component& c, std::string_view name);
/// Writes field `name` of `c` from text; `resolve` turns a text into an object for handle fields.
/// Returns an empty string on success, otherwise the reason.
std::string writeField(Component& c, std::string_view name, std::string_view value,
                       const std::function<Object*(std::string_view)>& resolve);
/// Finds operation `name` of `c`; an empty function when it has none.
struct MethodCall {
  std::function<void(std::string_view)> call;
  bool takesText = false;
  explicit operator bool() const { return static_cast<bool>(call); }
};
MethodCall findMethod(Component& c, std::string_view name);

}  // namespace engine
