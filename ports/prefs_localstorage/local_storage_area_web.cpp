// The page's localStorage as a storage area for the preference store (browser build only).
//
// localStorage holds JavaScript strings; the store works in UTF-8 bytes. Text crosses with
// emscripten's UTF8ToString and stringToUTF8, a NUL byte included (it is a character like any
// other in a JavaScript string). A string from the page is handed over only when it is well-formed
// UTF-16, since a lone surrogate has no UTF-8 form and would come back changed: such an item is
// reported unreadable and left where it is. Every call catches what the browser throws (no
// storage in private mode or with storage turned off, a full quota) and keeps its message.
#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ports/prefs_localstorage/local_storage_pref_store.h"

// The JavaScript in the EM_JS bodies is written for the C preprocessor, which turns them into
// strings: no backslash escapes (emscripten 3.1.6 passes the bodies through JSON and fails to
// link them, "Invalid \\escape"; String.fromCharCode stands in), no `===` or `!==` (C++ has no
// such tokens: clang-format and the stringizing split them into `== =`), no single-quoted
// strings.

// Sets up Module.ffLocalStorage: the helpers the calls below share, the last failure's message
// and a string waiting to be copied out (ff_ls_take).
EM_JS(void, ff_ls_init, (), {
  if (Module.ffLocalStorage) return;
  Module.ffLocalStorage = {
    problem : "",
    pending : "",
    fail : function(e){this.problem = e && e.name ? e.name + ": " + e.message : String(e);
    },
    storage : function() {
  var s = globalThis.localStorage;  // Throws when the page may not use storage.
  if (!s) throw new Error("this page has no localStorage");
  return s;
    },
    wellFormed : function(text) {
  try {
    encodeURIComponent(text);
    return true;
  } catch (e) {
    return false;
  }
    },
    // The string for `len` bytes of UTF-8 at `ptr`; NUL bytes stay characters.
    fromBytes : function(ptr, len) {
  var text = "";
  var end = ptr + len;
  for (;;) {
    var stop = ptr;
    while (stop < end && HEAPU8[stop] != 0) ++stop;
    if (stop > ptr) text += UTF8ToString(ptr, stop - ptr);
    if (stop >= end) return text;
    text += String.fromCharCode(0);
    ptr = stop + 1;
  }
    },
    // Keeps `text` for ff_ls_take and returns its UTF-8 length.
    hold : function(text) {
  this.pending = text;
  return lengthBytesUTF8(text);
    }
}
;
});

// Copies the string held by the last call into `size` bytes at `ptr` (its length plus one).
EM_JS(void, ff_ls_take, (char* ptr, int size), {
  stringToUTF8(Module.ffLocalStorage.pending, ptr, size);
  Module.ffLocalStorage.pending = "";
});

// Holds the last failure's message; returns its length.
EM_JS(int, ff_ls_problem, (), {
  var ls = Module.ffLocalStorage;
  return ls.hold(ls.problem);
});

// The number of items, or -1 when the storage cannot be reached.
EM_JS(int, ff_ls_count, (), {
  var ls = Module.ffLocalStorage;
  try {
    ls.problem = "";
    return ls.storage().length;
  } catch (e) {
    ls.fail(e);
    return -1;
  }
});

// Holds the name of item `index`; returns its length, -1 when there is none any more, -2 for a
// name that is not well-formed text, -3 on failure.
EM_JS(int, ff_ls_key, (int index), {
  var ls = Module.ffLocalStorage;
  try {
    ls.problem = "";
    var name = ls.storage().key(index);
    if (name == null) return -1;
    if (!ls.wellFormed(name)) return -2;
    return ls.hold(name);
  } catch (e) {
    ls.fail(e);
    return -3;
  }
});

// Holds the value of the item named by `len` bytes at `ptr`; returns its length, -1 when there is
// no such item, -2 on failure (or a value that is not well-formed text).
EM_JS(int, ff_ls_get, (const char* ptr, int len), {
  var ls = Module.ffLocalStorage;
  try {
    ls.problem = "";
    var value = ls.storage().getItem(ls.fromBytes(ptr, len));
    if (value == null) return -1;
    if (!ls.wellFormed(value)) {
      ls.problem = "the value is not well-formed text";
      return -2;
    }
    return ls.hold(value);
  } catch (e) {
    ls.fail(e);
    return -2;
  }
});

// Stores an item; 1 when done, 0 when the storage turned it down.
EM_JS(int, ff_ls_set, (const char* name, int nameLen, const char* value, int valueLen), {
  var ls = Module.ffLocalStorage;
  try {
    ls.problem = "";
    ls.storage().setItem(ls.fromBytes(name, nameLen), ls.fromBytes(value, valueLen));
    return 1;
  } catch (e) {
    ls.fail(e);
    return 0;
  }
});

// Removes an item; 1 when done (or there was none), 0 when the storage turned it down.
EM_JS(int, ff_ls_remove, (const char* name, int nameLen), {
  var ls = Module.ffLocalStorage;
  try {
    ls.problem = "";
    ls.storage().removeItem(ls.fromBytes(name, nameLen));
    return 1;
  } catch (e) {
    ls.fail(e);
    return 0;
  }
});

namespace {

// The string the last call held, `length` UTF-8 bytes.
std::string taken(int length) {
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  ff_ls_take(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

int sizeOf(const std::string& text) {
  return static_cast<int>(text.size());
}

class LocalStorageArea final : public engine::KeyValueArea {
 public:
  LocalStorageArea() { ff_ls_init(); }

  std::optional<std::vector<std::string>> names() override {
    problem_.clear();
    const int count = ff_ls_count();
    if (count < 0) return failed<std::vector<std::string>>();
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int length = ff_ls_key(i);
      if (length == -3) return failed<std::vector<std::string>>();
      // A name that is gone, or not well-formed text (never one of the store's), is passed over.
      if (length >= 0) result.push_back(taken(length));
    }
    return result;
  }

  std::optional<std::string> get(const std::string& name) override {
    problem_.clear();
    const int length = ff_ls_get(name.data(), sizeOf(name));
    if (length == -1) return std::nullopt;
    if (length < 0) return failed<std::string>();
    return taken(length);
  }

  bool set(const std::string& name, const std::string& value) override {
    problem_.clear();
    if (ff_ls_set(name.data(), sizeOf(name), value.data(), sizeOf(value)) == 1) return true;
    failed<int>();
    return false;
  }

  bool remove(const std::string& name) override {
    problem_.clear();
    if (ff_ls_remove(name.data(), sizeOf(name)) == 1) return true;
    failed<int>();
    return false;
  }

  std::string problem() const override { return problem_; }

 private:
  // Keeps the storage's message for the log and answers with a failure.
  template <typename T>
  std::optional<T> failed() {
    problem_ = taken(ff_ls_problem());
    if (problem_.empty()) problem_ = "localStorage failed";
    return std::nullopt;
  }

  std::string problem_;
};

}  // namespace

namespace engine {

std::unique_ptr<KeyValueArea> makeLocalStorageArea() {
  return std::make_unique<LocalStorageArea>();
}

}  // namespace engine
