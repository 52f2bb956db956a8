/*
 * Makes a view intent for the address in the lambda handed to StartFromCurrentActivity, parsing
 * the text into a Uri and passing both to the Intent constructor.
 */
#include "platform/android/AndroidBrowser.h"

#include "platform/android/ActivityIntents.h"
#include "platform/android/JavaStrings.h"

namespace android {

void AndroidBrowser::OpenUrl(const std::string& url) {
  StartFromCurrentActivity("Opening " + url, [&](JNIEnv* env, jclass intentClass) -> jobject {
    jclass uriClass = env->FindClass("android/net/Uri");
    if (uriClass == nullptr) return nullptr;
    jmethodID parse = env->GetStaticMethodID(uriClass, "parse", "(Ljava/lang/String;)Landroid/net/Uri;");
    jmethodID create = env->GetMethodID(intentClass, "<init>", "(Ljava/lang/String;Landroid/net/Uri;)V");
    // Each failed step answers null instead of an intent; a failed JNI lookup also leaves its Java
    // exception pending.
    if (parse == nullptr || create == nullptr) return nullptr;
    jobject uri = env->CallStaticObjectMethod(uriClass, parse, NewJavaString(env, url));
    if (uri == nullptr || env->ExceptionCheck()) return nullptr;
    return env->NewObject(intentClass, create, IntentConstant(env, intentClass, "ACTION_VIEW"), uri);
  });
}

}  // namespace android
