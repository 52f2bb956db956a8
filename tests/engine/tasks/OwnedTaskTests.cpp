#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Tasks.h"
#include "engine/tasks/UnobservedFailures.h"
#include "support/EngineFixture.h"

namespace {

using engine::Task;

// A component whose member coroutines write what they reach into a journal that outlives it.
struct Worker : engine::Component {
  std::vector<std::string>* journal = nullptr;
  std::shared_ptr<engine::TaskCompletionSource<int>> source;

  Task<void> WaitThenWrite(int frames) {
    journal->push_back("begin");
    co_await engine::DelayFrames(frames);
    journal->push_back("after the wait");
  }

  // Catches what a body would catch; the end of its owner must not reach this handler.
  Task<void> WaitInsideATry() {
    try {
      co_await engine::DelayFrames(2);
      journal->push_back("after the wait");
    } catch (const std::exception&) {
      journal->push_back("caught");
    }
  }

  Task<int> Answer() { co_return co_await source->GetTask(); }
  Task<void> AwaitAnswer() {
    const int answer = co_await Answer();
    journal->push_back("answer " + std::to_string(answer));
  }
};

// A free coroutine has no owner: it runs on whatever happens to the component it was given.
Task<void> FreeWaitThenWrite(std::vector<std::string>& journal) {
  co_await engine::DelayFrames(2);
  journal.push_back("free coroutine went on");
}

class OwnedTaskTest : public testsupport::EngineTest {
 protected:
  Worker& MakeWorker() {
    auto& worker = engine::SceneObject::Create("worker").AddComponent<Worker>();
    worker.journal = &journal;
    worker.source = std::make_shared<engine::TaskCompletionSource<int>>();
    return worker;
  }
  std::vector<std::string> journal;
};

TEST_F(OwnedTaskTest, AMemberCoroutineRunsToItsEndWhileItsOwnerLives) {
  Worker& worker = MakeWorker();
  worker.WaitThenWrite(2).Forget();
  RunFrames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"begin", "after the wait"}));
}

// The owner goes while the coroutine waits: nothing after the wait runs, no handler of the body sees it,
// and it is no failure.
TEST_F(OwnedTaskTest, AMemberCoroutineWhoseOwnerWentEndsAtItsWaitWithoutBeingReported) {
  Worker& worker = MakeWorker();
  worker.WaitThenWrite(3).Forget();
  worker.WaitInsideATry().Forget();
  worker.Object().Destroy();
  RunFrames(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(engine::UnobservedFailures::Count(), 0u);
  EXPECT_TRUE(log.Lines().empty());
}

// An awaited child of the same owner ends with it, and the parent does not go on either.
TEST_F(OwnedTaskTest, ANestedWaitEndsTheWholeChainOfTheOwnersCoroutines) {
  Worker& worker = MakeWorker();
  auto source = worker.source;
  Task<void> waiting = worker.AwaitAnswer();
  worker.Object().Destroy();
  RunFrames(1);
  source->TrySetResult(42);
  RunFrames(1);
  EXPECT_TRUE(journal.empty());
  ASSERT_TRUE(waiting.IsCompleted());
  EXPECT_TRUE(waiting.IsCanceled());
}

TEST_F(OwnedTaskTest, AFreeCoroutineIsNotBoundToAnyOwner) {
  Worker& worker = MakeWorker();
  FreeWaitThenWrite(journal).Forget();
  worker.Object().Destroy();
  RunFrames(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"free coroutine went on"}));
}

}  // namespace
