#pragma once
// Starts a Java VM inside this process with the JNI invocation API, for hosts that are not started by
// Java (the JNI tests and the bridge checker). A process can hold one VM, ever.

#include <jni.h>

#include <string>
#include <vector>

namespace android {

struct EmbeddedJavaVmOptions {
  std::string classPath;
  // Further VM options, such as "-Xcheck:jni".
  std::vector<std::string> extraOptions;
};

struct EmbeddedJavaVm {
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;  // the calling thread's, which the VM attaches
  std::string error;      // why the VM did not start; empty when it did
};

// Starts the VM, makes it the one the bridge uses (SetJavaVM) and binds the callback entry point to
// com.pelko.lib.AndroidBridge when the class is on the class path.
EmbeddedJavaVm StartEmbeddedJavaVm(const EmbeddedJavaVmOptions& options);

}  // namespace android
