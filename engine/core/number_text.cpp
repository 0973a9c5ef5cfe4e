// Numbers as text, built on snprintf and strtof/strtod only (the browser's libc++ has no
// floating-point to_chars or from_chars).
#include "engine/core/number_text.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// A decimal d.ddd × 10^exponent, the digits without trailing zeros.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// `v` (finite, positive) rounded to `precision` significant digits.
Decimal rounded(float v, int precision) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(v));
  Decimal d;
  const char* e = std::strchr(buf, 'e');
  for (const char* p = buf; p != e; ++p)
    if (*p != '.') d.digits.push_back(*p);
  d.exponent = std::atoi(e + 1);
  return d;
}

// The next decimal of as many digits above `d`.
Decimal nextUp(Decimal d) {
  size_t i = d.digits.size();
  while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
  if (i == 0) {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.exponent;
  } else {
    ++d.digits[i - 1];
  }
  return d;
}

// Reads `d` back with strtof. The digits go in as a whole number and an exponent, so the
// locale's decimal point plays no part.
bool readsBackAs(const Decimal& d, float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%se%d", d.digits.c_str(),
                d.exponent + 1 - static_cast<int>(d.digits.size()));
  return std::strtof(buf, nullptr) == v;
}

// The fewest significant digits that read back as `v`; of two such decimals the nearer.
Decimal shortest(float v) {
  for (int precision = 1;; ++precision) {
    Decimal d = rounded(v, precision);
    if (!readsBackAs(d, v)) {
      // Just above a power of two the gap below is half the gap above: the nearest decimal may
      // fall out below while the next one up still reads back.
      d = nextUp(d);
      if (!readsBackAs(d, v)) continue;
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
  }
}

std::string scientific(const Decimal& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out.append(".").append(d.digits, 1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return out.append(exp);
}

// Fixed notation; a whole number is written as its exact value, as printf("%.0f") does.
std::string fixed(const Decimal& d, float v) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent >= n - 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    return buf;
  }
  if (d.exponent >= 0) {
    return d.digits.substr(0, static_cast<size_t>(d.exponent) + 1) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent) + 1);
  }
  return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
}

bool startsWith(const char* first, const char* last, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(last - first) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if ((first[i] | 0x20) != word[i]) return false;
  return true;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The end of the number at `first` by from_chars' grammar (first when there is none); whether
// it is "inf" or "nan", and whether a digit of it is not zero (it cannot read as 0 then).
const char* scan(const char* first, const char* last, bool& nonZero, bool& special) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  nonZero = false;
  special = false;
  if (startsWith(p, last, "inf")) {
    special = true;
    return startsWith(p, last, "infinity") ? p + 8 : p + 3;
  }
  if (startsWith(p, last, "nan")) {
    special = true;
    p += 3;
    const char* q = p;
    if (q != last && *q == '(') {
      for (++q;
           q != last && (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_');)
        ++q;
      if (q != last && *q == ')') return q + 1;
    }
    return p;
  }
  size_t digits = 0;
  for (; p != last && isDigit(*p); ++p, ++digits) nonZero |= *p != '0';
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && isDigit(*p); ++p, ++digits) nonZero |= *p != '0';
  }
  if (digits == 0) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && isDigit(*q)) {
      while (q != last && isDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

template <class T>
std::from_chars_result readAny(const char* first, const char* last, T& out) {
  bool nonZero = false;
  bool special = false;
  const char* end = scan(first, last, nonZero, special);
  if (end == first) return {first, std::errc::invalid_argument};
  // A copy that ends where the number does, its point in the locale's form for strtod.
  std::string text(first, end);
  const char* point = std::localeconv()->decimal_point;
  if (std::strcmp(point, ".") != 0) {
    size_t dot = text.find('.');
    if (dot != std::string::npos) text.replace(dot, 1, point);
  }
  T v = 0;
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(text.c_str(), nullptr);
  else
    v = std::strtod(text.c_str(), nullptr);
  // musl's strtof reads "-nan" as a nan without its sign; from_chars keeps it.
  if (special && *first == '-') v = std::copysign(v, T(-1));
  if (!special && (std::isinf(v) || (v == 0 && nonZero)))
    return {end, std::errc::result_out_of_range};
  out = v;
  return {end, std::errc()};
}

}  // namespace

std::string floatText(float v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  const std::string sign = v < 0 ? "-" : "";
  const float a = std::fabs(v);
  const Decimal d = shortest(a);
  std::string f = fixed(d, a);
  std::string s = scientific(d);
  return sign + (f.size() <= s.size() ? f : s);
}

std::from_chars_result readFloating(const char* first, const char* last, float& out) {
  return readAny(first, last, out);
}

std::from_chars_result readFloating(const char* first, const char* last, double& out) {
  return readAny(first, last, out);
}

}  // namespace engine
