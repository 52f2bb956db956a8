/*
 * Drives the Java test double by calling its static Test methods through JNI. Each operation
 * fetches the environment for the current thread, opens a local frame, looks up the class and
 * method, makes the call and turns a pending Java exception into a std::runtime_error. Results are
 * copied into C++ values before the frame closes, so no Java reference leaves an operation. The
 * recorded calls and configured answers live on the Java side; nothing is cached here.
 */
#include "JavaTestDouble.h"

#include <stdexcept>

#include "platform/android/JavaStrings.h"
#include "platform/android/JavaVm.h"

namespace testsupport {
namespace {

constexpr const char* DOUBLE_CLASS = "com/pelko/lib/AndroidBridge";

// Throws instead of returning null, so the callers can use the result unchecked and a missing VM
// shows up as a failed test rather than a crash.
JNIEnv* Env() {
  JNIEnv* env = android::CurrentJniEnv();
  if (env == nullptr) throw std::runtime_error("no Java VM");
  return env;
}

// Belongs after each JNI call that can throw: with an exception pending, most other JNI functions
// must not be called. The text in front names the step that failed.
void ThrowIfPending(JNIEnv* env, const char* what) {
  if (env->ExceptionCheck()) {
    throw std::runtime_error(std::string(what) + ": " +
                             android::TakeJavaException(env, android::ExceptionReport::Describe));
  }
}

// The double's class and one of its static methods; throws when either is missing.
struct Method {
  // A local reference, so a Method must not outlive the frame it was created in.
  jclass type;
  jmethodID id;

  Method(JNIEnv* env, const char* name, const char* signature) {
    type = env->FindClass(DOUBLE_CLASS);
    // The class is checked before it is used, because GetStaticMethodID needs a valid class and no
    // pending exception.
    ThrowIfPending(env, DOUBLE_CLASS);
    id = env->GetStaticMethodID(type, name, signature);
    ThrowIfPending(env, name);
  }
};

// A missing text becomes a Java null, which stays distinct from an empty Java string.
jstring JavaText(JNIEnv* env, const std::optional<std::string>& text) {
  return text ? android::NewJavaString(env, *text) : nullptr;
}

// Returns a local reference that belongs to the caller's frame. Slots start as null, so a missing
// text ends up as a null element.
jobjectArray JavaTexts(JNIEnv* env, const std::vector<std::optional<std::string>>& texts) {
  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
  ThrowIfPending(env, "String[]");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    jstring text = JavaText(env, texts[i]);
    env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
    // The array keeps the string alive by itself. Dropping the local reference each round keeps a
    // list of hundreds of texts from piling up references in a frame that asked for 16.
    if (text != nullptr) env->DeleteLocalRef(text);
  }
  env->DeleteLocalRef(stringClass);
  return array;
}

// Runs `body` inside a local frame, so the references it makes go away with it.
template <typename Body>
auto InFrame(JNIEnv* env, Body body) {
  // A failed push leaves an OutOfMemoryError pending, which is thrown here before Pop exists, so a
  // frame that was never opened is not popped.
  if (env->PushLocalFrame(16) != JNI_OK) ThrowIfPending(env, "PushLocalFrame");
  // The destructor closes the frame on a normal return and also when the body throws. The body
  // must return a C++ value, since a local reference made inside is dead after the pop.
  struct Pop {
    JNIEnv* env;
    ~Pop() { env->PopLocalFrame(nullptr); }
  } pop{env};
  return body();
}

}  // namespace

// Writes a call as name("a", "b"), with the separator only from the second argument on; a call
// without arguments reads name().
std::ostream& operator<<(std::ostream& out, const JavaCall& call) {
  out << call.name << "(";
  for (std::size_t i = 0; i < call.arguments.size(); ++i) out << (i ? ", " : "") << '"' << call.arguments[i] << '"';
  return out << ")";
}

void JavaTestDouble::Reset() {
  JNIEnv* env = Env();
  InFrame(env, [&] {
    Method method(env, "TestReset", "()V");
    env->CallStaticVoidMethod(method.type, method.id);
    ThrowIfPending(env, "TestReset");
  });
}

void JavaTestDouble::SetBooleanResult(const std::string& name, bool value) {
  JNIEnv* env = Env();
  InFrame(env, [&] {
    Method method(env, "TestSetBooleanResult", "(Ljava/lang/String;Z)V");
    env->CallStaticVoidMethod(method.type, method.id, JavaText(env, name), value ? JNI_TRUE : JNI_FALSE);
    ThrowIfPending(env, "TestSetBooleanResult");
  });
}

void JavaTestDouble::SetIntResult(const std::string& name, int value) {
  JNIEnv* env = Env();
  InFrame(env, [&] {
    Method method(env, "TestSetIntResult", "(Ljava/lang/String;I)V");
    env->CallStaticVoidMethod(method.type, method.id, JavaText(env, name), static_cast<jint>(value));
    ThrowIfPending(env, "TestSetIntResult");
  });
}

void JavaTestDouble::SetThrowing(const std::string& name) {
  JNIEnv* env = Env();
  InFrame(env, [&] {
    Method method(env, "TestSetThrowing", "(Ljava/lang/String;)V");
    env->CallStaticVoidMethod(method.type, method.id, JavaText(env, name));
    ThrowIfPending(env, "TestSetThrowing");
  });
}

// Reads the number of calls once, then fetches name and arguments by index from 0. Calls recorded
// after the count was read are not in the result.
std::vector<JavaCall> JavaTestDouble::Calls() {
  JNIEnv* env = Env();
  return InFrame(env, [&] {
    Method count(env, "TestCallCount", "()I");
    Method name(env, "TestCallName", "(I)Ljava/lang/String;");
    Method arguments(env, "TestCallArguments", "(I)[Ljava/lang/String;");
    jint total = env->CallStaticIntMethod(count.type, count.id);
    ThrowIfPending(env, "TestCallCount");
    std::vector<JavaCall> calls;
    for (jint i = 0; i < total; ++i) {
      JavaCall call;
      auto javaName = static_cast<jstring>(env->CallStaticObjectMethod(name.type, name.id, i));
      ThrowIfPending(env, "TestCallName");
      call.name = android::ToUtf8(env, javaName);
      // Freed in every round, as the number of recorded calls has no bound while the frame asked
      // for room for only 16 references.
      env->DeleteLocalRef(javaName);
      auto javaArguments = static_cast<jobjectArray>(env->CallStaticObjectMethod(arguments.type, arguments.id, i));
      ThrowIfPending(env, "TestCallArguments");
      jsize length = env->GetArrayLength(javaArguments);
      for (jsize j = 0; j < length; ++j) {
        auto argument = static_cast<jstring>(env->GetObjectArrayElement(javaArguments, j));
        // A null argument gets its own marker so that a comparison can tell it from an empty
        // string.
        call.arguments.push_back(argument == nullptr ? "<null>" : android::ToUtf8(env, argument));
        if (argument != nullptr) env->DeleteLocalRef(argument);
      }
      env->DeleteLocalRef(javaArguments);
      calls.push_back(std::move(call));
    }
    return calls;
  });
}

std::string JavaTestDouble::ArgumentCodePoints(int call, int argument) {
  JNIEnv* env = Env();
  return InFrame(env, [&] {
    Method method(env, "TestArgumentCodePoints", "(II)Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(method.type, method.id, call, argument));
    ThrowIfPending(env, "TestArgumentCodePoints");
    return android::ToUtf8(env, text);
  });
}

void JavaTestDouble::StartCallbackThread(const std::optional<std::string>& objectName,
                                         const std::vector<std::optional<std::string>>& methods,
                                         const std::vector<std::optional<std::string>>& payloads) {
  JNIEnv* env = Env();
  InFrame(env, [&] {
    Method method(env, "TestStartCallbackThread", "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V");
    env->CallStaticVoidMethod(method.type, method.id, JavaText(env, objectName), JavaTexts(env, methods),
                              JavaTexts(env, payloads));
    ThrowIfPending(env, "TestStartCallbackThread");
  });
}

void JavaTestDouble::JoinCallbackThread() {
  JNIEnv* env = Env();
  InFrame(env, [&] {
    Method method(env, "TestJoinCallbackThread", "()V");
    env->CallStaticVoidMethod(method.type, method.id);
    ThrowIfPending(env, "TestJoinCallbackThread");
  });
}

// Asks java.lang.Thread directly instead of the double. activeCount covers the calling thread's
// group and its subgroups and is an estimate, so threads starting or ending meanwhile can shift
// it.
int JavaTestDouble::ActiveJavaThreadCount() {
  JNIEnv* env = Env();
  return InFrame(env, [&] {
    jclass threadClass = env->FindClass("java/lang/Thread");
    ThrowIfPending(env, "java/lang/Thread");
    jmethodID activeCount = env->GetStaticMethodID(threadClass, "activeCount", "()I");
    ThrowIfPending(env, "activeCount");
    jint count = env->CallStaticIntMethod(threadClass, activeCount);
    ThrowIfPending(env, "activeCount");
    return static_cast<int>(count);
  });
}

}  // namespace testsupport
