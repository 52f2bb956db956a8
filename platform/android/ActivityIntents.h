#pragma once
// Starting the phone's activities with intents over JNI, from the app's current activity: what the share
// sheet and the browser of the phone are made of.
//
// The current activity comes from the app's own Java class (CURRENT_ACTIVITY_CLASS), whose static
// current() answers the activity in front, or null while there is none. Like the bridge's class it is
// looked up where the app's class loader is seen (JNI_OnLoad) and kept for every thread.

#include <jni.h>

#include <functional>
#include <string>

namespace android {

inline constexpr const char* CURRENT_ACTIVITY_CLASS = "com/quelmar/app/QuelmarActivity";

// Builds an intent and answers it as a local reference; null with a Java exception pending when it fails.
using IntentBuilder = std::function<jobject(JNIEnv* env, jclass intentClass)>;

// Builds the intent and starts it from the current activity. Every local reference taken goes with a
// local frame. Throws engine::DeviceError naming `what` and the reason (no Java VM, no activity, a
// missing class or method, the Java exception's text); no Java exception is left pending.
void StartFromCurrentActivity(const std::string& what, const IntentBuilder& build);

// Helpers for builders: a static String field of the intent class (ACTION_SEND...), and a Java string.
jobject IntentConstant(JNIEnv* env, jclass intentClass, const char* name);

}  // namespace android
