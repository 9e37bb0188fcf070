// PlayerData: every key the game keeps in the saved data store, letter for letter, with
// its type and default, and the two writes several screens share.
#pragma once

#include <string>

namespace groundworks {

namespace SavedKeys {
// int, default 0: the cash balance.
inline constexpr const char* TotalCash = "TotalCash";
// int, default 0: "Level" + index (Level0..Level9) is 1 once that level was completed.
inline constexpr const char* LevelPrefix = "Level";
// int, default 0: driving-control scheme, 0 steering wheel, 1 touch buttons, 2 tilt.
inline constexpr const char* Controlls = "Controlls";
// int, default -1: chosen avatar picture.
inline constexpr const char* SelectedAvatar = "SelectedAvatar";
// int, default -1: chosen flag picture.
inline constexpr const char* SelectedFlag = "SelectedFlag";
// text, default "Guest": player name.
inline constexpr const char* Username = "Username";
// int, default 0: player age in years.
inline constexpr const char* UserAge = "UserAge";
// float, default 0: 2 once the volume's first-run defaults were applied.
inline constexpr const char* Soundsss = "Soundsss";
// float, default 0: music volume as last set on the slider.
inline constexpr const char* Music = "Music";
}  // namespace SavedKeys

namespace SavedDefaults {
inline constexpr int SelectedAvatar = -1;
inline constexpr int SelectedFlag = -1;
inline constexpr const char* Username = "Guest";
}  // namespace SavedDefaults

namespace PlayerData {

/// The completion key of a level index: "Level" followed by the index in decimal.
std::string LevelKey(int levelIndex);
/// Records a completion: 1 under the level's key and 500 more cash.
void RecordLevelCompletion(int levelIndex);
/// Cash plus `amount`, stopping at the largest int instead of wrapping.
int AddCash(int amount);
/// Doubles the cash, stopping at the largest int instead of wrapping.
int DoubleCash();

inline constexpr int LevelReward = 500;

}  // namespace PlayerData
}  // namespace groundworks
