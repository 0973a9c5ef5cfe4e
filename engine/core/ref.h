// Weak handles to engine objects: they read as empty once the object is destroyed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine {

/// Base of everything a Ref can point at (game objects and components). Each object owns a life
/// token; handles keep a weak view of it, so a destroyed object is never dereferenced.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// The token handles observe; it dies with the object.
  std::weak_ptr<void> lifeToken() const { return life_; }

 private:
  std::shared_ptr<void> life_;
};

/// A weak, typed handle. Empty after the target is destroyed; dereferencing an empty handle is a
/// program fault and stops the program with a message instead of touching freed memory.
///
/// Registry slots (a class's `static Ref<T>` to its one instance) and every reference field of a
/// component are `Ref`s, so a slot whose object was destroyed reads as empty instead of dangling.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}   // NOLINT: a null handle converts implicitly, like a null pointer
  Ref(T* p) { reset(p); }  // NOLINT: handles are filled from plain pointers throughout
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) {  // NOLINT: upcasts are implicit
    reset(other.get());
  }

  void reset(T* p = nullptr) {
    ptr_ = p;
    token_ = p ? static_cast<const Object*>(p)->lifeToken() : std::weak_ptr<void>();
  }
  T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* checked() const {
    T* p = get();
    if (!p) {
      std::fputs("[error] empty object reference dereferenced\n", stderr);
      std::abort();
    }
    return p;
  }
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

}  // namespace engine
