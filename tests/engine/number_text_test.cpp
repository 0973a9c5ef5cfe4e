// Numbers as text: the shortest float text agrees with the desktop library's std::to_chars over
// a wide sample of floats, and the readers agree with its std::from_chars on good and bad input.
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {
using engine::floatText;
using engine::readFloating;

// Copies the representation, where a cast would convert the number: the bits 0x00000002 become
// 2^-148, not 2.0.
float fromBits(uint32_t bits) {
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
// The inverse of fromBits. Comparing bits tells -0.0 from 0.0, which == calls equal.
uint32_t bitsOf(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// With no format or precision given, std::to_chars writes the shortest text that reads back to the
// same float. It adds no terminating zero, so the string has to end at r.ptr.
std::string libraryText(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Edge cases, whole numbers about 2^24, powers of ten and two, and random bit patterns: for
// every exponent a spread of mantissas, then patterns over all 32 bits.
std::vector<float> sample() {
  std::vector<float> out = {0.0f,
                            -0.0f,
                            FLT_MIN,
                            -FLT_MIN,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_EPSILON,
                            FLT_TRUE_MIN,
                            fromBits(0x007fffff),  // the largest denormal
                            fromBits(0x00000002),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN(),
                            -6.69f,
                            0.1f,
                            0.45f,
                            1.0f / 3.0f};
  // Plain and exponent notation meet in this range: 10000 stays "10000", as long as "1e+04", while
  // 100000 becomes the shorter "1e+05".
  for (int i = 0; i <= 100000; ++i) out.push_back(static_cast<float>(i));
  // Above 2^24 floats are 2 apart, so odd numbers round to a neighbour (16777217 gives 16777216)
  // and some values repeat, which does no harm.
  for (int i = -2000; i <= 2000; ++i) out.push_back(static_cast<float>((1 << 24) + i));
  // 1e-45 lies below the smallest denormal, about 1.4e-45, and rounds to it; 1e38 is the last
  // power of ten below FLT_MAX.
  for (int e = -45; e <= 38; ++e) {
    const float p = std::pow(10.0f, static_cast<float>(e));
    out.push_back(p);
    out.push_back(std::nextafter(p, 0.0f));
    out.push_back(std::nextafter(p, FLT_MAX));
  }
  // From the smallest denormal to the largest power of two a float holds. At a normal power of two
  // the gap to the float below is half the gap above, so the range of texts that read back is
  // lopsided.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    out.push_back(p);
    out.push_back(std::nextafter(p, 0.0f));
    out.push_back(std::nextafter(p, FLT_MAX));
  }
  std::mt19937 random(20270104);  // the same sequence on every library
  // The mask keeps the random sign and 23 mantissa bits, and the loop supplies the exponent. It
  // stops at 254 because 255 encodes infinities and NaNs; 0 gives zeros and denormals.
  for (uint32_t exponent = 0; exponent < 255; ++exponent)
    for (int i = 0; i < 1000; ++i)
      out.push_back(fromBits((random() & 0x807fffffu) | (exponent << 23)));
  // Here the exponent is random too, so infinities and NaNs with varied payloads can turn up.
  for (int i = 0; i < 300000; ++i) out.push_back(fromBits(static_cast<uint32_t>(random())));
  return out;
}

TEST(NumberText, FloatTextIsTheLibrarysShortestText) {
  const std::vector<float> floats = sample();
  // sample() yields 660103 values; this keeps a shrunken sample from passing unnoticed.
  ASSERT_GT(floats.size(), 650000u);
  size_t wrong = 0;
  for (float v : floats) {
    const std::string ours = floatText(v);
    const std::string theirs = libraryText(v);
    // The && raises the counter on a mismatch only, and the first ten are printed. Text and
    // read-back failures share that limit.
    if (ours != theirs && ++wrong <= 10)
      ADD_FAILURE() << "bits 0x" << std::hex << bitsOf(v) << ": " << ours << " instead of "
                    << theirs;
    // The text does not carry a NaN's full payload, so its bits need not come back.
    if (std::isnan(v)) continue;
    float back = 0;
    auto r = readFloating(ours.data(), ours.data() + ours.size(), back);
    if ((r.ec != std::errc() || bitsOf(back) != bitsOf(v)) && ++wrong <= 10)
      ADD_FAILURE() << ours << " does not read back";
  }
  // Fails on the full count, including mismatches that were not printed.
  EXPECT_EQ(wrong, 0u) << "of " << floats.size();
  EXPECT_EQ(floatText(-6.69f), "-6.69");
  EXPECT_EQ(floatText(1e10f), "1e+10");
  EXPECT_EQ(floatText(1e-5f), "1e-05");
}

// The same outcome, end and value (a value out of range leaves the old one).
template <class T>
void expectSameRead(const std::string& text) {
  // Both start from the same odd value, so a reader that writes on failure shows up as a
  // difference.
  T ours = -7;
  T theirs = -7;
  const char* first = text.data();
  const char* last = first + text.size();
  auto a = readFloating(first, last, ours);
  auto b = std::from_chars(first, last, theirs);
  EXPECT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec)) << "'" << text << "'";
  EXPECT_EQ(a.ptr - first, b.ptr - first) << "'" << text << "'";
  // A NaN's payload may differ between the readers, so only being NaN and the sign are compared.
  if (std::isnan(theirs)) {
    EXPECT_TRUE(std::isnan(ours)) << "'" << text << "'";
    EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << "'" << text << "'";
  } else {
    // Bytes rather than ==, so that "-0" must give a negative zero.
    EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0)
        << "'" << text << "': " << ours << " instead of " << theirs;
  }
}

TEST(NumberText, ReadersFollowFromChars) {
  // Some expected outcomes: "+1" and " 1" are refused, "1e" reads 1 and stops at the 'e', and
  // "0x10" reads 0 and stops at the 'x'.
  const char* inputs[] = {"1",
                          "-1",
                          "+1",
                          " 1",
                          "1 ",
                          "",
                          "-",
                          ".",
                          "-.",
                          "1e",
                          "1e+",
                          "1e-",
                          "1e5",
                          "1E5",
                          "1e+5",
                          "1e-5",
                          "1ex",
                          ".5",
                          "-.5",
                          "5.",
                          "5.e3",
                          "00012",
                          "0",
                          "-0",
                          "0.0",
                          "-0.000",
                          "0x10",
                          "0x",
                          "0X1p3",
                          "inf",
                          "-inf",
                          "INF",
                          "Infinity",
                          "infinit",
                          "infinityx",
                          "in",
                          "nan",
                          "-nan",
                          "NaN",
                          "nan(123)",
                          "nan(abc_9)",
                          "nan(",
                          "nan(1",
                          "nanx",
                          "na",
                          "1e999",
                          "-1e999",
                          "1e-999",
                          "1e-40",
                          "1e-45",
                          "7e-46",
                          "1e-46",
                          "1e-320",
                          "1e-330",
                          "3.4028235e38",
                          "3.4028236e38",
                          "1.7976931348623157e308",
                          "1.8e308",
                          "1..2",
                          "1.5e-3x",
                          "-6.69",
                          "0.45",
                          "123456789012345678901234567890",
                          "0.000000000000000000000000000001",
                          "e5",
                          "-e5",
                          "1,5",
                          "\t1",
                          "1e0005",
                          "99999999999999999999e-20",
                          "- 1",
                          "--1"};
  // The limits differ by type: 7e-46 is just under half the smallest float denormal and out of
  // range there, but an ordinary double.
  for (const char* in : inputs) {
    expectSameRead<float>(in);
    expectSameRead<double>(in);
  }
}

// The reader stops at the end it is given: nothing past `last` is read.
TEST(NumberText, ReadersStopAtTheEndGiven) {
  const std::string text = "12.5e3";
  float v = 0;
  // The end falls after "12.5"; reading on into "e3" would give 12500.
  auto r = readFloating(text.data(), text.data() + 4, v);
  EXPECT_EQ(r.ec, std::errc());
  EXPECT_EQ(r.ptr, text.data() + 4);
  EXPECT_EQ(v, 12.5f);
  double d = 0;
  r = readFloating(text.data(), text.data() + 5, d);  // "12.5e": the exponent is not there
  EXPECT_EQ(r.ptr, text.data() + 4);
  EXPECT_EQ(d, 12.5);
}

}  // namespace
