// GamePlay: the controller of the gameplay scene, where all ten levels are played.
// When it wakes it takes the level to play; when it starts it switches that level's
// objects and vehicle on, arranges cameras and touch controls, and starts the level's
// opening. Every frame it runs the 15-minute countdown. It owns the outcomes (fail,
// complete, the inspection report), pause and resume, the ways out (main menu, restart,
// next level), the opening and mission stage sequences the triggers start, and the small
// in-level services on-screen buttons call: horn, driving controls, settings panel.
//
// Every sequence keeps its controller alive while it runs: a stage runs on the vehicle or
// a trigger, whose object may outlive the controller's.
//
// Scene references are never checked by hand: a missing one throws, the engine logs one
// error and only that step or sequence stops, and the rest of the level goes on.
#pragma once

#include <string>

#include "Scenes/scripts/Game.h"
#include "platform/audio/Audio.h"
#include "platform/packages/Animator.h"
#include "platform/packages/VirtualCamera.h"
#include "platform/packages/character/CharacterInputReceiver.h"
#include "platform/packages/character/TouchControlCanvas.h"
#include "platform/ui/Text.h"

namespace gw {
class Rigidbody;
}

namespace groundworks {

class GamePlay : public Script {
    GW_TYPE(GamePlay)
public:
    static constexpr float kLevelSeconds = 900;  // the countdown's length, game seconds

    // ---- Fields, in the game's order. "scene": set in the scene, never by code ----
    bool isTesting = false;                   // scene: play levelIndex instead of the chosen level
    int levelIndex = 0;                       // scene: level index played while isTesting
    int selectedLevel = 0;                    // level in play, fixed when the object wakes
    Ref<VirtualCamera> inspectorCamera;       // scene: follows the walking character
    RefList<GameObject> Levels;               // scene: per level, its root; the count of levels
    RefList<GameObject> Pickscenes;           // scene: per level, its cut-scene object
    RefList<GameObject> Players;              // scene: per level, its vehicle (with a Rigidbody)
    RefList<Transform> PickPosition;          // scene: per level, where a pick-up leaves the vehicle
    RefList<Transform> StartPositions;        // scene: per level, where the vehicle starts
    RefList<GameObject> laguage;              // scene: per level, the load shown on the vehicle
    RefList<Transform> DropPosition;          // scene: per level, drop-off / excavator placement
    RefList<GameObject> objectivePanel;       // scene: per level, its objective panel
    RefList<GameObject> selectedImage;        // scene: per driving-control scheme 0, 1, 2, its highlight
    Ref<GameObject> FailPanel;                // scene
    Ref<GameObject> CompletePanel;            // scene
    Ref<GameObject> PausePanel;               // scene
    Ref<GameObject> UI;                       // scene: the driving screen
    Ref<GameObject> MainCamera;               // scene: carries the driving Camera; stays active
    Ref<GameObject> transitionpanel;          // scene: overlay across cuts between views
    Ref<GameObject> settingPanel;             // scene
    Ref<GameObject> ManCamera;                // scene: the walking character's camera rig
    Ref<GameObject> ManUi;                    // scene: the walking character's controls
    Ref<GameObject> excivatorController;      // scene: the excavator arm's buttons
    Ref<GameObject> props;                    // scene: what appears once the load is dropped
    Ref<GameObject> LifterCamera;             // scene: view of the first loading machine
    Ref<GameObject> LifterCamera1;            // scene: view of the second loading machine
    Ref<GameObject> Inpector;                 // scene: the inspector of level index 8
    Ref<GameObject> TypingManager;            // scene: carries the objective typewriter
    Ref<GameObject> ReportPanel;              // scene: the inspection report
    Ref<GameObject> spannerworker;            // scene: the repair worker of level index 7
    Ref<GameObject> pickTrigger;              // scene: the excavator's dig trigger
    Ref<GameObject> DropTrigger;              // scene: the excavator's dump trigger
    Ref<GameObject> Level2Worker;             // scene: the walking worker of level index 1
    List<float> wait;                         // scene: per level, its cut-scene length, game seconds
    Ref<Animator> Km;                         // scene: the first loading machine's animation
    Ref<Animator> Km1;                        // scene: the second loading machine's animation
    int count = 0;                            // inspection points visited
    int dropSandCount = 0;                    // loads dumped at the excavator
    bool activeTimer = false;                 // the countdown runs while true
    RefList<Transform> cameraPosition;        // scene: follow targets for levels 1, 7, 8
    RefList<CharacterInputReceiver> assignInputs;    // scene: input receivers for levels 1, 7, 8
    Ref<TouchControlCanvas> characterCanvas;       // scene: the character's touch controls

private:
    float totalSeconds = kLevelSeconds;       // game seconds left in the level

public:
    Ref<Text> timerText;                      // scene: shows the time left as mm:ss
    RefList<AudioClip> hornSounds;            // scene
    Ref<AudioSource> audioSource;             // scene: plays the horn
    Ref<GameObject> Adloading;                // scene: overlay while an ad is brought up

    // ---- Engine moments ----
    /// Takes the level to play and hides the rectangle banner.
    void Awake() override;
    /// Sets the level up, starts its opening and shows the top banner.
    void Start() override;
    /// Runs the countdown while activeTimer is true.
    void Update() override;

    // ---- In-level services ----
    /// Sets `target`'s local rotation to Euler angles 0, 20, 0 degrees (replacing, not adding).
    void SetRotaion(Ref<Transform> target);
    /// Plays a horn picked at random; nothing when there are none.
    void TruckHorns();
    /// Starts SettingTrue on this object.
    void SettingPanel();
    /// Ad-loading overlay and the rectangle banner for 2 s, then the settings panel.
    Sequence SettingTrue();
    /// Hides the rectangle banner and the settings panel.
    void SettingPanelOff();
    /// Saves the driving-control scheme (0 wheel, 1 buttons, 2 tilt) and applies it.
    void ConrollsSelection(int m_Index);

    // ---- Outcomes and navigation ----
    /// The failure sequence: ad break, then the failure panel with the game stopped.
    Sequence fail();
    /// The completion sequence: ad break, then the completion panel and the reward saved.
    Sequence complete();
    /// Starts Pause on this object.
    void pause();
    /// The pause sequence: ad break, then the pause panel with sound off.
    Sequence Pause();
    /// Back to normal play: full sound, pause panel off, damping 0.01, time scale 1.
    void resume();
    /// Starts Delayhome: the main menu.
    void Home();
    /// Starts DelayRestart: the same level afresh after an ad break.
    void restart();
    /// Time scale 1, then DelayNext: the following level, or the main menu after the last.
    void next();
    /// Starts ReportShow: the inspection report, then the completion.
    void ReportSystem();

    // ---- Mission stages (started by the triggers, on their own objects) ----
    /// Pick-up with the level's cut-scene.
    Sequence PickSceneFucntion();
    /// Pick-up by the first loading machine.
    Sequence PickSceneFucntion2();
    /// Pick-up by the second loading machine.
    Sequence PickSceneFucntion3();
    /// Drop-off at the drop placement, with the props shown.
    Sequence DropSceneFucntion();
    /// Arrival at the excavation point: driving turns into arm control.
    Sequence ExcivatorSceneFunction();
    /// The bucket at the dig spot: shows the dug load and swaps dig for dump trigger.
    Sequence ExcivatorPickScene();

    // ---- Countdown display ----
    struct Countdown {
        int minutes = 0;
        int seconds = 0;
    };
    /// Minutes and seconds shown for `secondsLeft`, seconds rounded half to even.
    static Countdown ReadCountdown(float secondsLeft);
    /// "mm:ss", each at least two digits.
    static std::string FormatCountdown(Countdown c);

    /// Game seconds left in the level.
    float TimeLeft() const { return totalSeconds; }

private:
    friend struct GamePlayTestAccess;  // tests set the clock near its edges

    void SetControlls();
    void Timer();
    Sequence Delayhome();
    Sequence DelayRestart();
    Sequence DelayNext();
    Sequence ReportShow();
    Sequence StartScence();
    Sequence StartScence1();
    Sequence StartScenceLevel8();
    Sequence StartScenceLevel9();
    Sequence ObjectivePanel();

    void RunLevelSteps();
    void ShowLevel();
    /// The on-foot opening shared by StartScenceLevel8 and 9.
    Sequence OnFootOpening(double cutSceneSeconds, int followIndex, Ref<GameObject> figure);
    /// The loading-machine pick-up shared by PickSceneFucntion2 and 3.
    Sequence LifterPickScene(Ref<GameObject> view, Ref<Animator> animator);
    /// The start of every ad break: the ad-loading overlay and the rectangle banner.
    void BeginAdBreak();

    void SetDrivingCamera(bool on);
    void ShowObjective(bool on);
    Rigidbody& LevelVehicleBody(int level);
    void SetVehicleFrozen(bool frozen);
    void PlaceVehicle(const Ref<Transform>& placement);

    bool timerTextMissingLogged = false;
};

}  // namespace groundworks
