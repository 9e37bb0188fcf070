// Player: the script on the player's vehicle that turns its arrival in tagged trigger
// volumes into mission progress. It only starts things: the level controller's stages
// and outcomes, and its own short sand dump; the stages run on the vehicle's object.
// Most volumes are single-use and are destroyed as they are handled, so each stage
// starts once; "DropPoint", "Dropsand" and "water" stay and fire again.
#pragma once

#include "Scenes/scripts/Game.h"
#include "Scenes/scripts/GamePlay.h"
#include "platform/packages/Animator.h"

namespace groundworks {

class Player : public Script {
    GW_TYPE(Player)
public:
    static constexpr double kDropSandSeconds = 3;  // game time from the dump to the load gone
    static constexpr int kCompletingDrop = 2;      // dropSandCount found by the third dump

    Ref<GamePlay> manager;         // the level's controller, whose stages the volumes start
    Ref<GameObject> particles;     // sand effect while dumping and between "Start" and "End"
    Ref<GameObject> WayArrows;     // guide arrows, shown at the drop trigger
    Ref<GameObject> WayArrow1;     // guide arrow, shown at a pick trigger, hidden at the drop trigger
    Ref<Animator> SoilAnimator;    // the soil-pile animation; only ever enabled

    /// The tag dispatch: `other` is the volume the vehicle entered.
    void OnTriggerEnter(Collider& other) override;

private:
    /// The load is dumped: after 3 s it is gone and the next load is due, or the level is won.
    Sequence Dropsand();

    // The rows of the dispatch, in their fixed order.
    void OnDropPoint();
    void OnPickTrigger();
    void OnDropTrigger();
    void OnExcivatorPoint();
    void OnDropsand();
    void OnPickTrigger2();
    void OnPickTrigger3();
    void OnStart();
    void OnEnd();
    void OnWater();
};

}  // namespace groundworks
