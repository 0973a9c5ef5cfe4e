// Text between the game (UTF-8) and Java (UTF-16 strings).
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace jni {

/// A new local Java string holding `text`. A byte that starts no well-formed UTF-8 sequence
/// travels as the lone low surrogate U+DC80..U+DCFF of its value, so any text the game holds
/// reaches Java and comes back as the same bytes (JNI's own NewStringUTF takes only its
/// modified UTF-8 and fails on anything else). Null when the VM is out of memory (an exception
/// is then pending).
jstring toJava(JNIEnv* env, std::string_view text);

/// The UTF-8 of a Java string: a lone surrogate U+DC80..U+DCFF is the byte it escapes, any
/// other lone surrogate U+FFFD; "" for null.
std::string fromJava(JNIEnv* env, jstring text);

/// UTF-8 to UTF-16 and back, as `toJava` and `fromJava` convert.
std::u16string utf16Of(std::string_view text);
std::string utf8Of(std::u16string_view text);

}  // namespace jni
