// The coroutine library under one set of names: <coroutine> where the standard library has it,
// the older <experimental/coroutine> of libc++ 13 (the browser build's) otherwise.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#endif

#if defined(__cpp_lib_coroutine)
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
// Clang 14 tells at every coroutine that it found only std::experimental's traits. Each body
// is checked where it is written, after this header, so the note stays off for the rest of the
// file; no other warning changes.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
#endif
