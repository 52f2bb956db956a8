#pragma once
// The process's Java VM, the JNI environment of the calling thread, and pending Java exceptions. The
// phone build learns the VM in JNI_OnLoad; a host that starts a VM itself (tests, tools) hands it over
// with SetJavaVM.

#include <jni.h>

#include <string>

namespace android {

void SetJavaVM(JavaVM* vm);
JavaVM* GetJavaVM();

// The calling thread's environment, attaching the thread to the VM on first use; a thread attached here
// is detached again when it ends. Null when no VM is set or the thread cannot be attached.
JNIEnv* CurrentJniEnv();

enum class ExceptionReport { Quiet, Describe };

// Clears the pending Java exception and answers its text ("java.lang.X: message"); with Describe the
// VM also prints its stack trace first.
std::string TakeJavaException(JNIEnv* env, ExceptionReport report = ExceptionReport::Quiet);

}  // namespace android
