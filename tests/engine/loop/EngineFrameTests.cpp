/*
 * Drives whole frames and checks what runs in which order and how the clock moves. Work is queued
 * through the engine's phases, native callbacks, routines, tasks and scene objects, then RunFrames
 * or RunFor advances the frames. Results are collected in local vectors and counters and compared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/loop/Engine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Tasks.h"
#include "support/EngineFixture.h"

namespace {

class EngineFrameTest : public testsupport::EngineTest {};

// One frame visits its phases in the documented order, whatever order the work was set up in.
TEST_F(EngineFrameTest, OneFrameRunsItsPhasesInTheFixedOrder) {
  std::vector<std::string> order;
  // Components are created without arguments here, so the journal is passed as a pointer set right
  // after AddComponent.
  struct Probe : engine::Component {
    std::vector<std::string>* order = nullptr;
    void OnFrame() override { order->push_back("components"); }
  };
  auto& object = engine::SceneObject::Create("probe");
  object.AddComponent<Probe>().order = &order;
  RunFrames(1);  // let the probe start
  // Drops what the warm-up frame recorded, leaving only the frame under test.
  order.clear();

  // Registered as render, tweens, input, against the order they must run in, so that registration
  // order cannot pass for phase order.
  Eng().AddPhaseHandler(engine::FramePhase::Render, [&] { order.push_back("render"); });
  Eng().AddPhaseHandler(engine::FramePhase::Tweens, [&] { order.push_back("tweens"); });
  Eng().AddPhaseHandler(engine::FramePhase::Input, [&] { order.push_back("input"); });
  Eng().NativeCallbacks().SetReceiver("Receiver", [&](const engine::NativeCallback&) { order.push_back("native"); });
  Eng().NativeCallbacks().Post({"Receiver", "Method", ""});
  // The wait moves the push into the frame under test instead of the moment the routine is
  // started. The lambda stays in a named variable because a coroutine reaches its captures through
  // the closure object, which must still exist when it resumes.
  auto routine = [&]() -> engine::Routine {
    co_await engine::WaitForOneFrame();
    order.push_back("routines");
  };
  Eng().Routines().Run(routine());
  auto taskBody = [&]() -> engine::Task<void> {
    co_await engine::NextFrame();
    order.push_back("tasks");
  };
  auto task = taskBody();
  struct Doomed : engine::Component {
    std::vector<std::string>* order = nullptr;
    void OnDestroyed() override { order->push_back("destroy"); }
  };
  auto& doomed = engine::SceneObject::Create("doomed");
  doomed.AddComponent<Doomed>().order = &order;
  // Asked for before the frame, but "destroy" is expected after the tweens: destruction is
  // deferred to a late point of the frame, just before rendering.
  doomed.Destroy();

  RunFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "native", "components", "routines", "tasks", "tweens", "destroy",
                                             "render"}));
}

TEST_F(EngineFrameTest, NativeCallbacksFromOtherThreadsArriveOnTheNextFrameInOrder) {
  std::vector<std::string> received;
  Eng().NativeCallbacks().SetReceiver(
      "PelkoSdkHelper", [&](const engine::NativeCallback& callback) { received.push_back(callback.payload); });
  std::thread poster([&] {
    for (int i = 0; i < 100; ++i) Eng().NativeCallbacks().Post({"PelkoSdkHelper", "OnShowInterAds", std::to_string(i)});
  });
  // After the join all 100 messages are posted, so the emptiness check below cannot pass merely
  // because the thread was slow.
  poster.join();
  EXPECT_TRUE(received.empty()) << "nothing is delivered outside the frame";
  RunFrames(1);
  ASSERT_EQ(received.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(received[static_cast<std::size_t>(i)], std::to_string(i));

  // A message for an unregistered name is logged and does not throw.
  Eng().NativeCallbacks().Post({"Nobody", "OnThing", "x"});
  RunFrames(1);
  EXPECT_TRUE(log.ContainsSubstring("has no receiver"));
}

TEST_F(EngineFrameTest, RunForRefusesMoreFramesThanItCanCountAndRunsNone) {
  const auto before = Eng().GetTime().FrameCount();
  // The refusal must come before the first frame runs, which the unchanged frame count proves.
  EXPECT_THROW(RunFor(1e300), engine::ArgumentError);
  EXPECT_THROW(RunFor(std::numeric_limits<double>::infinity()), engine::ArgumentError);
  EXPECT_EQ(Eng().GetTime().FrameCount(), before);
}

TEST_F(EngineFrameTest, RunForCountsWholeFramesAndTimeAdvancesExactly) {
  RunFor(1.0);
  // One second is 60 frames, so the fixture steps 1/60 s at a time.
  EXPECT_EQ(Eng().GetTime().FrameCount(), 60);
  EXPECT_NEAR(Eng().GetTime().TimeSinceStart(), 1.0, 1e-9);
  // Frames go on at scale 0: the second RunFor takes real time from 1.0 to 2.0 while scaled time
  // stays at 1.0.
  Eng().GetTime().SetTimeScale(0.0);
  RunFor(1.0);
  EXPECT_NEAR(Eng().GetTime().TimeSinceStart(), 1.0, 1e-9) << "scaled time stops at scale 0";
  EXPECT_NEAR(Eng().GetTime().RealtimeSinceStartup(), 2.0, 1e-9);
  EXPECT_DOUBLE_EQ(Eng().GetTime().DeltaTime(), 0.0);
}

TEST_F(EngineFrameTest, RemovedPhaseHandlerStopsRunning) {
  int calls = 0;
  int id = Eng().AddPhaseHandler(engine::FramePhase::Tweens, [&] { ++calls; });
  RunFrames(2);
  Eng().RemovePhaseHandler(id);
  RunFrames(2);
  // Two frames before the removal count and two after it do not; a handler still attached would
  // give 4.
  EXPECT_EQ(calls, 2);
}

}  // namespace
