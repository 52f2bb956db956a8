// The gun data file: the real one is sound, and bad rows are refused field by field with a line that
// names the gun and the field, falling back to safe numbers.

#include "content/items/GunItems.h"

#include <gtest/gtest.h>

#include <set>

#include "support/EngineFixture.h"

namespace {

using content::GunItem;
using content::GunItemLimits;
using content::GunItems;

TEST(GunItemsFileTest, TheTenGunsAreValidAndEachDiffersFromTheOthers) {
  std::vector<std::string> problems;
  const auto items = GunItems::Load(GunItems::DefaultPath(), &problems);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // A set keeps equal tuples once, so ten entries at the end mean that no two guns share kind,
  // magazine, reload time and recoil around z all together.
  std::set<std::tuple<int, int, float, float>> numbers;
  for (int i = 0; i < GunItems::GUN_COUNT; ++i) {
    const GunItem& item = items[static_cast<std::size_t>(i)];
    // Names and skins count from 1 while the array counts from 0, so items[0] is "Gun 1" with
    // "skin1".
    EXPECT_EQ(item.name, "Gun " + std::to_string(i + 1));
    EXPECT_GE(item.magazine, GunItemLimits::MIN_MAGAZINE) << item.name;
    // Limits how long holding the trigger takes to empty the magazine: rounds times the interval
    // between shots. The small allowance absorbs rounding in the multiplication.
    EXPECT_LE(item.magazine * GunItems::AutoFireIntervalOf(item.kind, item.fireRate),
              GunItemLimits::MAX_AUTO_EMPTY_SECONDS + 1e-3)
        << item.name;
    EXPECT_GE(item.reloadSeconds, GunItemLimits::MIN_RELOAD_SECONDS) << item.name;
    EXPECT_LE(item.reloadSeconds, GunItemLimits::MAX_RELOAD_SECONDS) << item.name;
    EXPECT_EQ(item.flareSkin, "skin" + std::to_string(i + 1));
    numbers.insert({static_cast<int>(item.kind), item.magazine, item.reloadSeconds, item.recoilRotation.z});
  }
  EXPECT_EQ(numbers.size(), 10u) << "two guns share their numbers";
}

// One faulty row and what the loader should make of it. Both numbers are given for every case, so
// a case also shows that refusing one field leaves the other alone.
struct BadRowCase {
  const char* name;
  const char* row;    // the fields of Gun 1's row that the case is about
  const char* field;  // named in the refusal
  int magazine;       // what the gun ends up with
  float reloadSeconds;
  bool withSharedFields = true;  // false: `row` is the whole row
};

// The fields every case's row shares unless it says otherwise.
constexpr const char* SHARED_FIELDS =
    R"("recoil": {"position": [0,0,0], "rotation": [0,0,1]}, "flareSkin": "s", "muzzleColor": "#ffffff", "width": 800, "muzzle": [0.9, 0.7])";

// The engine fixture supplies the captured log in which the refusals are looked up.
class GunItemsBadRowTest : public testsupport::EngineTest, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(GunItemsBadRowTest, ARefusedFieldIsLoggedWithTheGunAndTheFieldAndTakesTheSafeNumber) {
  const BadRowCase& c = GetParam();
  // Completes the case's fields to a full row, so that the field under test is the only fault in
  // it. The result is wrapped as the single entry of "guns"; the other guns therefore have no row,
  // and only items[0] is examined.
  const std::string row = c.withSharedFields ? std::string(c.row) + ", " + SHARED_FIELDS : std::string(c.row);
  const std::string json = std::string(R"({"guns": [{"name": "Gun 1", )") + row + "}]}";
  std::vector<std::string> problems;
  const auto items = GunItems::Parse(json, &problems);
  const GunItem& gun = items[0];
  EXPECT_EQ(gun.magazine, c.magazine);
  EXPECT_FLOAT_EQ(gun.reloadSeconds, c.reloadSeconds);
  // The logged line has to name both gun and field, for example "[GunItems] Gun 1: field
  // 'magazine'", so that whoever edits the data can find the spot.
  const std::string expected = "[GunItems] Gun 1: field '" + std::string(c.field) + "'";
  EXPECT_TRUE(log.ContainsSubstring(expected)) << c.name;
  // Holds for every case, whatever its expected values say: a refused field must never leave a gun
  // without rounds or with a reload that takes no time.
  EXPECT_GT(gun.magazine, 0);
  EXPECT_GT(gun.reloadSeconds, 0.0f);
}

// The fallbacks are 12 rounds and 1.5 s. In magazine_zero the magazine becomes 12 while the row's
// 1.2 s stays; in negative_reload the 9 rounds stay and the time becomes 1.5. An unknown kind or a
// missing skin changes neither number. The missing_skin case writes out its whole row, because the
// shared fields would supply the very skin that has to be absent.
INSTANTIATE_TEST_SUITE_P(
    Rows, GunItemsBadRowTest,
    ::testing::Values(
        BadRowCase{"magazine_zero", R"("kind": "PISTOL", "magazine": 0, "reloadSeconds": 1.2, "fireRate": 3)",
                   "magazine", 12, 1.2f},
        BadRowCase{"negative_reload", R"("kind": "PISTOL", "magazine": 9, "reloadSeconds": -1, "fireRate": 3)",
                   "reloadSeconds", 9, 1.5f},
        BadRowCase{"missing_magazine", R"("kind": "RIFLE", "reloadSeconds": 2, "fireRate": 3)", "magazine", 12, 2.0f},
        BadRowCase{"too_slow_to_empty", R"("kind": "SNIPER", "magazine": 40, "reloadSeconds": 2, "fireRate": 3)",
                   "magazine", 12, 2.0f},
        BadRowCase{"fractional_magazine", R"("kind": "PISTOL", "magazine": 7.5, "reloadSeconds": 1, "fireRate": 3)",
                   "magazine", 12, 1.0f},
        BadRowCase{"reload_too_long", R"("kind": "PISTOL", "magazine": 6, "reloadSeconds": 9, "fireRate": 3)",
                   "reloadSeconds", 6, 1.5f},
        BadRowCase{"unknown_kind", R"("kind": "LASER", "magazine": 6, "reloadSeconds": 1, "fireRate": 3)", "kind", 6,
                   1.0f},
        BadRowCase{"text_reload", R"("kind": "PISTOL", "magazine": 6, "reloadSeconds": "fast", "fireRate": 3)",
                   "reloadSeconds", 6, 1.5f},
        BadRowCase{
            "missing_skin",
            R"("kind": "PISTOL", "magazine": 6, "reloadSeconds": 1, "fireRate": 3, )"
            R"("recoil": {"position": [0,0,0], "rotation": [0,0,1]}, "muzzleColor": "#ffffff", "width": 800, "muzzle": [0.9, 0.7])",
            "flareSkin", 6, 1.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GunItemsMissingTest, AFileWithTooFewRowsOrNoneGivesEveryGunSafeNumbers) {
  // This test runs without the engine fixture, so it captures the log itself.
  testsupport::LogCapture log;
  std::vector<std::string> problems;
  const auto items = GunItems::Parse(R"({"guns": []})", &problems);
  // One problem for each of the ten guns, as the list is valid but empty.
  EXPECT_EQ(problems.size(), 10u);
  EXPECT_TRUE(log.ContainsSubstring("[GunItems] Gun 10: no data row"));
  // The last gun is checked because it shows that the filling reaches the end of the array and
  // that name and skin still follow the gun's number.
  EXPECT_EQ(items[9].name, "Gun 10");
  EXPECT_EQ(items[9].magazine, GunItems::SafeItem(9).magazine);
  EXPECT_EQ(items[9].flareSkin, "skin10");

  // Emptied before each further load, so that problems left from the previous one cannot satisfy
  // the next check.
  problems.clear();
  GunItems::Parse("not json", &problems);
  EXPECT_FALSE(problems.empty());
  problems.clear();
  // A file that cannot be opened has to be reported through the list; an exception escaping from
  // Load would fail the test.
  GunItems::Load("/nonexistent/guns.json", &problems);
  EXPECT_FALSE(problems.empty());
}

}  // namespace
