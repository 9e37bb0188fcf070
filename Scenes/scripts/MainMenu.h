// MainMenu: the main menu. Each time it opens it covers itself with a loading panel
// while a rectangle banner and an interstitial come up, then shows the menu: the cash,
// the player's profile, the driving-control choice, the settings and exit panels, a
// rewarded ad that doubles the cash, three web pages, and the way to level selection.
#pragma once

#include <string>

#include "Scenes/scripts/Game.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace groundworks {

class MainMenu : public Script {
    GW_TYPE(MainMenu)
public:
    static constexpr double kBannerSeconds = 2.0;        // game time before the interstitial
    static constexpr double kInterstitialSeconds = 4.0;  // game time after it
    static constexpr double kProfileDelay = 0.05;        // game time before the profile shows

    Ref<GameObject> loadingPanel;  // covers the menu during the ad sequences
    Ref<GameObject> SettingPanel;
    Ref<GameObject> exitPanel;
    Ref<GameObject> mainmenuu;     // the menu itself, shown once the opening ads are done
    RefList<GameObject> slectdImage;  // one highlight per control scheme 0, 1, 2
    Ref<Text> TotalPrice;          // the cash
    Ref<Image> avatarDisplay;      // optional
    Ref<Image> flagDisplay;        // optional
    Ref<Text> usernameDisplay;     // optional
    Ref<Text> ageDisplay;          // optional
    RefList<Sprite> avatarSprites;  // the profile screen's pictures, in its order
    RefList<Sprite> flagSprites;    // the profile screen's pictures, in its order
    std::string privacyPolicyURL;  // http or https
    std::string makerStoreURL;     // the maker's page in the store
    std::string gameStoreURL;      // this game's page in the store

    /// Time scale 1, controls applied, cash shown; starts LoadSelectedData and DelayAd.
    void Start() override;
    /// Covers the menu, 2 s + 4 s of ads, then "LevelSelection".
    void PlayButton();
    /// Stores and applies driving-control scheme `m_Index` (0 wheel, 1 buttons, 2 tilt).
    void ConrollsSelection(int m_Index);
    void SettingButton();
    /// Closes the settings panel; stores nothing (choices are stored as they are made).
    void SaveButton();
    void ExitPanel();
    void No();
    /// Quits the app.
    void Yes();
    /// Asks for a rewarded ad and doubles the cash at once, whatever the ad does.
    void Rewarded();
    void PP();
    void Mr();
    void RT();

private:
    void SetControlls();
    Sequence LoadSelectedData();
    Sequence StartLoading();
    Sequence DelayAd();
};

}  // namespace groundworks
