// The cash balance at the edge of a 32-bit int: adding or doubling stops at the largest
// int instead of wrapping to a negative or smaller balance.
#include <climits>

#include "Scenes/scripts/Game.h"
#include "Scenes/scripts/PlayerData.h"
#include "platform/store/Store.h"
#include "tests/support/WorldFixture.h"

namespace groundworks::test {
namespace {

struct Cash {
    int before;
    int after;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside Cash. A failing
// case is then named by its starting balance.
void PrintTo(const Cash& c, std::ostream* out) { *out << c.before; }

class CashTest : public gw::test::WorldFixture {
public:
    // The store is process-wide, so it is cleared on both sides of a test: no balance leaks in
    // from an earlier test or out to a later one.
    CashTest() { PlayerPrefs::ResetForTests(); }
    ~CashTest() override { PlayerPrefs::ResetForTests(); }
    static int Balance() { return PlayerPrefs::GetInt("TotalCash", 0); }
};

class LevelReward : public CashTest, public ::testing::WithParamInterface<Cash> {};

TEST_P(LevelReward, AddsFiveHundredUpToTheLargestInt) {
    PlayerPrefs::SetInt("TotalCash", GetParam().before);
    PlayerData::RecordLevelCompletion(3);
    EXPECT_EQ(Balance(), GetParam().after);
    EXPECT_EQ(PlayerPrefs::GetInt("Level3", 0), 1);
}

// INT_MAX - 500 is the last balance to which the whole 500 can be added. From INT_MAX - 499 the
// sum would be one past the largest int, so it stops there.
INSTANTIATE_TEST_SUITE_P(Edge, LevelReward,
                         ::testing::Values(Cash{0, 500}, Cash{500, 1000}, Cash{INT_MAX - 500, INT_MAX},
                                           Cash{INT_MAX - 499, INT_MAX}, Cash{INT_MAX, INT_MAX}));

class Doubling : public CashTest, public ::testing::WithParamInterface<Cash> {};

TEST_P(Doubling, DoublesUpToTheLargestInt) {
    PlayerPrefs::SetInt("TotalCash", GetParam().before);
    EXPECT_EQ(PlayerData::DoubleCash(), GetParam().after);
    EXPECT_EQ(Balance(), GetParam().after);
}

// INT_MAX / 2 rounds down to 1073741823, which doubles to 2147483646, or INT_MAX - 1. One more
// would double to 2147483648, so the result is held at 2147483647.
INSTANTIATE_TEST_SUITE_P(Edge, Doubling,
                         ::testing::Values(Cash{0, 0}, Cash{500, 1000}, Cash{INT_MAX / 2, INT_MAX - 1},
                                           Cash{INT_MAX / 2 + 1, INT_MAX}, Cash{INT_MAX, INT_MAX}));

TEST_F(CashTest, AbsentBalanceStartsAtZero) {
    EXPECT_EQ(PlayerData::AddCash(500), 500);
    EXPECT_EQ(PlayerData::AddCash(500), 1000);
}

}  // namespace
}  // namespace groundworks::test
