#include "Scenes/scripts/Player.h"

#include <array>
#include <string_view>

#include "Scenes/scripts/LevelSelection.h"
#include "platform/physics/Collider.h"

namespace groundworks {
namespace {

constexpr int kSoilLevel = 4;  // the only level whose "Start" volume sets the soil going

struct Row {
    std::string_view tag;
    void (Player::*act)();
    bool destroysVolume;  // single-use: the volume goes at the end of the frame
};

}  // namespace

void Player::OnTriggerEnter(Collider& other) {
    static constexpr std::array<Row, 10> kDispatch = {{
        {"DropPoint", &Player::OnDropPoint, false},
        {"PickTrigger", &Player::OnPickTrigger, true},
        {"DropTrigger", &Player::OnDropTrigger, true},
        {"ExcivatorPoint", &Player::OnExcivatorPoint, true},
        {"Dropsand", &Player::OnDropsand, false},
        {"PickTrigger2", &Player::OnPickTrigger2, true},
        {"PickTrigger3", &Player::OnPickTrigger3, true},
        {"Start", &Player::OnStart, true},
        {"End", &Player::OnEnd, true},
        {"water", &Player::OnWater, false},
    }};
    // Every row is tested, none stops the later ones; a volume carries one tag, so at
    // most one acts.
    GameObject& volume = other.gameObject();
    for (const Row& row : kDispatch) {
        if (!volume.CompareTag(row.tag)) continue;
        (this->*row.act)();
        if (row.destroysVolume) Destroy(volume);
    }
}

void Player::OnDropPoint() { StartSequence(manager->complete()); }

void Player::OnPickTrigger() {
    StartSequence(manager->PickSceneFucntion());
    WayArrow1->SetActive(true);
}

void Player::OnDropTrigger() {
    StartSequence(manager->DropSceneFucntion());
    WayArrows->SetActive(true);
    WayArrow1->SetActive(false);
}

void Player::OnExcivatorPoint() { StartSequence(manager->ExcivatorSceneFunction()); }

void Player::OnDropsand() { StartSequence(Dropsand()); }

void Player::OnPickTrigger2() {
    StartSequence(manager->PickSceneFucntion2());
    WayArrow1->SetActive(true);
}

void Player::OnPickTrigger3() {
    StartSequence(manager->PickSceneFucntion3());
    WayArrow1->SetActive(true);
}

// The chosen level, not the controller's own: in testing mode the two may differ.
void Player::OnStart() {
    particles->SetActive(true);
    if (LevelSelection::LevelNO == kSoilLevel) SoilAnimator->SetEnabled(true);
}

void Player::OnEnd() { particles->SetActive(false); }

void Player::OnWater() { StartSequence(manager->fail()); }

// Overlapping dumps each count once; the one that finds two dumps done wins the level,
// and any dump after that sends the player back for another load as the first two did.
Sequence Player::Dropsand() {
    const auto keep = shared_from_this();
    particles->SetActive(true);
    SoilAnimator->SetEnabled(true);
    co_await Wait(kDropSandSeconds);
    GamePlay& level = *manager;
    level.laguage[LevelSelection::LevelNO]->SetActive(false);
    particles->SetActive(false);
    if (level.dropSandCount == kCompletingDrop) {
        StartSequence(level.complete());
    } else {
        level.DropTrigger->SetActive(false);
        level.pickTrigger->SetActive(true);
    }
    ++level.dropSandCount;
}

GW_REGISTER(Player) {
    type.Field("manager", &Player::manager)
        .Field("particles", &Player::particles)
        .Field("WayArrows", &Player::WayArrows)
        .Field("WayArrow1", &Player::WayArrow1)
        .Field("SoilAnimator", &Player::SoilAnimator);
}

}  // namespace groundworks
