/*
 * Runs one intent from start to finish on the calling thread: it finds the VM and the environment,
 * opens a local frame, asks the app's class for the activity in front, lets the caller's builder
 * make the intent and passes it to startActivity. Each step uses what the one before it found, so
 * the first failure ends the run through Fail, which throws.
 */
#include "platform/android/ActivityIntents.h"

#include "engine/device/DeviceError.h"
#include "platform/android/JavaVm.h"

namespace android {
namespace {

// Shared by the references taken here (activity, classes, intent) and those the builder makes.
constexpr jint LOCAL_REFERENCES = 24;

// Pops the local frame however the start ends.
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env) : _env(env), _pushed(env->PushLocalFrame(LOCAL_REFERENCES) == JNI_OK) {}
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  // A failed push made no frame, and popping anyway would discard one that belongs to the caller.
  ~LocalFrame() {
    if (_pushed) _env->PopLocalFrame(nullptr);
  }
  bool Pushed() const { return _pushed; }

 private:
  JNIEnv* _env;
  bool _pushed;
};

[[noreturn]] void Fail(const std::string& what, const std::string& reason) {
  throw engine::DeviceError(what + " failed: " + reason);
}

// The reason for a failed step: the pending exception's text, or `otherwise` when there is none.
std::string Reason(JNIEnv* env, const std::string& otherwise) {
  return env->ExceptionCheck() ? TakeJavaException(env) : otherwise;
}

}  // namespace

jobject IntentConstant(JNIEnv* env, jclass intentClass, const char* name) {
  // A missing field gives null with a Java exception pending, so a builder must stop there and
  // return null itself.
  jfieldID field = env->GetStaticFieldID(intentClass, name, "Ljava/lang/String;");
  return field == nullptr ? nullptr : env->GetStaticObjectField(intentClass, field);
}

void StartFromCurrentActivity(const std::string& what, const IntentBuilder& build) {
  if (GetJavaVM() == nullptr) Fail(what, "there is no Java VM");
  JNIEnv* env = CurrentJniEnv();
  if (env == nullptr) Fail(what, "this thread has no JNI environment");
  // Opened before the first local reference, so a throw from any later step releases them all.
  LocalFrame frame(env);
  if (!frame.Pushed()) Fail(what, Reason(env, "no room for local references"));

  if (JavaClass(CURRENT_ACTIVITY_CLASS) == nullptr && !LookUpJavaClass(env, CURRENT_ACTIVITY_CLASS)) {
    Fail(what, std::string("the Java class ") + CURRENT_ACTIVITY_CLASS + " is not there");
  }
  jclass activityHolder = JavaClass(CURRENT_ACTIVITY_CLASS);
  jmethodID current = env->GetStaticMethodID(activityHolder, "current", "()Landroid/app/Activity;");
  if (current == nullptr) Fail(what, Reason(env, "no current() on the activity class"));
  jobject activity = env->CallStaticObjectMethod(activityHolder, current);
  // The exception is tested before the null: after a throw the returned reference means nothing,
  // and without one a null says that no activity is in front.
  if (env->ExceptionCheck()) Fail(what, TakeJavaException(env));
  if (activity == nullptr) Fail(what, "there is no current activity");

  jclass intentClass = env->FindClass("android/content/Intent");
  if (intentClass == nullptr) Fail(what, Reason(env, "android.content.Intent is not there"));
  jobject intent = build(env, intentClass);
  // A builder can return an intent and still leave an exception pending; going on to further JNI
  // calls in that state is not allowed.
  if (intent == nullptr || env->ExceptionCheck()) Fail(what, Reason(env, "the intent could not be made"));

  jclass activityClass = env->GetObjectClass(activity);
  jmethodID start = env->GetMethodID(activityClass, "startActivity", "(Landroid/content/Intent;)V");
  if (start == nullptr) Fail(what, Reason(env, "the activity has no startActivity"));
  env->CallVoidMethod(activity, start, intent);
  if (env->ExceptionCheck()) Fail(what, TakeJavaException(env));
}

}  // namespace android
