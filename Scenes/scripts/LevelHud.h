// LevelHud: what a player at the wheel reads at a glance. The truck's speed in km/h; once
// the objective has typed and gone, a short line of it that stays; from the first second
// the distance and the direction to the nearest open target of the level (a volume the
// route still waits for); a badge by the countdown while game time stands still; and on
// the completion panel a short job report: time taken, distance driven and bumps. A small
// map of the site, north up, under the player: the level's plan (its route, pads and
// water, drawn from the scene by tools/pictures), the current target's ring and the
// player's arrow, turned to its heading in sixteen steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Scenes/scripts/Game.h"
#include "Scenes/scripts/GamePlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace groundworks {

class LevelHud : public Script {
    GW_TYPE(LevelHud)
public:
    static constexpr float kBumpKmh = 8.0f;       // a speed lost within one physics step that counts as a bump
    static constexpr float kPlacementMetres = 15;  // a jump this long in one frame is a placement, not driving
    static constexpr float kMapMetres = 100;       // from the site's centre to the map's edge (the plans' scale)
    static constexpr int kMapHeadings = 16;        // arrow pictures, the first pointing north, then clockwise

    Ref<GamePlay> controller;         // scene
    Ref<Text> speedText;              // scene: "42 km/h"
    Ref<Text> objectiveLine;          // scene: the lasting short objective
    List<std::string> objectiveLines; // scene: per level, its short objective
    Ref<Text> targetText;             // scene: arrow and distance to the target
    Ref<GameObject> timeBadge;        // scene: shown while game time stands still
    Ref<Text> jobReport;              // scene: on the completion panel
    Ref<Image> map;                   // scene: the map's frame, showing the level's plan
    RefList<Sprite> mapPictures;      // scene: per level, its plan ("level-1.png", ...)
    Ref<RectTransform> mapPlayer;     // scene: the player's marker, anchored at the map's bottom-left
    RefList<Sprite> mapArrows;        // scene: the marker's pictures, kMapHeadings of them
    Ref<RectTransform> mapTarget;     // scene: the current target's ring, anchored as the player's

    void Update() override;
    void FixedUpdate() override;

    /// The arrow pointing `degrees` clockwise from straight ahead (one of eight).
    static const char* Arrow(float degrees);
    /// "3:07  ·  1.4 km  ·  2 bumps" and the like.
    static std::string Report(float seconds, float metres, int bumps);
    /// Where a world position shows on a map of `size` (canvas units from its bottom-left,
    /// y up): east right, north up, kept `inset` inside the frame so a marker never spills out.
    static Vec2 MapPoint(const Vec3& world, const Vec2& size, float inset);
    /// Which of the kMapHeadings arrows points along `forward` (0 north, then clockwise).
    static int MapHeading(const Vec3& forward);

private:
    GameObject* Player() const;
    GameObject* NearestTarget(const Vec3& from);
    void ShowTarget(GameObject* player, GameObject* target);
    void ShowMap(GameObject* player, GameObject* target);
    /// The objects under the level's root that carry a collider, in hierarchy order,
    /// gathered again when the level changes or an object is made anywhere; each frame
    /// only these are checked (still under the root, active, an open target).
    const std::vector<std::weak_ptr<GameObject>>& Candidates(GameObject& root);

    std::vector<std::weak_ptr<GameObject>> candidates_;
    const GameObject* candidatesRoot_ = nullptr;
    uint64_t candidatesSerial_ = 0;

    Vec3 lastPosition_{0, 0, 0};
    bool tracking_ = false;
    float metres_ = 0;
    float lastKmh_ = 0;
    int bumps_ = 0;
    bool reported_ = false;
};

}  // namespace groundworks
