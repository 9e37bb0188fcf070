/*
 * Changes the saved cash and level flags by reading the store, computing in 64 bits, clamping to
 * an int and writing back, so no balance is cached here.
 */
#include "Scenes/scripts/PlayerData.h"

#include <cstdint>
#include <limits>

#include "platform/store/Store.h"

namespace groundworks {
namespace PlayerData {
namespace {

// The balance is a 32-bit int: sums that would pass its largest value stop there.
int Saturate(int64_t value) {
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    return static_cast<int>(value > kMax ? kMax : value < kMin ? kMin : value);
}

}  // namespace

std::string LevelKey(int levelIndex) { return SavedKeys::LevelPrefix + std::to_string(levelIndex); }

// Pays on every call without looking at the flag, so completing a level again earns again.
void RecordLevelCompletion(int levelIndex) {
    gw::PlayerPrefs::SetInt(LevelKey(levelIndex), 1);
    AddCash(LevelReward);
}

int AddCash(int amount) {
    // Widened before adding: 2147483600 + 500 gives 2147484100, which is stored as 2147483647.
    const int cash = Saturate(int64_t{gw::PlayerPrefs::GetInt(SavedKeys::TotalCash, 0)} + amount);
    gw::PlayerPrefs::SetInt(SavedKeys::TotalCash, cash);
    return cash;
}

int DoubleCash() {
    const int cash = Saturate(int64_t{gw::PlayerPrefs::GetInt(SavedKeys::TotalCash, 0)} * 2);
    gw::PlayerPrefs::SetInt(SavedKeys::TotalCash, cash);
    return cash;
}

}  // namespace PlayerData
}  // namespace groundworks
