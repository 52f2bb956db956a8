#pragma once
// The test's side of the Java test double com.pelko.lib.AndroidBridge: configure its answers, read back
// what it received, and have a Java thread call back into the app.

#include <jni.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

struct JavaCall {
  std::string name;
  std::vector<std::string> arguments;

  bool operator==(const JavaCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const JavaCall& call);

class JavaTestDouble {
 public:
  // Forgets the calls, the answers and the throwing methods.
  static void Reset();
  static void SetBooleanResult(const std::string& method, bool value);
  static void SetIntResult(const std::string& method, int value);
  // The named Java method throws after recording its call.
  static void SetThrowing(const std::string& method);

  static std::vector<JavaCall> Calls();
  // One recorded argument as Java holds it, e.g. "U+0041 U+1F600".
  static std::string ArgumentCodePoints(int call, int argument);

  // A Java thread sends each (method, payload) to objectName through nativeDeliverCallback, in order;
  // a missing value is sent as a null string.
  static void StartCallbackThread(const std::optional<std::string>& objectName,
                                  const std::vector<std::optional<std::string>>& methods,
                                  const std::vector<std::optional<std::string>>& payloads);
  static void JoinCallbackThread();

  // Threads of the VM's main thread group (the threads that native code attached land there).
  static int ActiveJavaThreadCount();
};

}  // namespace testsupport
