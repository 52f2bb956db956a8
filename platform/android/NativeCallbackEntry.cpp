#include "platform/android/NativeCallbackEntry.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/android/ActivityIntents.h"
#include "platform/android/JavaStrings.h"
#include "platform/android/JavaVm.h"

namespace android {
namespace {

constexpr const char* BRIDGE_CLASS = "com/pelko/lib/AndroidBridge";
constexpr std::size_t DROPPED_NAMES_KEPT = 8;

// Guards the queue pointer for the whole of a post, so that replacing the queue waits for posts in flight.
struct Delivery {
  std::mutex mutex;
  engine::NativeCallbackQueue* queue = nullptr;
  std::size_t droppedCount = 0;
  std::vector<std::string> droppedNames;
};

Delivery& State() {
  static Delivery delivery;
  return delivery;
}

void Deliver(engine::NativeCallback callback) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (state.queue != nullptr) {
    state.queue->Post(std::move(callback));
    return;
  }
  ++state.droppedCount;
  if (state.droppedNames.size() < DROPPED_NAMES_KEPT) {
    state.droppedNames.push_back(callback.objectName + "." + callback.methodName);
  }
}

// Empty on success, otherwise what went wrong; leaves no exception pending.
std::optional<std::string> BindNativeMethod(JNIEnv* env) {
  if (!LookUpJavaClass(env, BRIDGE_CLASS)) return "class " + std::string(BRIDGE_CLASS) + " not found";
  jclass bridgeClass = JavaClass(BRIDGE_CLASS);
  JNINativeMethod method{const_cast<char*>("nativeDeliverCallback"),
                         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                         reinterpret_cast<void*>(&Java_com_pelko_lib_AndroidBridge_nativeDeliverCallback)};
  jint status = env->RegisterNatives(bridgeClass, &method, 1);
  std::optional<std::string> error;
  if (status != JNI_OK) error = "nativeDeliverCallback cannot be bound: " + TakeJavaException(env);
  return error;
}

}  // namespace

void SetCallbackQueue(engine::NativeCallbackQueue* queue) {
  auto& state = State();
  std::size_t dropped = 0;
  std::vector<std::string> names;
  {
    std::lock_guard lock(state.mutex);
    state.queue = queue;
    dropped = state.droppedCount;
    names.swap(state.droppedNames);
    state.droppedCount = 0;
  }
  if (dropped == 0) return;
  std::string line =
      "AndroidBridge: " + std::to_string(dropped) + " native callback(s) dropped, no callback queue was set:";
  for (const auto& name : names) line += " " + name;
  if (dropped > names.size()) line += " ...";
  engine::Log::Warning(line);
}

bool RegisterNatives(JNIEnv* env) {
  if (env == nullptr) {
    engine::Log::Error("AndroidBridge: cannot register nativeDeliverCallback without a JNI environment");
    return false;
  }
  auto error = BindNativeMethod(env);
  if (error) engine::Log::Error("AndroidBridge: " + *error);
  return !error;
}

std::size_t DroppedCallbackCount() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.droppedCount;
}

}  // namespace android

extern "C" JNIEXPORT void JNICALL Java_com_pelko_lib_AndroidBridge_nativeDeliverCallback(JNIEnv* env, jclass /*type*/,
                                                                                         jstring objectName,
                                                                                         jstring methodName,
                                                                                         jstring payload) {
  // Nothing may unwind into the VM; a callback that cannot even be copied is lost.
  try {
    android::Deliver(
        {android::ToUtf8(env, objectName), android::ToUtf8(env, methodName), android::ToUtf8(env, payload)});
  } catch (...) {
  }
}

// Called when the phone build's library is loaded by System.loadLibrary.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  android::SetJavaVM(vm);
  void* env = nullptr;
  // System.loadLibrary runs this on a thread that sees the app's class loader: the one chance to find
  // the bridge's class for the native threads, which see only the system's. Binding the native method
  // also covers builds that hide their symbols. Java's loading thread may not be the main thread, so a
  // failure here is not logged.
  if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) {
    android::BindNativeMethod(static_cast<JNIEnv*>(env));
    android::LookUpJavaClass(static_cast<JNIEnv*>(env), android::CURRENT_ACTIVITY_CLASS);
  }
  return JNI_VERSION_1_6;
}
