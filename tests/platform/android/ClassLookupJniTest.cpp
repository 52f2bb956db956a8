// The bridge's Java class on threads that native code attached: such a thread sees only the system class
// loader, so the class must come from the reference kept when the library was loaded.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "JavaTestDouble.h"
#include "engine/core/Log.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/JavaVm.h"

namespace {

using android::AndroidBridge;
using android::AndroidBridgeOptions;
using testsupport::JavaTestDouble;

// JNI's FindClass takes this form with slashes, while ClassLoader.loadClass takes the same name
// with dots.
constexpr const char* LOADED_CLASS = "com/pelko/lib/loaded/AndroidBridge";

// new URLClassLoader(new URL[]{new File(folder).toURI().toURL()}).loadClass(binaryName), as a local reference.
jclass LoadThroughAClassLoaderOfItsOwn(JNIEnv* env, const std::string& folder, const char* binaryName) {
  // Every step is checked at once, as -Xcheck:jni asks.
  auto failed = [env] {
    // With an exception pending, most JNI calls are not allowed, so it is taken before the caller
    // returns null.
    if (!env->ExceptionCheck()) return false;
    android::TakeJavaException(env, android::ExceptionReport::Describe);
    return true;
  };
  jclass fileClass = env->FindClass("java/io/File");
  jobject file = env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                                env->NewStringUTF(folder.c_str()));
  if (failed()) return nullptr;
  jobject uri = env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
  if (failed()) return nullptr;
  jclass uriClass = env->FindClass("java/net/URI");
  jobject url = env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
  if (failed()) return nullptr;
  jclass urlClass = env->FindClass("java/net/URL");
  jobjectArray urls = env->NewObjectArray(1, urlClass, url);
  jclass loaderClass = env->FindClass("java/net/URLClassLoader");
  // This constructor makes the system class loader the parent, which is asked first; the folder is
  // searched only when the parent does not know the class.
  jobject loader = env->NewObject(loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
  if (failed()) return nullptr;
  jobject found =
      env->CallObjectMethod(loader, env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;"),
                            env->NewStringUTF(binaryName));
  if (failed()) return nullptr;
  return static_cast<jclass>(found);
}

class ClassLookupTest : public ::testing::Test {
 protected:
  ClassLookupTest() { engine::Log::SetConsoleOutput(false); }
  ~ClassLookupTest() override { engine::Log::SetConsoleOutput(true); }
  void SetUp() override { JavaTestDouble::Reset(); }
};

TEST_F(ClassLookupTest, AClassKeptAtLoadServesABridgeMadeAndCalledOnANativeThread) {
  JNIEnv* env = android::CurrentJniEnv();
  ASSERT_NE(env, nullptr);
  jclass loaded =
      LoadThroughAClassLoaderOfItsOwn(env, QUELMAR_JNI_LOADED_CLASSES, "com.pelko.lib.loaded.AndroidBridge");
  ASSERT_NE(loaded, nullptr);
  // A local reference is valid only on its own thread and is deleted right below, so the kept
  // class must be held by a separate reference.
  android::KeepJavaClass(env, LOADED_CLASS, loaded);
  env->DeleteLocalRef(loaded);

  // The starting values are all failing ones: if the thread gets no JNIEnv and returns early, the
  // expectations below fail instead of passing unnoticed.
  bool foundByName = true;
  bool hasClass = false;
  std::optional<bool> online;
  std::optional<std::int32_t> number;
  std::thread native([&] {
    JNIEnv* threadEnv = android::CurrentJniEnv();
    if (threadEnv == nullptr) return;
    // As on a phone: this thread's class loader does not know the class at all.
    jclass byName = threadEnv->FindClass(LOADED_CLASS);
    foundByName = byName != nullptr;
    // A failed FindClass leaves an exception pending, which must be cleared before the bridge
    // makes its own JNI calls.
    if (byName == nullptr) threadEnv->ExceptionClear();

    AndroidBridge bridge(AndroidBridgeOptions{.javaClass = LOADED_CLASS});
    hasClass = bridge.HasJavaClass();
    online = bridge.IsOnline();
    number = bridge.GetRemoteConfigIntValue("three");
  });
  // The thread writes the captured locals without a lock, so they may be read only after this
  // join.
  native.join();

  EXPECT_FALSE(foundByName) << "the setting must hide the class from the native thread's class loader";
  EXPECT_TRUE(hasClass);
  // An empty optional also differs from true, so a call that gave no answer fails here.
  EXPECT_EQ(online, true);
  EXPECT_EQ(number, 5);
}

TEST_F(ClassLookupTest, TheLibrarysOwnClassIsKeptWhenTheVmStartsAndServesEveryThread) {
  // This test keeps no class itself and has made no bridge yet, so the class must already be
  // there.
  ASSERT_NE(android::JavaClass("com/pelko/lib/AndroidBridge"), nullptr);
  JavaTestDouble::SetBooleanResult("IsOnline", true);
  // Made on the test's thread but called on another; the second thread makes a bridge of its own.
  // Each thread is joined before the next step, so the calls do not overlap.
  AndroidBridge bridge;
  std::optional<bool> fromFirst;
  std::optional<bool> fromSecond;
  std::thread first([&] { fromFirst = bridge.IsOnline(); });
  first.join();
  std::thread second([&] { fromSecond = AndroidBridge().IsOnline(); });
  second.join();
  EXPECT_EQ(fromFirst, true);
  EXPECT_EQ(fromSecond, true);
  // One call per IsOnline; constructing the two bridges must not add calls to the record.
  EXPECT_EQ(JavaTestDouble::Calls().size(), 2u);
}

}  // namespace
