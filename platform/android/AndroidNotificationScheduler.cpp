/*
 * Turns each scheduler request into a static call on one Java class, kept as a global reference
 * from construction to destruction. The public methods give Call a method name, a JNI signature
 * and a lambda; Call finds the method, opens a local frame, runs the lambda and turns a Java
 * exception into a log line and false. The lambdas copy a result out only when no exception is
 * pending, so a failed call leaves the caller's default in place.
 */
#include "platform/android/AndroidNotificationScheduler.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/device/LocalClock.h"
#include "platform/android/JavaStrings.h"
#include "platform/android/JavaVm.h"
#include "platform/android/NotificationChannelAnswer.h"

namespace android {
namespace {

const char* const LOG_PREFIX = "AndroidNotificationScheduler: ";

// Android's NotificationManager importance and Notification visibility values.
jint ImportanceValue(engine::NotificationImportance importance) {
  // Any importance other than High crosses as 3, including a value added to the enum later.
  return importance == engine::NotificationImportance::High ? 4 : 3;
}

jint VisibilityValue(engine::LockScreenVisibility visibility) {
  switch (visibility) {
    case engine::LockScreenVisibility::Public:
      return 1;
    case engine::LockScreenVisibility::Private:
      return 0;
    case engine::LockScreenVisibility::Secret:
      return -1;
  }
  // Reached only by a value outside the three named ones, which is then treated like Private.
  return 0;
}

jboolean Flag(bool value) { return value ? JNI_TRUE : JNI_FALSE; }

}  // namespace

// FindClass sees the classes of the calling thread's loader, so construct this on a thread that
// sees the app's. When the lookup fails the object stays usable, but its calls are logged and not
// made.
AndroidNotificationScheduler::AndroidNotificationScheduler(std::string javaClass)
    : _javaClassName(std::move(javaClass)) {
  JNIEnv* env = CurrentJniEnv();
  if (env == nullptr) {
    engine::Log::Error(std::string(LOG_PREFIX) + "no Java VM, notifications are disabled");
    return;
  }
  jclass found = env->FindClass(_javaClassName.c_str());
  if (found == nullptr) {
    // TakeJavaException also clears the error FindClass left pending; most JNI calls are not
    // allowed while one is.
    engine::Log::Error(std::string(LOG_PREFIX) + "Java class " + _javaClassName +
                       " not found: " + TakeJavaException(env));
    return;
  }
  // The local reference is valid only on this thread and for a limited time; later calls may come
  // from other threads, so a global one is kept.
  _javaClass = static_cast<jclass>(env->NewGlobalRef(found));
  env->DeleteLocalRef(found);
}

AndroidNotificationScheduler::~AndroidNotificationScheduler() {
  if (_javaClass == nullptr) return;
  // A global reference can only be released through an environment, so without a VM this step is
  // skipped.
  if (JNIEnv* env = CurrentJniEnv()) env->DeleteGlobalRef(_javaClass);
}

bool AndroidNotificationScheduler::Call(const char* name, const char* signature,
                                        const std::function<void(JNIEnv*, jmethodID)>& call) {
  JNIEnv* env = _javaClass != nullptr ? CurrentJniEnv() : nullptr;
  if (env == nullptr) {
    engine::Log::Error(std::string(LOG_PREFIX) + name + " not called, Java class " + _javaClassName +
                       " is not available");
    return false;
  }
  // The signature must match the Java declaration exactly, return type included; a mismatch gives
  // null and a pending error, just as a missing method does.
  jmethodID id = env->GetStaticMethodID(_javaClass, name, signature);
  if (id == nullptr) {
    engine::Log::Error(std::string(LOG_PREFIX) + "Java method " + name + signature + " not found on " + _javaClassName +
                       ": " + TakeJavaException(env));
    return false;
  }
  // The argument strings and any result go with the frame.
  if (env->PushLocalFrame(16) != JNI_OK) {
    engine::Log::Error(std::string(LOG_PREFIX) + name + " not called: " + TakeJavaException(env));
    return false;
  }
  // The frame asks for room for 16 local references; the largest caller, Send, makes six. A lambda
  // may return early with an exception pending, which the check below reports as a failure.
  call(env, id);
  bool ok = true;
  if (env->ExceptionCheck()) {
    engine::Log::Error(std::string(LOG_PREFIX) + name +
                       " failed: " + TakeJavaException(env, ExceptionReport::Describe));
    ok = false;
  }
  // The null means no reference outlives the frame, so a lambda must copy what it needs into C++
  // values before it returns.
  env->PopLocalFrame(nullptr);
  return ok;
}

engine::NotificationChannel AndroidNotificationScheduler::GetChannel(const std::string& id) {
  std::string answer;
  bool ok = Call("getChannel", "(Ljava/lang/String;)Ljava/lang/String;", [&](JNIEnv* env, jmethodID method) {
    jstring javaId = NewJavaString(env, id);
    if (javaId == nullptr) return;
    auto result = static_cast<jstring>(env->CallStaticObjectMethod(_javaClass, method, javaId));
    // After an exception the result means nothing and must not be read. A null result becomes the
    // empty text, which ParseChannelAnswer takes as no channel.
    if (!env->ExceptionCheck()) answer = ToUtf8(env, result);
  });
  if (!ok) return {};
  std::string problem;
  std::optional<engine::NotificationChannel> channel = ParseChannelAnswer(answer, problem);
  // An empty answer sets no problem, so an unknown channel is not logged; the log line quotes at
  // most 200 bytes of a malformed one.
  if (!problem.empty()) {
    engine::Log::Error(std::string(LOG_PREFIX) + "getChannel answered '" + answer.substr(0, 200) + "', which " +
                       problem);
  }
  return channel.value_or(engine::NotificationChannel{});
}

void AndroidNotificationScheduler::RegisterChannel(const engine::NotificationChannel& channel) {
  // The arguments are passed unchecked, so their order and types must follow this signature: three
  // strings, importance, four flags, visibility.
  Call("registerChannel", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IZZZZI)V",
       [&](JNIEnv* env, jmethodID method) {
         jstring id = NewJavaString(env, channel.Id);
         // Each string is made only if the one before succeeded, because no further JNI string may
         // be created while an out-of-memory error is pending.
         jstring name = id != nullptr ? NewJavaString(env, channel.Name) : nullptr;
         jstring description = name != nullptr ? NewJavaString(env, channel.Description) : nullptr;
         if (description == nullptr) return;
         env->CallStaticVoidMethod(_javaClass, method, id, name, description, ImportanceValue(channel.Importance),
                                   Flag(channel.CanBypassDnd), Flag(channel.CanShowBadge), Flag(channel.EnableLights),
                                   Flag(channel.EnableVibration), VisibilityValue(channel.LockScreenVisibility));
       });
}

int AndroidNotificationScheduler::Send(const engine::Notification& notification, const std::string& channelId) {
  // Stays 0, the answer for a failed send, unless Java returns normally.
  jint id = 0;
  Call("send",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IZZLjava/lang/"
       "String;)I",
       [&](JNIEnv* env, jmethodID method) {
         jstring strings[6] = {};
         const std::string texts[6] = {channelId,
                                       notification.Title,
                                       notification.Text,
                                       notification.SmallIcon,
                                       notification.LargeIcon,
                                       engine::LocalClock::Format(notification.FireTimeTicks)};
         for (int i = 0; i < 6; ++i) {
           strings[i] = NewJavaString(env, texts[i]);
           if (strings[i] == nullptr) return;
         }
         // The fire time is made with the other strings but goes last, after the number and the
         // two flags, as the signature demands.
         jint answer =
             env->CallStaticIntMethod(_javaClass, method, strings[0], strings[1], strings[2], strings[3], strings[4],
                                      static_cast<jint>(notification.Number), Flag(notification.ShouldAutoCancel),
                                      Flag(notification.ShowInForeground), strings[5]);
         if (!env->ExceptionCheck()) id = answer;
       });
  return id;
}

void AndroidNotificationScheduler::Cancel(int id) {
  Call("cancel", "(I)V", [&](JNIEnv* env, jmethodID method) { env->CallStaticVoidMethod(_javaClass, method, id); });
}

engine::NotificationStatus AndroidNotificationScheduler::Status(int id) {
  jint answer = 0;
  bool ok = Call("status", "(I)I", [&](JNIEnv* env, jmethodID method) {
    jint value = env->CallStaticIntMethod(_javaClass, method, id);
    if (!env->ExceptionCheck()) answer = value;
  });
  // 0 unavailable, 1 unknown, 2 scheduled, 3 delivered.
  if (!ok || answer < 0 || answer > 3) return engine::NotificationStatus::Unavailable;
  // The cast relies on the enum having the same numbering as the Java side: 2 becomes scheduled,
  // while 7 was already turned into Unavailable above.
  return static_cast<engine::NotificationStatus>(answer);
}

}  // namespace android
