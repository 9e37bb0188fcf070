/*
 * Runs one level from set-up to outcome. Awake picks the level number, Start runs that level's row
 * of set-up steps and then places and shows its vehicle, and Update drives the countdown, which
 * starts the failure sequence at zero. Triggers and registered operations start the other
 * sequences, which step through cameras, panels, cut-scenes and ad breaks with timed waits in
 * between. They share selectedLevel as the index into the per-level lists, the vehicle's damping
 * and kinematic state, and the overlay panels. LevelSelection::LevelNO carries the level across a
 * scene reload.
 */
#include "Scenes/scripts/GamePlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "AdmobAdManager/AdmobAdManager.h"
#include "Scenes/scripts/LevelSelection.h"
#include "Scenes/scripts/PlayerData.h"
#include "platform/packages/vehicle/VehicleController.h"
#include "platform/packages/vehicle/VehicleControls.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerPrefs.h"

namespace groundworks {
namespace {

constexpr float kEngineSoundAfterIntro = 0.4f;  // the engine's loudest once the opening is over
constexpr float kNormalDrag = 0.01f;            // the vehicle's linear damping in normal play
constexpr float kPauseDrag = 5.0f;              // holds the vehicle back behind the pause panel
constexpr float kCompleteDrag = 15.0f;          // stops the vehicle once the level is won
constexpr float kExcavatorDrag = 10.0f;         // keeps the vehicle put while the arm works
// A full ad break is both waits together, 2 + 4 = 6 game seconds, before its panel or scene
// change. The settings panel uses the first wait alone.
constexpr float kAdBannerSeconds = 2.0f;        // game seconds between banner and interstitial
constexpr float kAdShowSeconds = 4.0f;          // game seconds after the interstitial request
// Bounds both the choice and the saved value. A further scheme also needs its mode in kModes and
// its highlight in selectedImage.
constexpr int kSchemeCount = 3;                 // driving-control schemes: wheel, buttons, tilt

AdmobAdManager& Ads() { return AdmobAdManager::instance.Get(); }

// Pause and resume act on the vehicle the vehicle package reports as active; LevelVehicleBody
// instead looks the vehicle up in Players by level number.
Rigidbody& ActiveVehicleBody() { return VehicleController::ActivePlayerVehicle()->rigid(); }

// The openings call this after a wait, by which time ShowLevel has switched the level's vehicle
// on; called in their first step it would run before that.
void SetActiveEngineSoundVolume(float volume) {
    VehicleController::ActivePlayerVehicle()->maxEngineSoundVolume = volume;
}

}  // namespace

// ---- Engine moments -----------------------------------------------------------------

void GamePlay::Awake() {
    // Settled in Awake because Start and the sequences index the per-level lists with it.
    selectedLevel = isTesting ? levelIndex : LevelSelection::LevelNO;
    // DelayRestart and DelayNext reload the scene with the rectangle banner still up, so the next
    // controller to wake takes it down.
    Ads().HideAdmobBottomLeftBanner();
}

void GamePlay::Start() {
    // Each step goes on even when one before it found a hole in the scene, so a missing
    // panel never keeps the level itself from starting.
    const auto step = [this](const char* what, auto&& body) { world().SafeCall(&gameObject(), kTypeName, what, body); };
    step("Start", [this] {
        Screen::SetSleepTimeout(Screen::NeverSleep);
        // The countdown and the waits run in game time, so at a scale of 0 the level would stand
        // still.
        Time::SetTimeScale(1);
        // The openings leave this flag alone, so the countdown already runs during the objective
        // and the cut-scenes.
        activeTimer = true;
    });
    step("Start (level set-up)", [this] { RunLevelSteps(); });
    step("Start (level objects)", [this] { ShowLevel(); });
    step("Start (banner)", [] { Ads().ShowAdmobAdpativeBannerTop(); });
}

void GamePlay::Update() {
    if (activeTimer) Timer();
}

// Each level's own set-up before its objects are switched on. Starting a sequence runs
// its first step at once, so the order is part of the behaviour: at level 8 the opening
// switches ManCamera and ManUi off again right after they were switched on.
void GamePlay::RunLevelSteps() {
    using Step = void (*)(GamePlay&);
    // Lambdas without captures convert to plain function pointers, so one static table can serve
    // any controller, which is handed in as g.
    static constexpr Step manCameraOff = [](GamePlay& g) { g.ManCamera->SetActive(false); };
    static constexpr Step manCameraOn = [](GamePlay& g) { g.ManCamera->SetActive(true); };
    static constexpr Step manUiOff = [](GamePlay& g) { g.ManUi->SetActive(false); };
    static constexpr Step manUiOn = [](GamePlay& g) { g.ManUi->SetActive(true); };
    static constexpr Step uiOff = [](GamePlay& g) { g.UI->SetActive(false); };
    static constexpr Step cameraOn = [](GamePlay& g) { g.SetDrivingCamera(true); };
    static constexpr Step cameraOff = [](GamePlay& g) { g.SetDrivingCamera(false); };
    static constexpr Step input0 = [](GamePlay& g) { g.characterCanvas->SetInputReceiver(g.assignInputs[0]); };
    static constexpr Step input1 = [](GamePlay& g) { g.characterCanvas->SetInputReceiver(g.assignInputs[1]); };
    static constexpr Step input2 = [](GamePlay& g) { g.characterCanvas->SetInputReceiver(g.assignInputs[2]); };
    static constexpr Step follow0 = [](GamePlay& g) { g.inspectorCamera->Follow = g.cameraPosition[0]; };
    static constexpr Step workerOn = [](GamePlay& g) { g.Level2Worker->SetActive(true); };
    static constexpr Step objective = [](GamePlay& g) { g.StartSequence(g.ObjectivePanel()); };
    static constexpr Step intro0 = [](GamePlay& g) { g.StartSequence(g.StartScence()); };
    static constexpr Step intro5 = [](GamePlay& g) { g.StartSequence(g.StartScence1()); };
    static constexpr Step intro7 = [](GamePlay& g) { g.StartSequence(g.StartScenceLevel8()); };
    static constexpr Step intro8 = [](GamePlay& g) { g.StartSequence(g.StartScenceLevel9()); };

    // Row n belongs to level n and runs from left to right, each sequence going as far as its
    // first wait before the next step. In row 5 both intro5 and objective show the objective at
    // once; intro5 hides it after 3 s, and ObjectivePanel hides it again and sets the engine
    // volume after 8 s.
    static const std::array<std::vector<Step>, 10> kLevelSteps = {{
        /* 0 */ {manCameraOff, manUiOff, intro0},
        /* 1 */ {input0, manUiOn, uiOff, manCameraOn, follow0, workerOn, cameraOff, objective},
        /* 2 */ {manCameraOff, manUiOff, cameraOn, objective},
        /* 3 */ {manCameraOff, manUiOff, objective},
        /* 4 */ {manCameraOff, manUiOff, objective},
        /* 5 */ {manCameraOff, manUiOff, intro5, objective},
        /* 6 */ {manCameraOff, manUiOff, objective},
        /* 7 */ {input1, cameraOff, uiOff, intro7},
        /* 8 */ {input2, cameraOff, manCameraOn, manUiOn, intro8, uiOff},
        /* 9 */ {objective, cameraOn, manCameraOff, manUiOff},
    }};
    // There are ten rows, so a level number such as 10 or -1 gets no set-up here; Start goes on to
    // ShowLevel all the same.
    if (selectedLevel < 0 || selectedLevel >= static_cast<int>(kLevelSteps.size())) return;
    for (Step s : kLevelSteps[static_cast<size_t>(selectedLevel)]) s(*this);
}

// The vehicle is placed before it is switched on, so it is never seen anywhere else.
void GamePlay::ShowLevel() {
    // Levels, Players and StartPositions are read at the same index, so a new level needs an entry
    // in each of them.
    Levels[selectedLevel]->SetActive(true);
    GameObject& vehicle = *Players[selectedLevel];
    Transform& start = *StartPositions[selectedLevel];
    vehicle.transform().SetPosition(start.position());
    vehicle.transform().SetRotation(start.rotation());
    vehicle.SetActive(true);
}

// ---- In-level services --------------------------------------------------------------

void GamePlay::SetRotaion(Ref<Transform> target) { target->SetLocalEulerAngles({0, 20, 0}); }

void GamePlay::TruckHorns() {
    // With no horn clips the call leaves audioSource and its current clip untouched.
    if (hornSounds.Empty()) return;
    audioSource->clip = hornSounds[Random::Range(0, hornSounds.Count())];
    audioSource->Play();
}

void GamePlay::SettingPanel() { StartSequence(SettingTrue()); }

Sequence GamePlay::SettingTrue() {
    // The sequence uses members after each wait, so it holds a shared reference to the controller
    // in its own frame. The other sequences here do the same.
    const auto keep = shared_from_this();
    Adloading->SetActive(true);
    Ads().ShowAdMobRectangleBannerBottomLeft();
    co_await Wait(kAdBannerSeconds);
    // The overlay goes but the rectangle banner stays beside the settings panel until
    // SettingPanelOff hides it.
    Adloading->SetActive(false);
    settingPanel->SetActive(true);
}

void GamePlay::SettingPanelOff() {
    Ads().HideAdmobBottomLeftBanner();
    settingPanel->SetActive(false);
}

void GamePlay::ConrollsSelection(int m_Index) {
    // Only the three schemes may reach the save: the main menu reads it back as one.
    if (m_Index < 0 || m_Index >= kSchemeCount) {
        Log::Error("ConrollsSelection: no driving-control scheme " + std::to_string(m_Index) +
                   " (0 steering wheel, 1 touch buttons, 2 tilt); nothing saved");
        return;
    }
    // Must come before SetControlls, which takes the scheme from the preferences and not from an
    // argument.
    PlayerPrefs::SetInt(SavedKeys::Controlls, m_Index);
    SetControlls();
}

void GamePlay::SetControlls() {
    // The position is the saved number: 0 wheel, 1 touch buttons, 2 tilt. Reordering the list
    // would change the meaning of choices players have already saved.
    static constexpr std::array<MobileControlMode, kSchemeCount> kModes = {
        MobileControlMode::SteeringWheel, MobileControlMode::TouchButtons, MobileControlMode::Tilt};
    int scheme = PlayerPrefs::GetInt(SavedKeys::Controlls, 0);
    if (scheme < 0 || scheme >= kSchemeCount) {
        Log::Error("Saved driving-control scheme " + std::to_string(scheme) + " is unknown; using the steering wheel");
        // The fallback applies to this call; the stored value is not rewritten, so the error is
        // logged again the next time it is read.
        scheme = 0;
    }
    VehicleControls::SetMode(kModes[static_cast<size_t>(scheme)]);
    // All highlights go off first, so that the previous choice does not stay lit beside the new
    // one.
    for (Ref<GameObject>& highlight : selectedImage) highlight->SetActive(false);
    selectedImage[scheme]->SetActive(true);
}

// ---- Countdown ----------------------------------------------------------------------

GamePlay::Countdown GamePlay::ReadCountdown(float secondsLeft) {
    // Minutes are rounded down and seconds to the nearest, so the seconds can come out as 60 and
    // must carry. With 119.7 s left, minutes is 1 and 59.7 rounds to 60, which becomes 2 minutes 0
    // seconds. With 65.5 s left, 5.5 goes to the even 6 and the reading is 1 minute 6 seconds.
    Countdown c;
    c.minutes = static_cast<int>(std::floor(secondsLeft / 60.0f));
    c.seconds = static_cast<int>(std::nearbyint(std::fmod(secondsLeft, 60.0f)));  // halves to even
    if (c.seconds == 60) {
        c.seconds = 0;
        ++c.minutes;
    }
    return c;
}

std::string GamePlay::FormatCountdown(Countdown c) {
    char text[32];
    // Two digits is the least width, not a limit: 5 minutes 7 seconds gives 05:07, and 100 minutes
    // gives 100:00.
    std::snprintf(text, sizeof text, "%02d:%02d", c.minutes, c.seconds);
    return text;
}

void GamePlay::Timer() {
    // Never below zero: a long frame must still end on 00:00 and fail the level.
    totalSeconds = std::max(0.0f, totalSeconds - Time::deltaTime());
    const Countdown shown = ReadCountdown(totalSeconds);
    if (Text* display = timerText.TryGet()) {
        display->text = FormatCountdown(shown);
    } else if (!timerTextMissingLogged) {
        // Said once, not every frame; the countdown itself goes on and can still fail the level.
        Log::Error("GamePlay: 'timerText' is not set; the countdown runs without a display");
        timerTextMissingLogged = true;
    }
    // Tests the rounded reading, so the level fails as soon as the display would show 00:00: 0.5 s
    // left rounds to 0 and fails, 0.6 s still reads as 1. The first step of fail runs at once and
    // clears activeTimer, so the next frame does not start a second failure.
    if (shown.minutes == 0 && shown.seconds == 0) StartSequence(fail());
}

// ---- Outcomes and navigation --------------------------------------------------------
// Every wait is in game time: while an ad holds the game at time scale 0 it does not run.

void GamePlay::BeginAdBreak() {
    // Does not wait itself; the caller gives the banner its 2 s before asking for the
    // interstitial. The caller also takes the overlay down or changes the scene, while the banner
    // stays up until resume, SettingPanelOff or the next Awake.
    Adloading->SetActive(true);
    Ads().ShowAdMobRectangleBannerBottomLeft();
}

Sequence GamePlay::fail() {
    const auto keep = shared_from_this();
    activeTimer = false;
    BeginAdBreak();
    co_await Wait(kAdBannerSeconds);
    Ads().ShowAdmobInterstitialAd();
    co_await Wait(kAdShowSeconds);
    Adloading->SetActive(false);
    FailPanel->SetActive(true);
    // Comes last because the waits above need game time to pass. From here a sequence with a wait
    // must set the scale back to 1 first, as Delayhome, DelayRestart and next do.
    Time::SetTimeScale(0);
}

Sequence GamePlay::complete() {
    const auto keep = shared_from_this();
    // Stopped before the first wait, so the countdown cannot run out and fail a won level during
    // the 6 s ad break.
    activeTimer = false;
    LevelVehicleBody(LevelSelection::LevelNO).drag = kCompleteDrag;
    UI->SetActive(false);
    BeginAdBreak();
    co_await Wait(kAdBannerSeconds);
    Ads().ShowAdmobInterstitialAd();
    co_await Wait(kAdShowSeconds);
    Adloading->SetActive(false);
    CompletePanel->SetActive(true);
    // The win is recorded when the panel appears, after both waits, not at the moment the level is
    // won.
    PlayerData::RecordLevelCompletion(LevelSelection::LevelNO);
    Time::SetTimeScale(1);
}

// CheckTrigger calls this and then destroys its own object. The sequence is started on the
// controller, so it does not end with the inspection point.
void GamePlay::ReportSystem() { StartSequence(ReportShow()); }

Sequence GamePlay::ReportShow() {
    const auto keep = shared_from_this();
    // This ending has no ad break: the report opens after 1.5 s, stays 5 s, and the completion
    // panel follows 1.5 s later, 8 s in all. The countdown is stopped first so that it cannot fail
    // the level meanwhile.
    activeTimer = false;
    ManUi->SetActive(false);
    co_await Wait(1.5);
    ReportPanel->SetActive(true);
    co_await Wait(5);
    ReportPanel->SetActive(false);
    co_await Wait(1.5);
    CompletePanel->SetActive(true);
    PlayerData::RecordLevelCompletion(LevelSelection::LevelNO);
    Time::SetTimeScale(1);
}

void GamePlay::pause() { StartSequence(Pause()); }

// The level goes on behind the pause panel: the countdown runs and the level can fail.
Sequence GamePlay::Pause() {
    const auto keep = shared_from_this();
    // The vehicle is slowed by damping and not frozen, and this happens before the ad break, so it
    // is already held back during the 6 s before the panel opens.
    ActiveVehicleBody().drag = kPauseDrag;
    BeginAdBreak();
    co_await Wait(kAdBannerSeconds);
    Ads().ShowAdmobInterstitialAd();
    co_await Wait(kAdShowSeconds);
    Adloading->SetActive(false);
    // The listener volume covers all game sound, so a way out of the pause panel has to restore
    // it; resume, Delayhome and DelayRestart set it back to 1.
    AudioListener::SetVolume(0);
    PausePanel->SetActive(true);
    Time::SetTimeScale(1);
}

void GamePlay::resume() {
    AudioListener::SetVolume(1);
    PausePanel->SetActive(false);
    // Pause leaves the rectangle banner showing beside its panel, so it is taken down here.
    Ads().HideAdmobBottomLeftBanner();
    ActiveVehicleBody().drag = kNormalDrag;
    Time::SetTimeScale(1);
}

void GamePlay::Home() { StartSequence(Delayhome()); }

Sequence GamePlay::Delayhome() {
    const auto keep = shared_from_this();
    AudioListener::SetVolume(1);
    // Needed before the wait: coming from the failure panel the scale is 0, and even a wait of
    // 0.001 would not end.
    Time::SetTimeScale(1);
    Adloading->SetActive(true);
    co_await Wait(0.001);
    SceneManager::LoadScene("MainMenu");
}

void GamePlay::restart() { StartSequence(DelayRestart()); }

// Sound and time go back to normal first, so a restart from the stopped failure panel works.
Sequence GamePlay::DelayRestart() {
    const auto keep = shared_from_this();
    AudioListener::SetVolume(1);
    Time::SetTimeScale(1);
    BeginAdBreak();
    co_await Wait(kAdBannerSeconds);
    Ads().ShowAdmobInterstitialAd();
    co_await Wait(kAdShowSeconds);
    SceneManager::ReloadScene();
}

void GamePlay::next() {
    Time::SetTimeScale(1);
    StartSequence(DelayNext());
}

Sequence GamePlay::DelayNext() {
    const auto keep = shared_from_this();
    // On the last level there is nothing to advance to: with ten levels, LevelNO 9 goes straight
    // to the main menu, without an ad break and with LevelNO unchanged.
    if (LevelSelection::LevelNO >= Levels.Length() - 1) {
        SceneManager::LoadScene("MainMenu");
        co_return;
    }
    BeginAdBreak();
    co_await Wait(kAdBannerSeconds);
    Ads().ShowAdmobInterstitialAd();
    co_await Wait(kAdShowSeconds);
    // Raised right before the reload, since the reloaded scene's Awake takes its level from it.
    // Until then the number still names the level just played.
    ++LevelSelection::LevelNO;
    SceneManager::ReloadScene();
}

// ---- Openings -----------------------------------------------------------------------

void GamePlay::ShowObjective(bool on) {
    // Each level has its own objective panel, while TypingManager is shared and is switched
    // together with it.
    objectivePanel[selectedLevel]->SetActive(on);
    TypingManager->SetActive(on);
}

// The plain opening: the objective shows for 8 s while the player already drives.
Sequence GamePlay::ObjectivePanel() {
    const auto keep = shared_from_this();
    ShowObjective(true);
    co_await Wait(8);
    ShowObjective(false);
    SetActiveEngineSoundVolume(kEngineSoundAfterIntro);
}

// Level 0: objective, then the level's cut-scene, and the truck comes back loaded.
Sequence GamePlay::StartScence() {
    const auto keep = shared_from_this();
    // The cut-scene starts after 3 + 1 + 1 = 5 s and lasts wait[selectedLevel]; the driving screen
    // returns 3 s after it ends. An entry of 10 would therefore give the screen back at 18 s.
    UI->SetActive(false);
    ShowObjective(true);
    co_await Wait(3);
    ShowObjective(false);
    co_await Wait(1);
    transitionpanel->SetActive(true);
    SetDrivingCamera(false);
    co_await Wait(1);
    Pickscenes[selectedLevel]->SetActive(true);
    co_await Wait(wait[selectedLevel]);
    Pickscenes[selectedLevel]->SetActive(false);
    SetActiveEngineSoundVolume(kEngineSoundAfterIntro);
    transitionpanel->SetActive(false);
    co_await Wait(1);
    transitionpanel->SetActive(true);
    // The load appears a second before the driving camera returns, so the truck is already loaded
    // in the first driving picture.
    laguage[selectedLevel]->SetActive(true);
    co_await Wait(1);
    SetDrivingCamera(true);
    co_await Wait(1);
    UI->SetActive(true);
    transitionpanel->SetActive(false);
}

// Level 5: a short objective and a 9 s cut-scene, side by side with ObjectivePanel.
Sequence GamePlay::StartScence1() {
    const auto keep = shared_from_this();
    // The cut-scene runs from 5 s to 14 s, the driving camera is back at 15 s and the driving
    // screen at 16 s. Its length is fixed here and does not come from the wait list.
    UI->SetActive(false);
    ShowObjective(true);
    co_await Wait(3);
    ShowObjective(false);
    co_await Wait(1);
    transitionpanel->SetActive(true);
    SetDrivingCamera(false);
    co_await Wait(1);
    transitionpanel->SetActive(false);
    Pickscenes[selectedLevel]->SetActive(true);
    SetActiveEngineSoundVolume(kEngineSoundAfterIntro);
    co_await Wait(9);
    Pickscenes[selectedLevel]->SetActive(false);
    co_await Wait(1);
    transitionpanel->SetActive(true);
    SetDrivingCamera(true);
    co_await Wait(1);
    transitionpanel->SetActive(false);
    UI->SetActive(true);
}

// Levels 7 and 8 (the player's levels 8 and 9): objective, cut-scene, then on foot.
// The driving camera stays off: the level is played through the character's camera.
Sequence GamePlay::OnFootOpening(double cutSceneSeconds, int followIndex, Ref<GameObject> figure) {
    const auto keep = shared_from_this();
    // The first step hides both screens and the character's camera, whatever the set-up row
    // switched on before. The cut-scene starts at 5 s, and the character's camera and controls
    // come 1 s after it ends: at 14.5 s for the 8.5 s scene, at 22 s for the 16 s one.
    UI->SetActive(false);
    ManUi->SetActive(false);
    ManCamera->SetActive(false);
    ShowObjective(true);
    co_await Wait(3);
    ShowObjective(false);
    co_await Wait(1);
    transitionpanel->SetActive(true);
    co_await Wait(1);
    transitionpanel->SetActive(false);
    Pickscenes[selectedLevel]->SetActive(true);
    co_await Wait(cutSceneSeconds);
    Pickscenes[selectedLevel]->SetActive(false);
    co_await Wait(1);
    transitionpanel->SetActive(true);
    ManCamera->SetActive(true);
    ManUi->SetActive(true);
    // The follow target is set in the same step that switches the character's camera on, with the
    // transition panel up.
    inspectorCamera->Follow = cameraPosition[followIndex];
    figure->SetActive(true);
    co_await Wait(1);
    transitionpanel->SetActive(false);
    ManUi->SetActive(true);
}

// An ordinary function that hands back the shared sequence. Its arguments are taken by value, so
// the suspended sequence keeps its own copies after this call has returned.
Sequence GamePlay::StartScenceLevel8() { return OnFootOpening(8.5, 1, spannerworker); }

Sequence GamePlay::StartScenceLevel9() { return OnFootOpening(16, 2, Inpector); }

// ---- Mission stages -----------------------------------------------------------------

void GamePlay::SetDrivingCamera(bool on) {
    // Switches the Camera component and not its object, so MainCamera itself stays active. A
    // MainCamera without that component is reported by an exception.
    Camera* camera = MainCamera->GetComponent<Camera>();
    if (!camera) throw MissingReference("'MainCamera' has no Camera");
    camera->SetEnabled(on);
}

// The level is a parameter because complete passes LevelSelection::LevelNO while the mission
// stages pass selectedLevel.
Rigidbody& GamePlay::LevelVehicleBody(int level) {
    Rigidbody* body = Players[level]->GetComponent<Rigidbody>();
    if (!body) throw MissingReference("the vehicle of level " + std::to_string(level) + " has no Rigidbody");
    return *body;
}

// A kinematic body is not moved by forces or gravity, so the vehicle stays where PlaceVehicle puts
// it until it is released.
void GamePlay::SetVehicleFrozen(bool frozen) { LevelVehicleBody(selectedLevel).isKinematic = frozen; }

void GamePlay::PlaceVehicle(const Ref<Transform>& placement) {
    // Moves the vehicle in one jump. Each stage raises transitionpanel a second before calling
    // this, which covers the jump.
    Transform& vehicle = Players[selectedLevel]->transform();
    vehicle.SetPosition(placement->position());
    vehicle.SetRotation(placement->rotation());
}

Sequence GamePlay::PickSceneFucntion() {
    const auto keep = shared_from_this();
    // Frozen from the first step to the last, so the player cannot drive off while the stage
    // plays. The vehicle is placed at 2 s, the cut-scene starts at 3 s, and control returns half a
    // second after it ends.
    SetVehicleFrozen(true);
    UI->SetActive(false);
    co_await Wait(1);
    transitionpanel->SetActive(true);
    co_await Wait(1);
    PlaceVehicle(PickPosition[selectedLevel]);
    co_await Wait(1);
    SetDrivingCamera(false);
    Pickscenes[selectedLevel]->SetActive(true);
    // The entry decides how long the cut-scene stays on, so a longer scene needs a larger number
    // in the list.
    co_await Wait(wait[selectedLevel]);
    SetDrivingCamera(true);
    Pickscenes[selectedLevel]->SetActive(false);
    transitionpanel->SetActive(false);
    co_await Wait(0.5);
    UI->SetActive(true);
    SetVehicleFrozen(false);
}

// The two lifter stages are the same sequence with a different view and animator.
Sequence GamePlay::PickSceneFucntion2() { return LifterPickScene(LifterCamera, Km); }

Sequence GamePlay::PickSceneFucntion3() { return LifterPickScene(LifterCamera1, Km1); }

Sequence GamePlay::LifterPickScene(Ref<GameObject> view, Ref<Animator> animator) {
    const auto keep = shared_from_this();
    SetVehicleFrozen(true);
    UI->SetActive(false);
    co_await Wait(2);
    transitionpanel->SetActive(true);
    co_await Wait(1);
    PlaceVehicle(PickPosition[selectedLevel]);
    // Switched on a second before the driving camera goes off, so the two overlap behind the
    // transition panel.
    view->SetActive(true);
    co_await Wait(1);
    transitionpanel->SetActive(false);
    // The animator is enabled just for the lifting, from 4 s until wait[selectedLevel] has passed,
    // and is disabled again when the driving camera returns.
    animator->SetEnabled(true);
    SetDrivingCamera(false);
    co_await Wait(wait[selectedLevel]);
    // The load is shown in the same step that ends the lifter's view, so the vehicle is loaded
    // when driving resumes.
    laguage[selectedLevel]->SetActive(true);
    view->SetActive(false);
    SetDrivingCamera(true);
    animator->SetEnabled(false);
    co_await Wait(0.5);
    UI->SetActive(true);
    SetVehicleFrozen(false);
}

// The load on the vehicle stays shown: the drop-off only shows what was unloaded.
Sequence GamePlay::DropSceneFucntion() {
    const auto keep = shared_from_this();
    SetVehicleFrozen(true);
    UI->SetActive(false);
    co_await Wait(1);
    transitionpanel->SetActive(true);
    co_await Wait(1);
    PlaceVehicle(DropPosition[selectedLevel]);
    // The unloaded goods appear while the transition panel is up, together with the vehicle's jump
    // to the drop position. Control returns 2.5 s later, 4.5 s after the start.
    props->SetActive(true);
    co_await Wait(2);
    transitionpanel->SetActive(false);
    co_await Wait(0.5);
    UI->SetActive(true);
    SetVehicleFrozen(false);
}

// One way: from here the player works the arm. A damping of 10 holds the vehicle instead
// of freezing it, and neither it nor the driving screen comes back.
Sequence GamePlay::ExcivatorSceneFunction() {
    const auto keep = shared_from_this();
    LevelVehicleBody(selectedLevel).drag = kExcavatorDrag;
    UI->SetActive(false);
    co_await Wait(2);
    SetDrivingCamera(true);
    transitionpanel->SetActive(true);
    co_await Wait(1);
    PlaceVehicle(DropPosition[selectedLevel]);
    co_await Wait(1);
    transitionpanel->SetActive(false);
    co_await Wait(1);
    // The arm is handed over 2 + 1 + 1 + 1 = 5 s after the start, when the vehicle is in place and
    // the transition panel is gone.
    excivatorController->SetActive(true);
}

// When this runs on the dig trigger itself, switching it off ends the sequence after
// this step, and the load stays shown until the dump hides it.
Sequence GamePlay::ExcivatorPickScene() {
    const auto keep = shared_from_this();
    co_await Wait(1);
    transitionpanel->SetActive(true);
    co_await Wait(1);
    laguage[selectedLevel]->SetActive(true);
    transitionpanel->SetActive(false);
    excivatorController->SetActive(true);
    // Digging closes and dumping opens in one step with no wait between, so DropTrigger is
    // switched on even when this line has switched off the object running the sequence.
    pickTrigger->SetActive(false);
    DropTrigger->SetActive(true);
    co_await Wait(1);
    laguage[selectedLevel]->SetActive(false);
}

// ---- Registration -------------------------------------------------------------------

GW_REGISTER(GamePlay) {
    // Names are case-sensitive: pause starts the Pause sequence, and both are registered. The
    // openings are not registered, since they are reached through the set-up table, and
    // LifterPickScene is reached through PickSceneFucntion2 and PickSceneFucntion3.
    type.Field("isTesting", &GamePlay::isTesting)
        .Field("levelIndex", &GamePlay::levelIndex)
        .Field("inspectorCamera", &GamePlay::inspectorCamera)
        .Field("Levels", &GamePlay::Levels)
        .Field("Pickscenes", &GamePlay::Pickscenes)
        .Field("Players", &GamePlay::Players)
        .Field("PickPosition", &GamePlay::PickPosition)
        .Field("StartPositions", &GamePlay::StartPositions)
        .Field("laguage", &GamePlay::laguage)
        .Field("DropPosition", &GamePlay::DropPosition)
        .Field("objectivePanel", &GamePlay::objectivePanel)
        .Field("selectedImage", &GamePlay::selectedImage)
        .Field("FailPanel", &GamePlay::FailPanel)
        .Field("CompletePanel", &GamePlay::CompletePanel)
        .Field("PausePanel", &GamePlay::PausePanel)
        .Field("UI", &GamePlay::UI)
        .Field("MainCamera", &GamePlay::MainCamera)
        .Field("transitionpanel", &GamePlay::transitionpanel)
        .Field("settingPanel", &GamePlay::settingPanel)
        .Field("ManCamera", &GamePlay::ManCamera)
        .Field("ManUi", &GamePlay::ManUi)
        .Field("excivatorController", &GamePlay::excivatorController)
        .Field("props", &GamePlay::props)
        .Field("LifterCamera", &GamePlay::LifterCamera)
        .Field("LifterCamera1", &GamePlay::LifterCamera1)
        .Field("Inpector", &GamePlay::Inpector)
        .Field("TypingManager", &GamePlay::TypingManager)
        .Field("ReportPanel", &GamePlay::ReportPanel)
        .Field("spannerworker", &GamePlay::spannerworker)
        .Field("pickTrigger", &GamePlay::pickTrigger)
        .Field("DropTrigger", &GamePlay::DropTrigger)
        .Field("Level2Worker", &GamePlay::Level2Worker)
        .Field("wait", &GamePlay::wait)
        .Field("Km", &GamePlay::Km)
        .Field("Km1", &GamePlay::Km1)
        .Field("cameraPosition", &GamePlay::cameraPosition)
        .Field("assignInputs", &GamePlay::assignInputs)
        .Field("characterCanvas", &GamePlay::characterCanvas)
        .Field("timerText", &GamePlay::timerText)
        .Field("hornSounds", &GamePlay::hornSounds)
        .Field("audioSource", &GamePlay::audioSource)
        .Field("Adloading", &GamePlay::Adloading)
        .Op("SetRotaion", &GamePlay::SetRotaion)
        .Op("TruckHorns", &GamePlay::TruckHorns)
        .Op("SettingPanel", &GamePlay::SettingPanel)
        .Op("SettingTrue", &GamePlay::SettingTrue)
        .Op("SettingPanelOff", &GamePlay::SettingPanelOff)
        .Op("ConrollsSelection", &GamePlay::ConrollsSelection)
        .Op("fail", &GamePlay::fail)
        .Op("complete", &GamePlay::complete)
        .Op("pause", &GamePlay::pause)
        .Op("Pause", &GamePlay::Pause)
        .Op("resume", &GamePlay::resume)
        .Op("Home", &GamePlay::Home)
        .Op("restart", &GamePlay::restart)
        .Op("next", &GamePlay::next)
        .Op("ReportSystem", &GamePlay::ReportSystem)
        .Op("PickSceneFucntion", &GamePlay::PickSceneFucntion)
        .Op("PickSceneFucntion2", &GamePlay::PickSceneFucntion2)
        .Op("PickSceneFucntion3", &GamePlay::PickSceneFucntion3)
        .Op("DropSceneFucntion", &GamePlay::DropSceneFucntion)
        .Op("ExcivatorSceneFunction", &GamePlay::ExcivatorSceneFunction)
        .Op("ExcivatorPickScene", &GamePlay::ExcivatorPickScene);
}

}  // namespace groundworks
