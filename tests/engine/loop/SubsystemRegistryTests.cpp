/*
 * Checks that an engine makes its services on first use, destroys them newest first and shares
 * none with another engine. Small local types write their destruction to a journal that outlives
 * the engine, so the order can be read once its scope has closed. The last test nests one engine
 * in the life of another and uses static calls, which reach the inner engine while it lives and
 * the outer one again afterwards.
 */
#include "engine/loop/SubsystemRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/localization/LocalizationManager.h"
#include "engine/loop/Engine.h"
#include "engine/media/SoundManager.h"
#include "engine/messaging/BroadcastChannel.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/PopupDatabase.h"

namespace {

using engine::Engine;

// A function-local static outlives the engines made in a test, so destructors may still write to
// it. It is shared, so a test has to clear it before use.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

struct First {
  ~First() { Journal().push_back("~First"); }
  int value = 1;
};

// Reaches First, made before it, while it is destroyed.
struct Second {
  // Asking for First here finishes First before Second, which makes First the older service and
  // the later one to be destroyed.
  explicit Second(Engine& engine) : engine(engine), first(engine.Subsystem<First>()) {}
  // Goes through the engine instead of the stored reference, so the registry must still answer
  // lookups while it is being torn down.
  ~Second() { Journal().push_back("~Second sees First=" + std::to_string(engine.Subsystem<First>().value)); }
  Engine& engine;
  First& first;
};

struct Third {
  ~Third() { Journal().push_back("~Third"); }
};

struct Ping {
  int value = 0;
};

TEST(SubsystemRegistryTest, ServicesAreMadeOnFirstUseAndDestroyedNewestFirstWithTheirEngine) {
  Journal().clear();
  {
    Engine world;
    // TrySubsystem only looks; it gives null and does not make the service.
    EXPECT_EQ(world.TrySubsystem<First>(), nullptr);
    world.Subsystem<Third>();
    Second& second = world.Subsystem<Second>();  // makes First on the way
    EXPECT_EQ(&second.first, world.TrySubsystem<First>());
    EXPECT_EQ(&world.Subsystem<Second>(), &second);
  }
  // Finished in the order Third, First, Second, hence destroyed as Second, First, Third.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"~Second sees First=1", "~First", "~Third"}));
}

TEST(SubsystemRegistryTest, EmplaceGivesAServiceItsArgumentsOnceAndRefusesASecond) {
  Engine world;
  struct Named {
    explicit Named(std::string text) : text(std::move(text)) {}
    std::string text;
  };
  EXPECT_EQ(world.Subsystems().Emplace<Named>("chosen").text, "chosen");
  EXPECT_EQ(world.Subsystem<Named>().text, "chosen");
  // Replacing the service would leave references handed out earlier pointing at a destroyed
  // object.
  EXPECT_THROW(world.Subsystems().Emplace<Named>("again"), engine::InvalidOperationError);
}

// Two engines in one process: what one engine's app does is never seen through the other.
TEST(SubsystemRegistryTest, TwoEnginesShareNoServiceState) {
  Engine first;
  engine::PopupDatabase::Instance().Register("Only in the first", [](engine::SceneObject&) {});
  engine::LocalizationManager::SetCurrentLanguageCode("vi");
  engine::BackButton::Disable();
  std::vector<int> heardByFirst;
  auto subscription =
      engine::BroadcastChannel::Subscribe<Ping>([&](const Ping& ping) { heardByFirst.push_back(ping.value); });
  engine::SoundManager& firstSound = engine::SoundManager::Instance();
  {
    Engine second;
    EXPECT_FALSE(engine::PopupDatabase::Instance().Contains("Only in the first"));
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguageCode(), "");
    EXPECT_FALSE(engine::BackButton::IsDisabled());
    // Both managers are alive at this point, so different addresses really mean different objects.
    EXPECT_NE(&engine::SoundManager::Instance(), &firstSound);
    // Published while the inner engine is current, so the outer subscriber must miss it: it ends
    // up with 1 alone.
    engine::BroadcastChannel::Publish(Ping{2});
    engine::LocalizationManager::SetCurrentLanguageCode("ru");
  }
  engine::BroadcastChannel::Publish(Ping{1});
  EXPECT_EQ(heardByFirst, (std::vector<int>{1}));
  EXPECT_TRUE(engine::PopupDatabase::Instance().Contains("Only in the first"));
  EXPECT_EQ(engine::LocalizationManager::CurrentLanguageCode(), "vi");
  EXPECT_TRUE(engine::BackButton::IsDisabled());
  EXPECT_EQ(&engine::SoundManager::Instance(), &firstSound);
}

}  // namespace
