/*
 * Builds a plain-text send intent and wraps it in a chooser, all in the lambda handed to
 * StartFromCurrentActivity. Any step that fails ends the lambda with null, so a half-filled intent
 * is never returned.
 */
#include "platform/android/AndroidShareSheet.h"

#include "platform/android/ActivityIntents.h"
#include "platform/android/JavaStrings.h"

namespace android {

void AndroidShareSheet::Share(const engine::ShareRequest& request) {
  StartFromCurrentActivity("Sharing", [&](JNIEnv* env, jclass intentClass) -> jobject {
    jmethodID create = env->GetMethodID(intentClass, "<init>", "(Ljava/lang/String;)V");
    jmethodID setType = env->GetMethodID(intentClass, "setType", "(Ljava/lang/String;)Landroid/content/Intent;");
    // Intent has many putExtra overloads; this signature picks the one taking a String value.
    jmethodID putExtra =
        env->GetMethodID(intentClass, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID chooser = env->GetStaticMethodID(
        intentClass, "createChooser", "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;");
    if (create == nullptr || setType == nullptr || putExtra == nullptr || chooser == nullptr) return nullptr;

    jobject send = env->NewObject(intentClass, create, IntentConstant(env, intentClass, "ACTION_SEND"));
    if (send == nullptr) return nullptr;
    // setType and putExtra change the intent in place and return the same object, so their results
    // are ignored. The exception check after each call is the only sign of failure.
    env->CallObjectMethod(send, setType, NewJavaString(env, "text/plain"));
    if (env->ExceptionCheck()) return nullptr;
    env->CallObjectMethod(send, putExtra, IntentConstant(env, intentClass, "EXTRA_SUBJECT"),
                          NewJavaString(env, request.subject));
    if (env->ExceptionCheck()) return nullptr;
    env->CallObjectMethod(send, putExtra, IntentConstant(env, intentClass, "EXTRA_TEXT"),
                          NewJavaString(env, request.text));
    if (env->ExceptionCheck()) return nullptr;
    // The chooser intent is what gets returned, with the send intent inside it.
    return env->CallStaticObjectMethod(intentClass, chooser, send, NewJavaString(env, request.chooserTitle));
  });
}

}  // namespace android
