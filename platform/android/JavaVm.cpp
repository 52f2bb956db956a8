#include "platform/android/JavaVm.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/android/JavaStrings.h"

namespace android {
namespace {

std::atomic<JavaVM*> processVm{nullptr};

// A thread that the VM did not start must detach before it ends, or the VM keeps a dead thread on its
// books (and waits for it when it shuts down).
struct ThreadAttachment {
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    // A VM that the host has already taken down (and unset) cannot be told any more.
    if (vm != nullptr && vm == processVm.load()) vm->DetachCurrentThread();
  }
};

thread_local ThreadAttachment attachment;

// The desktop JDK declares the out-parameter as void**, the phone's headers as JNIEnv**.
template <typename Vm>
jint AttachThread(Vm* vm, JNIEnv** env) {
  if constexpr (requires { vm->AttachCurrentThread(env, nullptr); }) {
    return vm->AttachCurrentThread(env, nullptr);
  } else {
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
  }
}

struct ClassCache {
  std::mutex mutex;
  std::map<std::string, jclass> classes;
};

ClassCache& Classes() {
  static ClassCache cache;
  return cache;
}

}  // namespace

void SetJavaVM(JavaVM* vm) { processVm.store(vm); }

bool LookUpJavaClass(JNIEnv* env, const std::string& name) {
  if (env == nullptr) return false;
  if (JavaClass(name) != nullptr) return true;
  jclass found = env->FindClass(name.c_str());
  if (found == nullptr) {
    env->ExceptionClear();
    return false;
  }
  KeepJavaClass(env, name, found);
  env->DeleteLocalRef(found);
  return true;
}

void KeepJavaClass(JNIEnv* env, const std::string& name, jclass found) {
  if (env == nullptr || found == nullptr) return;
  auto& cache = Classes();
  std::lock_guard lock(cache.mutex);
  if (cache.classes.contains(name)) return;
  cache.classes[name] = static_cast<jclass>(env->NewGlobalRef(found));
}

jclass JavaClass(const std::string& name) {
  auto& cache = Classes();
  std::lock_guard lock(cache.mutex);
  auto it = cache.classes.find(name);
  return it == cache.classes.end() ? nullptr : it->second;
}

JavaVM* GetJavaVM() { return processVm.load(); }

JNIEnv* CurrentJniEnv() {
  JavaVM* vm = processVm.load();
  if (vm == nullptr) return nullptr;
  void* env = nullptr;
  jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
  if (status == JNI_OK) return static_cast<JNIEnv*>(env);
  if (status != JNI_EDETACHED) return nullptr;
  JNIEnv* attached = nullptr;
  if (AttachThread(vm, &attached) != JNI_OK) return nullptr;
  attachment.vm = vm;
  return attached;
}

std::string TakeJavaException(JNIEnv* env, ExceptionReport report) {
  jthrowable thrown = env->ExceptionOccurred();
  if (thrown == nullptr) return "no exception";
  if (report == ExceptionReport::Describe) env->ExceptionDescribe();
  env->ExceptionClear();
  std::string text = "unknown Java exception";
  jclass throwableClass = env->FindClass("java/lang/Throwable");
  if (throwableClass != nullptr) {
    jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
    if (toString != nullptr) {
      auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
      if (!env->ExceptionCheck() && description != nullptr) text = ToUtf8(env, description);
      if (description != nullptr) env->DeleteLocalRef(description);
    }
    env->DeleteLocalRef(throwableClass);
  }
  // Describing the exception must not leave one of its own behind.
  env->ExceptionClear();
  env->DeleteLocalRef(thrown);
  return text;
}

}  // namespace android
