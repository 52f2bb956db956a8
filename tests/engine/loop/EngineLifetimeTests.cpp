#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneTreeVersion.h"
#include "engine/tasks/UnobservedFailures.h"

namespace {

enum class Order { OldestFirst, NewestFirst };

class EngineDestructionOrderTest : public ::testing::TestWithParam<Order> {};

// Records which engine its destructor sees as current.
struct CurrentAtDestruction {
  std::vector<const engine::Engine*>* seen;
  ~CurrentAtDestruction() { seen->push_back(engine::Engine::TryCurrent()); }
};

// Two engines alive at once, destroyed in either order: the current engine is always one still alive, and
// each engine is current while its own services are taken down.
TEST_P(EngineDestructionOrderTest, CurrentEngineIsNeverOneAlreadyGone) {
  ASSERT_EQ(engine::Engine::TryCurrent(), nullptr);
  std::vector<const engine::Engine*> seen;
  auto older = std::make_unique<engine::Engine>();
  older->Subsystems().Emplace<CurrentAtDestruction>(&seen);
  auto newer = std::make_unique<engine::Engine>();
  newer->Subsystems().Emplace<CurrentAtDestruction>(&seen);
  const engine::Engine* olderAddress = older.get();
  const engine::Engine* newerAddress = newer.get();
  EXPECT_EQ(engine::Engine::TryCurrent(), newerAddress);

  if (GetParam() == Order::OldestFirst) {
    older.reset();
    EXPECT_EQ(engine::Engine::TryCurrent(), newerAddress) << "the newer engine stays current";
    newer.reset();
    EXPECT_EQ(seen, (std::vector<const engine::Engine*>{olderAddress, newerAddress}));
  } else {
    newer.reset();
    EXPECT_EQ(engine::Engine::TryCurrent(), olderAddress) << "the older engine becomes current again";
    older.reset();
    EXPECT_EQ(seen, (std::vector<const engine::Engine*>{newerAddress, olderAddress}));
  }
  EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
}

// A component of the older engine that asks for the current engine while it is destroyed gets its own.
TEST_P(EngineDestructionOrderTest, ComponentsOfAnOlderEngineSeeTheirOwnEngineWhenDestroyed) {
  struct Probe : engine::Component {
    const engine::Engine** seen = nullptr;
    void OnDestroyed() override { *seen = engine::Engine::TryCurrent(); }
  };
  const engine::Engine* seen = nullptr;
  auto older = std::make_unique<engine::Engine>();
  older->Scenes().RegisterScene("Test", [] {});
  older->Scenes().LoadScene("Test");
  engine::SceneObject::Create("probe").AddComponent<Probe>().seen = &seen;
  older->RunFrames(1);
  const engine::Engine* olderAddress = older.get();
  auto newer = std::make_unique<engine::Engine>();
  if (GetParam() == Order::OldestFirst) {
    older.reset();
    newer.reset();
  } else {
    newer.reset();
    older.reset();
  }
  EXPECT_EQ(seen, olderAddress);
  EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
}

// What used to be kept for the whole process is its engine's: a second engine starts with none of the
// first one's switches, failures or tree version, and the first finds its own again afterwards.
TEST(EngineWorldTest, ASecondEngineSeesNoneOfTheFirstOnesState) {
  engine::Log::SetConsoleOutput(false);
  engine::Engine first;
  engine::Log::SetAllSwitches(false);
  engine::UnobservedFailures::Report(std::make_exception_ptr(std::runtime_error("first's")));
  engine::SceneTreeVersion::Bump();
  const std::uint64_t firstVersion = engine::SceneTreeVersion::Current();
  {
    engine::Engine second;
    EXPECT_TRUE(engine::Log::Switches().enableLogInfo);
    EXPECT_TRUE(engine::Log::Switches().enableLogError);
    EXPECT_EQ(engine::UnobservedFailures::Count(), 0u);
    EXPECT_NE(engine::SceneTreeVersion::Current(), firstVersion);
    engine::UnobservedFailures::Report(std::make_exception_ptr(std::runtime_error("second's")));
  }
  EXPECT_FALSE(engine::Log::Switches().enableLogInfo);
  EXPECT_EQ(engine::SceneTreeVersion::Current(), firstVersion);
  auto failures = engine::UnobservedFailures::Take();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures.front().message, "first's");
  engine::Log::SetConsoleOutput(true);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, EngineDestructionOrderTest,
                         ::testing::Values(Order::OldestFirst, Order::NewestFirst), [](const auto& info) {
                           return info.param == Order::OldestFirst ? "OldestFirst" : "NewestFirst";
                         });

}  // namespace
