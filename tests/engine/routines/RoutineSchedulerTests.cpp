/*
 * Checks the scheduler for coroutine routines by running small routines against a simulated engine
 * clock. Run performs the first step immediately and returns a handle; later steps happen as the
 * fixture advances time or frames. The tests follow a routine to each way it can end: running out,
 * being killed, losing its owner, or throwing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/routines/RoutineScheduler.h"
#include "support/EngineFixture.h"

namespace {

using engine::Routine;
using engine::RoutineScheduler;

class RoutineTest : public testsupport::EngineTest {
 protected:
  RoutineScheduler& Routines() { return Eng().Routines(); }
};

// The vector is taken by reference and used after each suspension, so it must outlive the routine.
// The wait follows the stamp, so the routine stays alive for one more interval after its last
// stamp.
Routine Ticker(std::vector<double>& stamps, int count, double interval) {
  for (int i = 0; i < count; ++i) {
    stamps.push_back(engine::Engine::Current().GetTime().TimeSinceStart());
    co_await engine::WaitForSeconds(interval);
  }
}

TEST_F(RoutineTest, RunStartsAtOnceAndStepsAtEachWait) {
  std::vector<double> stamps;
  auto handle = Routines().Run(Ticker(stamps, 3, 0.5));
  ASSERT_EQ(stamps.size(), 1u) << "the first step runs inside Run";
  EXPECT_TRUE(Routines().IsRunning(handle));
  RunFor(0.5);
  EXPECT_EQ(stamps.size(), 2u);
  // Stamps fall at 0, 0.5 and 1.0 seconds, and the last wait ends at 1.5, so this call covers both
  // the third stamp and the end of the routine.
  RunFor(1.0);
  EXPECT_EQ(stamps.size(), 3u);
  EXPECT_FALSE(Routines().IsRunning(handle));
  EXPECT_NEAR(stamps[1], 0.5, 1e-9);
}

TEST_F(RoutineTest, KilledRoutineNeverRunsAgain) {
  std::vector<double> stamps;
  auto handle = Routines().Run(Ticker(stamps, 10, 0.1));
  EXPECT_TRUE(Routines().Kill(handle));
  // Kill reports whether it ended something, so a second call on the same handle and a call on an
  // empty handle both return false.
  EXPECT_FALSE(Routines().Kill(handle));
  RunFor(1.0);
  EXPECT_EQ(stamps.size(), 1u);
  EXPECT_FALSE(Routines().Kill(engine::RoutineHandle{}));
}

TEST_F(RoutineTest, RoutineCanKillItself) {
  int steps = 0;
  engine::RoutineHandle self;
  // The closure must stay alive as long as the coroutine, which reads its captures through it;
  // keeping it in a local variable ensures that.
  auto body = [&]() -> Routine {
    while (true) {
      ++steps;
      // The first step runs inside Run, before the handle has been assigned, so the routine waits
      // until step 3 to use it. The kill takes effect at the next wait, and the loop does not
      // resume.
      if (steps == 3) Routines().Kill(self);
      co_await engine::WaitForFrames(1);
    }
  };
  self = Routines().Run(body());
  RunFrames(10);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(Routines().Count(), 0u);
}

TEST_F(RoutineTest, FrameWaitsCountFrames) {
  std::vector<std::int64_t> frames;
  auto body = [&]() -> Routine {
    co_await engine::WaitForFrames(3);
    frames.push_back(Eng().GetTime().FrameCount());
    co_await engine::WaitForOneFrame();
    frames.push_back(Eng().GetTime().FrameCount());
  };
  Routines().Run(body());
  RunFrames(5);
  // Waiting three frames from before the first one resumes in frame 3, and one more wait resumes
  // in frame 4.
  EXPECT_EQ(frames, (std::vector<std::int64_t>{3, 4}));
}

TEST_F(RoutineTest, RoutineTiedToAnOwnerEndsQuietlyWhenTheOwnerGoes) {
  std::vector<double> stamps;
  auto owner = std::make_shared<int>(0);
  // The scheduler does not keep the owner alive: once the test drops its reference, the routine
  // ends at its next turn without another stamp.
  auto handle = Routines().Run(Ticker(stamps, 100, 0.1), owner);
  RunFor(0.1);
  EXPECT_EQ(stamps.size(), 2u);
  owner.reset();
  RunFor(1.0);
  EXPECT_EQ(stamps.size(), 2u);
  EXPECT_FALSE(Routines().IsRunning(handle));
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndEnds) {
  auto body = []() -> Routine {
    // The wait moves the exception out of Run and into a later frame, where the scheduler has to
    // catch it.
    co_await engine::WaitForFrames(1);
    throw std::runtime_error("routine broke");
  };
  auto handle = Routines().Run(body());
  RunFrames(2);
  EXPECT_FALSE(Routines().IsRunning(handle));
  EXPECT_TRUE(log.ContainsSubstring("routine broke"));
}

TEST_F(RoutineTest, UnstartedRoutineDoesNothing) {
  std::vector<double> stamps;
  {
    // Calling the coroutine merely creates it; no statement of its body runs until it is handed to
    // Run, and dropping it unstarted is allowed.
    Routine routine = Ticker(stamps, 3, 0.1);
    RunFrames(3);
  }
  EXPECT_TRUE(stamps.empty());
}

}  // namespace
