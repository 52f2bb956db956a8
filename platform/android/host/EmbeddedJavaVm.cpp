#include "platform/android/host/EmbeddedJavaVm.h"

#include "platform/android/ActivityIntents.h"
#include "platform/android/JavaVm.h"
#include "platform/android/NativeCallbackEntry.h"

namespace android {

EmbeddedJavaVm StartEmbeddedJavaVm(const EmbeddedJavaVmOptions& options) {
  EmbeddedJavaVm started;
  if (GetJavaVM() != nullptr) {
    started.error = "a Java VM is already running in this process";
    return started;
  }
  std::vector<std::string> texts{"-Djava.class.path=" + options.classPath,
                                 // The host keeps its own handling of Ctrl-C and termination.
                                 "-Xrs"};
  texts.insert(texts.end(), options.extraOptions.begin(), options.extraOptions.end());
  std::vector<JavaVMOption> vmOptions(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) vmOptions[i].optionString = texts[i].data();

  JavaVMInitArgs arguments{};
  arguments.version = JNI_VERSION_1_8;
  arguments.nOptions = static_cast<jint>(vmOptions.size());
  arguments.options = vmOptions.data();
  arguments.ignoreUnrecognized = JNI_FALSE;

  JavaVM* vm = nullptr;
  void* env = nullptr;
  jint status = JNI_CreateJavaVM(&vm, &env, &arguments);
  if (status != JNI_OK) {
    started.error = "JNI_CreateJavaVM failed with status " + std::to_string(status);
    return started;
  }
  started.vm = vm;
  started.env = static_cast<JNIEnv*>(env);
  SetJavaVM(vm);

  // As a phone's JNI_OnLoad does: the class is looked up once here, for every thread. Not every class
  // path carries it; the bridge reports that on its own calls.
  if (LookUpJavaClass(started.env, "com/pelko/lib/AndroidBridge")) RegisterNatives(started.env);
  LookUpJavaClass(started.env, CURRENT_ACTIVITY_CLASS);
  return started;
}

}  // namespace android

#if defined(__SANITIZE_ADDRESS__)
// A Java VM relies on its own SIGSEGV handler (implicit null checks, safepoints), so a sanitized host
// leaves that signal to it. The VM also keeps memory that it never frees; only its own allocations are
// excused from the leak report.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:os::\n"; }
#endif
