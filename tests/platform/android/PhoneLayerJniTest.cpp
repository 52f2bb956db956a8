// The phone layer against Java doubles of the phone's classes: the choice of native library, and sharing
// and web links as Android intents started from the current activity.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "JavaTestDouble.h"
#include "app/core/GameSingleton.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "engine/device/Device.h"
#include "engine/device/DeviceError.h"
#include "platform/NativePlatform.h"
#include "platform/android/ActivityIntents.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/JavaStrings.h"
#include "platform/android/JavaVm.h"
#include "support/EngineFixture.h"

namespace {

using testsupport::JavaTestDouble;

// The double's text for the chooser with the send intent nested in its extras. Subject, text and
// title come from the fixture's request, so both must change together; the four escaped bytes are
// U+1F52B in UTF-8.
constexpr const char* SHARED =
    "android.intent.action.CHOOSER data=null type=null extras=[title=Share, intent=android.intent.action.SEND "
    "data=null type=text/plain extras=[android.intent.extra.SUBJECT=Quelmar, android.intent.extra.TEXT=Try it "
    "\xF0\x9F\x94\xAB]]";

// The activity double in front: present or not, refusing every intent or not; and what it started.
void ResetActivity(bool present, bool refusing = false) {
  JNIEnv* env = android::CurrentJniEnv();
  jclass holder = android::JavaClass(android::CURRENT_ACTIVITY_CLASS);
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_NE(holder, nullptr);
  env->CallStaticVoidMethod(holder, env->GetStaticMethodID(holder, "reset", "(ZZ)V"), present, refusing);
  ASSERT_FALSE(env->ExceptionCheck());
}

// Returns the texts in the order the double lists them. ASSERT macros need a void function, so a
// failure is recorded with ADD_FAILURE and an empty list is returned.
std::vector<std::string> StartedIntents() {
  JNIEnv* env = android::CurrentJniEnv();
  jclass holder = android::JavaClass(android::CURRENT_ACTIVITY_CLASS);
  auto started = static_cast<jobjectArray>(
      env->CallStaticObjectMethod(holder, env->GetStaticMethodID(holder, "started", "()[Ljava/lang/String;")));
  std::vector<std::string> texts;
  // Checked before the array is touched, since GetArrayLength must not be called with an exception
  // pending or on a null array.
  if (env->ExceptionCheck() || started == nullptr) {
    ADD_FAILURE() << "the activity double did not answer";
    return texts;
  }
  for (jsize i = 0; i < env->GetArrayLength(started); ++i) {
    auto text = static_cast<jstring>(env->GetObjectArrayElement(started, i));
    texts.push_back(android::ToUtf8(env, text));
    env->DeleteLocalRef(text);
  }
  env->DeleteLocalRef(started);
  return texts;
}

class PhoneLayerTest : public testsupport::EngineTest {
 protected:
  // Each test starts with an activity that accepts intents and with the phone library installed;
  // tests that need something else override it.
  void SetUp() override {
    JavaTestDouble::Reset();
    ResetActivity(true);
    platform::InstallNativeLibrary(platform::NativeLibrary::Phone);
  }
  void TearDown() override {
    // The bridge factory is static and would otherwise carry this test's choice of library into
    // the next one.
    quelmar::GameSingleton::SetBridgeFactory(nullptr);
    EngineTest::TearDown();
  }

  const engine::ShareRequest request{"Quelmar", "Try it \xF0\x9F\x94\xAB", "Share"};
};

// The static_assert ties the test to builds that choose the simulation, so any other build stops
// at compile time.
TEST_F(PhoneLayerTest, ThisBuildChoosesTheSimulatedLibraryWhichTheAppsBridgesThenReach) {
  static_assert(platform::BuildNativeLibrary() == platform::NativeLibrary::Simulated);
  auto simulated = quelmar::SimulatedNativeLibrary::Create(Eng());
  platform::InstallNativeLibrary(platform::BuildNativeLibrary(), simulated);
  EXPECT_EQ(quelmar::GameSingleton::CreateBridge(), simulated);
  // The bridge made by the line above was a temporary and is already gone, so this drops the last
  // owner. CreateBridge then returns null, which shows that the factory holds the library only
  // weakly.
  simulated.reset();
  EXPECT_EQ(quelmar::GameSingleton::CreateBridge(), nullptr) << "the app's bridges do not keep it alive";
}

TEST_F(PhoneLayerTest, ThePhoneChoiceMakesJniBridgesThatReachTheJavaClass) {
  // Answers false on purpose and expects one recorded call, which shows that the answer came from
  // Java and that neither creating the bridge nor HasJavaClass records a call.
  JavaTestDouble::SetBooleanResult("IsOnline", false);
  auto bridge = quelmar::GameSingleton::CreateBridge();
  auto* jni = dynamic_cast<android::AndroidBridge*>(bridge.get());
  ASSERT_NE(jni, nullptr);
  EXPECT_TRUE(jni->HasJavaClass());
  EXPECT_FALSE(bridge->IsOnline());
  EXPECT_EQ(JavaTestDouble::Calls().size(), 1u);
}

TEST_F(PhoneLayerTest, SharingStartsTheChooserOfAPlainTextSendIntent) {
  engine::Device::Share(request);
  EXPECT_EQ(StartedIntents(), std::vector<std::string>{SHARED});
}

TEST_F(PhoneLayerTest, AWebLinkStartsAViewIntentForTheAddress) {
  engine::Device::OpenUrl("https://example.org/privacy?lang=vi");
  EXPECT_EQ(StartedIntents(),
            std::vector<std::string>{"android.intent.action.VIEW data=https://example.org/privacy?lang=vi type=null "
                                     "extras=[]"});
}

// An exception that leaves a std::thread ends the process, so it is caught there and carried out
// as text. The string is read only after the join, so the two threads never use it at once.
TEST_F(PhoneLayerTest, SharingWorksFromAThreadThatNativeCodeAttached) {
  std::string failure;
  std::thread native([&] {
    try {
      engine::Device::Share(request);
    } catch (const std::exception& error) {
      failure = error.what();
    }
  });
  native.join();
  EXPECT_EQ(failure, "");
  EXPECT_EQ(StartedIntents(), std::vector<std::string>{SHARED});
}

// What the settings popup catches to put the message on the clipboard instead; nothing stays pending in
// Java, so the next call goes through.
TEST_F(PhoneLayerTest, WithoutAnActivityOrWhenItRefusesTheCallFailsWithTheReasonAndLeavesJavaClean) {
  // First case: no activity at all. The message is compared in full.
  ResetActivity(false);
  try {
    engine::Device::Share(request);
    ADD_FAILURE() << "no activity, yet sharing did not fail";
  } catch (const engine::DeviceError& error) {
    EXPECT_EQ(std::string(error.what()), "Sharing failed: there is no current activity");
  }

  // Second case: the activity is there but refuses. Only the start of the message is compared,
  // from the address to the Java exception's class and the beginning of its text.
  ResetActivity(true, true);
  try {
    engine::Device::OpenUrl("https://example.org/");
    ADD_FAILURE() << "a refused intent did not fail";
  } catch (const engine::DeviceError& error) {
    EXPECT_NE(std::string(error.what())
                  .find("Opening https://example.org/ failed: "
                        "android.content.ActivityNotFoundException: no activity takes"),
              std::string::npos)
        << error.what();
  }
  // A Java exception left pending would spoil the next JNI call on this thread, so the flag is
  // checked and then a real call is made through a new bridge.
  EXPECT_FALSE(android::CurrentJniEnv()->ExceptionCheck());
  JavaTestDouble::SetBooleanResult("IsOnline", true);
  EXPECT_TRUE(quelmar::GameSingleton::CreateBridge()->IsOnline());
}

}  // namespace
