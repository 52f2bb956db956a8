// The JNI tests' entry point: one Java VM for the whole process, started before the first test, with the
// compiled test doubles on its class path and JNI's own checks switched on.

#include <gtest/gtest.h>

#include "platform/android/host/EmbeddedJavaVm.h"

namespace {

class JavaVmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    auto started = android::StartEmbeddedJavaVm({QUELMAR_JNI_TEST_CLASSES, {"-Xcheck:jni"}});
    ASSERT_NE(started.vm, nullptr) << started.error;
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);
  return RUN_ALL_TESTS();
}
