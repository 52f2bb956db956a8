/*
 * Pins down the registry rules of ServiceLocator: a lookup goes by the exact type used at
 * registration, a later registration wins, and a failed lookup throws an error naming the type.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/core/ServiceLocator.h"
#include "engine/loop/Engine.h"
#include "engine/messaging/MessageHub.h"

namespace {

using quelmar::ServiceLocator;

// A plain type with a value, so that two registered instances can be told apart.
struct Counter {
  int value = 0;
};

class ServiceLocatorTest : public ::testing::Test {
 protected:
  // The registry is the current engine's: a fresh engine, a fresh registry.
  engine::Engine world;
};

TEST_F(ServiceLocatorTest, ResolveOfAnUnregisteredTypeNamesTheType) {
  try {
    ServiceLocator::Instance().Resolve<Counter>();
    FAIL() << "expected an error";
  } catch (const engine::InvalidOperationError& error) {
    EXPECT_STREQ(error.what(), "Type 'Counter' has not been registered.");
  }
}

TEST_F(ServiceLocatorTest, RegisteringAgainReplacesTheService) {
  auto& services = ServiceLocator::Instance();
  services.Register(std::make_shared<Counter>(Counter{1}));
  services.Register(std::make_shared<Counter>(Counter{2}));
  EXPECT_EQ(services.Resolve<Counter>().value, 2);
}

TEST_F(ServiceLocatorTest, ServiceRegisteredUnderItsInterfaceIsNotFoundByItsClass) {
  auto& services = ServiceLocator::Instance();
  // The explicit template argument makes the interface the key. The lookup does not consider the
  // object's real class, so asking for MessageHub throws although such an object is held.
  services.Register<engine::IMessageHub>(std::make_shared<engine::MessageHub>());
  EXPECT_NO_THROW(services.Resolve<engine::IMessageHub>());
  EXPECT_THROW(services.Resolve<engine::MessageHub>(), engine::InvalidOperationError);
}

}  // namespace
