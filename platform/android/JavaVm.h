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

// The Java classes the bridge calls, looked up once on a thread that sees the app's class loader
// (JNI_OnLoad on a phone, the host that starts its own VM) and kept as global references for every
// thread: a thread that native code attached sees only the system class loader, where FindClass does not
// find the app's classes on a phone. Thread-safe; the references live as long as the process.
//
// LookUpJavaClass finds name ("com/pelko/lib/AndroidBridge") with FindClass on the calling thread and
// keeps it; false, with no exception pending, when it is not there. KeepJavaClass keeps a class found
// another way (through a class loader). JavaClass answers the kept reference, or null.
bool LookUpJavaClass(JNIEnv* env, const std::string& name);
void KeepJavaClass(JNIEnv* env, const std::string& name, jclass found);
jclass JavaClass(const std::string& name);

enum class ExceptionReport { Quiet, Describe };

// Clears the pending Java exception and answers its text ("java.lang.X: message"); with Describe the
// VM also prints its stack trace first.
std::string TakeJavaException(JNIEnv* env, ExceptionReport report = ExceptionReport::Quiet);

}  // namespace android
