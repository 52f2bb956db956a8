#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "JavaTestDouble.h"
#include "app/sdk/BridgeMethod.h"
#include "app/sdk/sim/SimulatedNativeLibrary.h"
#include "platform/android/AndroidBridge.h"
#include "support/EngineFixture.h"
#include "tools/bridge_check/CallDispatcher.h"

namespace {

using nlohmann::json;
using quelmar::BRIDGE_METHODS;
using quelmar::BridgeMethodInfo;
using testsupport::JavaTestDouble;
using tools::CallDispatcher;

// The argument letters of a JNI signature: I, J, Z, or L for a string.
std::vector<char> ArgumentLetters(std::string_view signature) {
  std::vector<char> letters;
  for (std::size_t i = 1; i < signature.size() && signature[i] != ')'; ++i) {
    letters.push_back(signature[i]);
    if (signature[i] == 'L') i = signature.find(';', i);
  }
  return letters;
}

struct DispatchLine {
  json call;
  tools::DispatchResult result;
};

// A call line for the method that the checker accepts: numbers and flags for those letters, and for each
// string either a text or, where the interface takes a map or a missing value, null.
std::optional<DispatchLine> FirstAcceptedCall(CallDispatcher& dispatcher, const BridgeMethodInfo& info) {
  const std::vector<char> letters = ArgumentLetters(info.signature);
  std::vector<std::size_t> strings;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (letters[i] == 'L') strings.push_back(i);
  }
  for (unsigned choice = 0; choice < (1u << strings.size()); ++choice) {
    json args = json::array();
    for (char letter : letters) args.push_back(letter == 'Z' ? json(true) : letter == 'L' ? json("x") : json(3));
    for (std::size_t s = 0; s < strings.size(); ++s) {
      if ((choice >> s) & 1u) args[strings[s]] = nullptr;
    }
    json call{{"op", info.name}, {"args", args}};
    tools::DispatchResult result = dispatcher.Dispatch(call.dump());
    if (result.output) return DispatchLine{call, std::move(result)};
  }
  return std::nullopt;
}

class BridgeTableTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { JavaTestDouble::Reset(); }

  android::AndroidBridge android{android::AndroidBridgeOptions{.adsOff = false}};
  std::shared_ptr<quelmar::SimulatedNativeLibrary> sim = quelmar::SimulatedNativeLibrary::Create(Eng(), {});
};

// The one table reaches all three: the checker knows every method by our name, the Android bridge calls
// the Java method the table names, and the simulated library records the call under our name with the
// table's argument names.
TEST_F(BridgeTableTest, EveryMethodIsDispatchedCalledInJavaAndRecordedAsTheTableSays) {
  CallDispatcher toAndroid(android);
  CallDispatcher toSim(*sim);
  std::vector<std::string_view> names;
  for (const auto& info : BRIDGE_METHODS) names.emplace_back(info.name);
  EXPECT_EQ(CallDispatcher::OperationNames(), names);

  for (const auto& info : BRIDGE_METHODS) {
    SCOPED_TRACE(info.name);
    JavaTestDouble::Reset();
    auto onAndroid = FirstAcceptedCall(toAndroid, info);
    ASSERT_TRUE(onAndroid) << "the checker takes no call of it";
    auto calls = JavaTestDouble::Calls();
    ASSERT_FALSE(calls.empty()) << "no Java method was called";
    EXPECT_EQ(calls.back().name, info.javaName);

    sim->ClearRecords();
    auto onSim = FirstAcceptedCall(toSim, info);
    ASSERT_TRUE(onSim);
    auto records = sim->RecordsNamed(info.name);
    ASSERT_FALSE(records.empty()) << "the simulated library recorded no call of it";
    std::set<std::string> keys;
    for (const auto& [key, value] : records.back().args.items()) keys.insert(key);
    std::set<std::string> expected(info.argumentNames.begin(), info.argumentNames.begin() + info.argumentCount);
    if (!(*onSim->result.output)["result"].is_null()) expected.insert("result");
    EXPECT_EQ(keys, expected);
  }
}

TEST(BridgeTable, NamesAreUniqueAndSignaturesHaveTheTablesArity) {
  std::set<std::string_view> names, javaNames;
  for (const auto& info : BRIDGE_METHODS) {
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    EXPECT_TRUE(javaNames.insert(info.javaName).second) << info.javaName;
    EXPECT_EQ(ArgumentLetters(info.signature).size(), info.argumentCount) << info.name;
  }
}

}  // namespace
