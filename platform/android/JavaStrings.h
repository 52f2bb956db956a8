#pragma once
// Text between our UTF-8 strings and Java strings. JNI's own "UTF" functions speak a modified UTF-8
// (characters beyond the first plane as surrogate pairs, NUL as two bytes) that ordinary UTF-8 text
// breaks, so text crosses as UTF-16 instead.

#include <jni.h>

#include <string>
#include <string_view>

namespace android {

// Invalid UTF-8 becomes U+FFFD, one per bad byte sequence.
std::u16string Utf8ToUtf16(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// A new local reference; null with an exception pending when the VM is out of memory.
jstring NewJavaString(JNIEnv* env, std::string_view utf8);
// A null reference reads as "".
std::string ToUtf8(JNIEnv* env, jstring text);

}  // namespace android
