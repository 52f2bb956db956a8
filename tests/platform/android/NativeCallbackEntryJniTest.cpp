/*
 * Checks the path of a callback from a Java thread through the native entry point into the
 * engine's queue and out to a receiver during a frame. The fixture registers the receiver and
 * makes the engine's queue the current one; the tests send from Java, run frames and compare what
 * was received. The receiver runs inside RunFrames on the test's own thread, so the list it fills
 * needs no lock. Callbacks sent while no queue is set are counted, then reported in the log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "JavaTestDouble.h"
#include "platform/android/NativeCallbackEntry.h"
#include "support/EngineFixture.h"

namespace {

using testsupport::JavaTestDouble;

struct Received {
  std::string methodName;
  std::string payload;
  std::thread::id thread;

  // Leaves out the thread, so expected values can be written with an empty id; the thread is
  // compared separately where it matters.
  bool operator==(const Received& other) const { return methodName == other.methodName && payload == other.payload; }
};

void PrintTo(const Received& received, std::ostream* out) {
  *out << received.methodName << "(\"" << received.payload << "\")";
}

// An engine whose native-callback queue is the one Java calls back into, with a receiver standing in
// for "PelkoSdkHelper".
class NativeCallbackEntryTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The double outlives each test, so calls and answers of an earlier one have to be cleared
    // first.
    JavaTestDouble::Reset();
    Eng().NativeCallbacks().SetReceiver("PelkoSdkHelper", [this](const engine::NativeCallback& callback) {
      received.push_back({callback.methodName, callback.payload, std::this_thread::get_id()});
    });
    // Set last, so that the receiver is already in place when Java can first reach the queue.
    android::SetCallbackQueue(&Eng().NativeCallbacks());
  }
  void TearDown() override {
    // The entry point holds a bare pointer to the engine's queue. It is cleared before the
    // engine's teardown so that a late callback cannot reach a queue that is gone.
    android::SetCallbackQueue(nullptr);
    EngineTest::TearDown();
  }

  // Sends the callbacks from a Java thread and waits until that thread has sent them all.
  static void SendFromJavaThread(const std::vector<std::optional<std::string>>& methods,
                                 const std::vector<std::optional<std::string>>& payloads,
                                 const std::optional<std::string>& objectName = "PelkoSdkHelper") {
    JavaTestDouble::StartCallbackThread(objectName, methods, payloads);
    JavaTestDouble::JoinCallbackThread();
  }

  std::vector<Received> received;
};

TEST_F(NativeCallbackEntryTest, CallbacksFromAJavaThreadArriveOnTheNextFrameInOrderOnTheMainThread) {
  SendFromJavaThread({"OnShowInterAds", "OnNetworkLost", "OnNativeAdImpression", "OnShowInterAds"},
                     {"9999", "", "3", "1991"});
  // The Java thread has already been joined, so the callbacks are waiting in the queue and only a
  // frame may hand them over.
  EXPECT_TRUE(received.empty()) << "nothing is delivered outside the frame";

  RunFrames(1);

  std::vector<Received> expected{{"OnShowInterAds", "9999", {}},
                                 {"OnNetworkLost", "", {}},
                                 {"OnNativeAdImpression", "3", {}},
                                 {"OnShowInterAds", "1991", {}}};
  EXPECT_EQ(received, expected);
  for (const auto& callback : received) EXPECT_EQ(callback.thread, std::this_thread::get_id());
}

// The payloads are the numbers 0 to 499, so a lost, doubled or swapped callback shows up at its
// index.
TEST_F(NativeCallbackEntryTest, CallbacksSentWhileFramesRunAreAllDeliveredInOrder) {
  constexpr int COUNT = 500;
  std::vector<std::optional<std::string>> methods(COUNT, std::string("OnNativeAdImpression"));
  std::vector<std::optional<std::string>> payloads;
  for (int i = 0; i < COUNT; ++i) payloads.emplace_back(std::to_string(i));

  JavaTestDouble::StartCallbackThread("PelkoSdkHelper", methods, payloads);
  // Frames run while the Java thread is still sending. The limit of 50 keeps the loop finite if
  // callbacks go missing.
  for (int frame = 0; frame < 50 && received.size() < COUNT; ++frame) RunFrames(1);
  JavaTestDouble::JoinCallbackThread();
  // Takes what was sent after the last frame of the loop: if 480 had arrived by then, the join
  // guarantees that the other 20 are queued for this one.
  RunFrames(1);

  ASSERT_EQ(received.size(), static_cast<std::size_t>(COUNT));
  for (int i = 0; i < COUNT; ++i) ASSERT_EQ(received[i].payload, std::to_string(i)) << "at " << i;
}

struct PayloadCase {
  const char* label;
  std::optional<std::string> sent;  // empty: a null Java string
  std::string arrived;
};

void PrintTo(const PayloadCase& payload, std::ostream* out) { *out << payload.label; }

class NativeCallbackPayloadTest : public NativeCallbackEntryTest, public ::testing::WithParamInterface<PayloadCase> {};

TEST_P(NativeCallbackPayloadTest, ArrivesAsTheSameUtf8Text) {
  SendFromJavaThread({"OnGetRefDataSuccess"}, {GetParam().sent});
  RunFrames(1);

  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].payload, GetParam().arrived);
}

// The emoji is a surrogate pair in Java and must arrive as ordinary four-byte UTF-8, not as two
// encoded surrogates. The embedded NUL must arrive as one zero byte with the b still behind it.
INSTANTIATE_TEST_SUITE_P(Texts, NativeCallbackPayloadTest,
                         ::testing::Values(PayloadCase{"NullString", std::nullopt, ""},
                                           PayloadCase{"Decimal", "9999", "9999"},
                                           PayloadCase{"Json", R"({"code":"ABC","n":1})", R"({"code":"ABC","n":1})"},
                                           PayloadCase{"Vietnamese", "Tiếng Việt", "Tiếng Việt"},
                                           PayloadCase{"BeyondTheFirstPlane", "😀 ok", "😀 ok"},
                                           PayloadCase{"EmbeddedNul", std::string("a\0b", 3), std::string("a\0b", 3)}),
                         [](const auto& info) { return std::string(info.param.label); });

// A null name does not make the callback disappear: it is still delivered, with its name empty.
TEST_F(NativeCallbackEntryTest, ANullMethodNameArrivesAsEmptyText) {
  SendFromJavaThread({std::nullopt}, {"x"});
  RunFrames(1);

  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].methodName, "");
}

TEST_F(NativeCallbackEntryTest, CallbacksWithoutAQueueAreDroppedAndLoggedWhenAQueueIsSetAgain) {
  android::SetCallbackQueue(nullptr);
  SendFromJavaThread({"OnNetworkAvailable", "OnDeviceShake"}, {"", ""});
  EXPECT_EQ(android::DroppedCallbackCount(), 2u);

  android::SetCallbackQueue(&Eng().NativeCallbacks());
  // Setting a queue again reports the dropped callbacks but does not replay them, so even two
  // frames deliver nothing, and the count starts again from zero.
  RunFrames(2);

  EXPECT_TRUE(received.empty());
  EXPECT_EQ(android::DroppedCallbackCount(), 0u);
  EXPECT_TRUE(log.ContainsSubstring(
      "2 native callback(s) dropped, no callback queue was set: PelkoSdkHelper.OnNetworkAvailable "
      "PelkoSdkHelper.OnDeviceShake"));
}

}  // namespace
