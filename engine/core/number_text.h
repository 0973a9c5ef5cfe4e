// Numbers as text, the same on every standard library: the shortest text of a float that reads
// back as the same float, and readers with std::from_chars' rules for floats and doubles.
#pragma once

#include <charconv>
#include <string>
#include <type_traits>

namespace engine {

/// The shortest text that reads back as `v`, as std::to_chars(first, last, v) writes it: fixed
/// or scientific, whichever is shorter (fixed on a tie), "1e+10", "1e-05", "inf", "-0", "nan".
std::string floatText(float v);

/// Reads a float or double as std::from_chars does (general format): an optional '-', digits
/// with an optional point and exponent, "inf", "infinity" or "nan"; no leading space, '+' or
/// "0x". `ptr` is the end of what was read; a value out of range leaves `out` as it was.
std::from_chars_result readFloating(const char* first, const char* last, float& out);
std::from_chars_result readFloating(const char* first, const char* last, double& out);

/// std::from_chars for integers, readFloating for floats and doubles.
template <class T>
std::from_chars_result readNumber(const char* first, const char* last, T& out) {
  if constexpr (std::is_floating_point_v<T>)
    return readFloating(first, last, out);
  else
    return std::from_chars(first, last, out);
}

}  // namespace engine
