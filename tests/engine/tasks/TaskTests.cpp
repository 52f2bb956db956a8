/*
 * Checks coroutine tasks that run on an engine's frame loop, together with delays, cancellation,
 * combinators and completion sources. A task starts inside the call that creates it and stops at
 * its first unfinished wait. Timed waits move on only when the fixture steps frames of 1/60 s, so
 * the tests control exactly when something happens. A failure goes to the code that awaits the
 * task or, when nothing does, to a shared list of unobserved failures.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/tasks/Tasks.h"
#include "support/EngineFixture.h"

namespace {

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::DelayType;
using engine::Task;

class TaskTest : public testsupport::EngineTest {};

Task<int> AddAfterFrames(int frames, int a, int b) {
  co_await engine::DelayFrames(frames);
  co_return a + b;
}

// The journal is held by reference and must outlive the task. The name is taken by value, so the
// coroutine frame keeps its own copy while it waits.
Task<void> Record(std::vector<std::string>& journal, std::string name, double seconds,
                  DelayType type = DelayType::Scaled, CancellationToken token = {}) {
  journal.push_back(name + ":begin");
  co_await engine::Delay(seconds, type, token);
  journal.push_back(name + ":end");
}

// With frames at 0 the throw comes before any wait, so the task has already failed when the call
// returns. The exception is stored in the task and does not reach the caller.
Task<void> Fail(std::string message, int frames) {
  if (frames > 0) co_await engine::DelayFrames(frames);
  throw std::runtime_error(message);
}

TEST_F(TaskTest, TaskRunsEagerlyUpToItsFirstWait) {
  std::vector<std::string> journal;
  auto task = Record(journal, "a", 1.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:begin"}));
  EXPECT_FALSE(task.IsCompleted());
}

TEST_F(TaskTest, ScaledDelayCompletesOnTheFirstFrameAtOrAfterItsDuration) {
  std::vector<std::string> journal;
  auto task = Record(journal, "a", 0.5);
  // 29 frames are about 0.483 s, just short of the 0.5 s asked for.
  RunFrames(29);
  EXPECT_FALSE(task.IsCompleted());
  RunFrames(1);  // 30 frames of 1/60 s = 0.5 s
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, TimeScaleStretchesScaledDelaysButNotRealtimeOnes) {
  std::vector<std::string> journal;
  Eng().GetTime().SetTimeScale(0.5);
  auto scaled = Record(journal, "scaled", 1.0, DelayType::Scaled);
  auto real = Record(journal, "real", 1.0, DelayType::Realtime);
  // At a time scale of 0.5, one real second advances scaled time by only 0.5 s, so the scaled
  // delay of 1.0 needs two real seconds.
  RunFor(1.0);
  EXPECT_TRUE(real.IsCompleted());
  EXPECT_FALSE(scaled.IsCompleted());
  RunFor(1.0);
  EXPECT_TRUE(scaled.IsCompleted());
}

TEST_F(TaskTest, AwaitingATaskGivesItsResultAndRethrowsItsFailure) {
  auto outerBody = []() -> Task<std::string> {
    int sum = co_await AddAfterFrames(2, 3, 4);
    try {
      co_await Fail("inner failed", 1);
    } catch (const std::runtime_error& error) {
      co_return std::to_string(sum) + " " + error.what();
    }
    co_return "not reached";
  };
  auto outer = outerBody();
  // The two waits run one after the other: 2 frames for the sum 3 + 4 = 7, then 1 frame until the
  // inner failure, 3 in all.
  RunFrames(3);
  ASSERT_TRUE(outer.IsCompleted());
  EXPECT_EQ(outer.Result(), "7 inner failed");
  EXPECT_EQ(engine::UnobservedFailures::Count(), 0u) << "an awaited failure is observed";
}

TEST_F(TaskTest, ForgottenTaskReportsItsFailureAsUnobserved) {
  Fail("nobody listens", 1).Forget();
  // The task is still waiting at this point. Its failure can be reported only after the frame
  // below.
  EXPECT_EQ(engine::UnobservedFailures::Count(), 0u);
  RunFrames(1);
  auto failures = engine::UnobservedFailures::Take();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].message, "nobody listens");
  EXPECT_TRUE(log.ContainsSubstring("nobody listens"));
}

// The task fails inside the call itself, and the closing brace destroys it without anyone having
// looked at it, which is the moment its failure counts as unobserved.
TEST_F(TaskTest, FailedTaskDroppedWithoutAwaitIsReported) {
  { auto task = Fail("dropped", 0); }
  EXPECT_EQ(engine::UnobservedFailures::Take().size(), 1u);
}

TEST_F(TaskTest, ForgottenCancellationIsNotAFailure) {
  CancellationTokenSource source;
  std::vector<std::string> journal;
  Record(journal, "a", 10.0, DelayType::Scaled, source.Token()).Forget();
  source.Cancel();
  RunFrames(1);
  // The missing "a:end" shows that the cancelled wait did not carry on as if the delay had run
  // out.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:begin"}));
  EXPECT_EQ(engine::UnobservedFailures::Count(), 0u);
}

TEST_F(TaskTest, CancelledDelayThrowsOperationCanceledAtTheAwait) {
  CancellationTokenSource source;
  bool cancelled = false;
  // The lambda must outlive its coroutine: the frame reaches its captures through it.
  auto body = [&]() -> Task<void> {
    try {
      co_await engine::Delay(5.0, source.Token());
    } catch (const engine::OperationCanceledError&) {
      cancelled = true;
    }
  };
  auto task = body();
  // The delay lasts 5 s, or 300 frames, and only 11 are run in this test, so cancellation is the
  // only thing that can end it.
  RunFrames(10);
  source.Cancel();
  EXPECT_FALSE(cancelled) << "the wait ends on the next tasks step, not inside Cancel";
  RunFrames(1);
  EXPECT_TRUE(cancelled);
  // The body caught the exception and returned normally, so the task counts as completed.
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(TaskTest, LinkedSourceIsCancelledByAnyParent) {
  CancellationTokenSource first;
  CancellationTokenSource second;
  auto linked = CancellationTokenSource::CreateLinked({first.Token(), second.Token()});
  EXPECT_FALSE(linked.IsCancellationRequested());
  second.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  // Cancellation passes from a parent to the linked source, but not across to the other parent.
  EXPECT_FALSE(first.IsCancellationRequested());

  CancellationTokenSource already;
  already.Cancel();
  // A parent cancelled before the link was made must count too, as no later signal will come from
  // it.
  EXPECT_TRUE(CancellationTokenSource::CreateLinked({already.Token()}).IsCancellationRequested());
}

TEST_F(TaskTest, RegistrationRunsOnceAndCanBeWithdrawn) {
  CancellationTokenSource source;
  int calls = 0;
  auto kept = source.Token().Register([&] { ++calls; });
  {
    // The registration is withdrawn when its handle goes out of scope. If it were still active,
    // calls would end at 101.
    auto dropped = source.Token().Register([&] { calls += 100; });
  }
  source.Cancel();
  // A second Cancel must not run the callback again.
  source.Cancel();
  EXPECT_EQ(calls, 1);
  int late = 0;
  auto immediate = source.Token().Register([&] { ++late; });
  EXPECT_EQ(late, 1) << "registering on a cancelled token runs at once";
}

TEST_F(TaskTest, NextFrameAndWaitUntil) {
  int frames = 0;
  bool flag = false;
  auto nextFrameBody = [&]() -> Task<void> {
    co_await engine::NextFrame();
    frames = static_cast<int>(Eng().GetTime().FrameCount());
  };
  auto untilBody = [&]() -> Task<void> { co_await engine::WaitUntil([&] { return flag; }); };
  auto nextFrame = nextFrameBody();
  auto until = untilBody();
  RunFrames(1);
  EXPECT_EQ(frames, 1);
  RunFrames(5);
  EXPECT_FALSE(until.IsCompleted());
  flag = true;
  RunFrames(1);
  EXPECT_TRUE(until.IsCompleted());

  // This lambda is a temporary that is gone after the statement. That works because it captures
  // nothing and its coroutine has finished before the statement ends.
  auto ready = []() -> Task<void> { co_await engine::WaitUntil([] { return true; }); }();
  EXPECT_TRUE(ready.IsCompleted()) << "a condition already true does not wait";
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndRethrowsTheFirstFailure) {
  std::vector<std::string> journal;
  auto all = engine::WhenAll(Record(journal, "slow", 1.0), Record(journal, "fast", 0.1));
  RunFor(0.5);
  EXPECT_FALSE(all.IsCompleted());
  RunFor(0.5);
  EXPECT_TRUE(all.IsCompleted());

  // "First" goes by position among the arguments, not by time: "second" fails a frame earlier, yet
  // the error rethrown is "first".
  auto failing = engine::WhenAll(Fail("first", 2), Fail("second", 1), Record(journal, "other", 0.2));
  // After 3 frames both failures have happened, but the journal task needs 0.2 s, which is 12
  // frames.
  RunFrames(3);
  EXPECT_FALSE(failing.IsCompleted()) << "waits for the rest even after a failure";
  RunFor(0.2);
  ASSERT_TRUE(failing.IsFaulted());
  EXPECT_THROW(
      {
        try {
          failing.Result();
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "first");
          // Passed on so that the enclosing EXPECT_THROW sees it. The inner catch alone would let
          // the test pass when Result throws nothing.
          throw;
        }
      },
      std::runtime_error);
}

TEST_F(TaskTest, WhenAnyGivesTheFirstToFinishAndAbandonsTheRest) {
  std::vector<std::string> journal;
  auto any = engine::WhenAny(Record(journal, "slow", 5.0), Record(journal, "fast", 0.5));
  RunFor(0.5);
  ASSERT_TRUE(any.IsCompleted());
  // The result is the zero-based position of the winner, and "fast" is the second argument.
  EXPECT_EQ(any.Result(), 1);
  // Runs past the 5 s of the slow task, so it would have written its end line by now if it were
  // still alive.
  RunFor(5.0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "slow:end"), 0) << "the loser was abandoned";
  EXPECT_EQ(Eng().Tasks().PendingCount(), 0u);

  auto instant = engine::WhenAny(Record(journal, "x", 1.0), engine::CompletedTask());
  // One argument is already complete, so the combined task finishes without a single frame.
  EXPECT_TRUE(instant.IsCompleted());
  EXPECT_EQ(instant.Result(), 1);
}

TEST_F(TaskTest, DestroyingAWaitingTaskDropsItsWait) {
  std::vector<std::string> journal;
  {
    auto task = Record(journal, "a", 1.0);
    // The delay is registered with the engine while the task waits. Leaving the scope must take it
    // out again, or the engine would later resume a coroutine frame that no longer exists.
    EXPECT_EQ(Eng().Tasks().PendingCount(), 1u);
  }
  RunFor(2.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:begin"}));
}

TEST_F(TaskTest, CompletionSourceResumesEveryWaiter) {
  engine::TaskCompletionSource<int> source;
  auto first = source.GetTask();
  auto second = source.GetTask();
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_TRUE(source.TrySetResult(42));
  // The first result wins: a later attempt returns false and changes nothing, so both waiters read
  // 42.
  EXPECT_FALSE(source.TrySetResult(7));
  // Both tasks are complete without a frame having been run in between.
  ASSERT_TRUE(first.IsCompleted() && second.IsCompleted());
  EXPECT_EQ(first.Result(), 42);
  EXPECT_EQ(second.Result(), 42);

  engine::TaskCompletionSource<> cancelled;
  auto waiting = cancelled.GetTask();
  cancelled.TrySetCanceled();
  EXPECT_TRUE(waiting.IsCanceled());
}

TEST_F(TaskTest, ForgottenTasksStillWaitingAreFreedWhenTheEngineStops) {
  // Checked by the sanitizer build: nothing leaks and nothing runs after shutdown.
  std::vector<std::string> journal;
  // The journal dies at the end of this body, before the fixture does. The waiting task still
  // refers to it, so shutdown must free the task without resuming it.
  Record(journal, "forever", 1000.0).Forget();
  EXPECT_EQ(journal, (std::vector<std::string>{"forever:begin"}));
}

// A task in a state that does not allow the use: each case names the use and the words of its error.
struct MisuseCase {
  const char* name;
  // A plain function pointer, which the lambdas below convert to because they capture nothing.
  void (*use)();
  const char* message;
};

Task<int> AwaitMovedFrom() {
  Task<int> original = AddAfterFrames(1, 1, 2);
  // Takes over the work, which leaves the original empty. The await below therefore throws at
  // once, and the error is stored in the task this coroutine returns.
  Task<int> taken = std::move(original);
  co_return co_await original;  // NOLINT(bugprone-use-after-move): the misuse under test
}

const MisuseCase MISUSE_CASES[] = {
    {"ResultBeforeCompletion",
     [] {
       Task<int> pending = AddAfterFrames(5, 1, 2);
       pending.Result();
     },
     "Task::Result: the task has not completed yet; await it instead"},
    {"ResultOfAMovedFromTask",
     [] {
       Task<int> original = AddAfterFrames(5, 1, 2);
       Task<int> taken = std::move(original);
       original.Result();  // NOLINT(bugprone-use-after-move)
     },
     "Task::Result: the task holds no work (it was moved from or never started)"},
    {"ResultOfADefaultTask", [] { Task<void>().Result(); },
     "Task::Result: the task holds no work (it was moved from or never started)"},
    {"AwaitingAMovedFromTask",
     [] {
       Task<int> awaiting = AwaitMovedFrom();
       // The misuse happened inside the coroutine, so its error only surfaces when the result is
       // read.
       awaiting.Result();
     },
     "co_await: the awaited task holds no work (it was moved from or never started)"},
};

class TaskMisuseTest : public testsupport::EngineTest, public ::testing::WithParamInterface<MisuseCase> {};

// An exception of another type passes this catch and is reported by GoogleTest as a failure, so
// both the type and the exact text are checked.
TEST_P(TaskMisuseTest, IsATaskStateErrorThatSaysWhatWasWrong) {
  try {
    GetParam().use();
    FAIL() << "expected a TaskStateError";
  } catch (const engine::TaskStateError& error) {
    EXPECT_STREQ(error.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskMisuseTest, ::testing::ValuesIn(MISUSE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, ATaskReadTooEarlyCanStillBeAwaitedToItsResult) {
  Task<int> pending = AddAfterFrames(2, 20, 22);
  // The refused read must leave the task as it was, so that it still runs to its result of 20 + 22
  // = 42 two frames later.
  EXPECT_THROW(pending.Result(), engine::TaskStateError);
  RunFrames(2);
  ASSERT_TRUE(pending.IsCompleted());
  EXPECT_EQ(pending.Result(), 42);
}

}  // namespace
