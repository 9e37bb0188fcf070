/*
 * Fills the driving screen with live readings of the level: speed, objective, the way to the
 * nearest target, the map and a closing job report. The fixed step counts bumps, while the
 * per-frame update measures distance, picks player and target once and passes both to the text and
 * map displays. Both read the same driven vehicle and share the last speed, which is cleared when
 * nobody drives. Text, badge and map references are optional: a missing one skips just its own
 * display.
 */
#include "Scenes/scripts/LevelHud.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/packages/character/CharacterWalker.h"
#include "platform/packages/vehicle/VehicleController.h"
#include "platform/physics/Collider.h"

namespace groundworks {
namespace {

// Volumes that are no target: hazards, the route's start, and the actors themselves.
constexpr std::array<const char*, 5> kNoTarget = {"water", "Start", "Player", "Animal", "Bucket"};

// A target is an enabled trigger collider whose tag is not excluded; solid colliders never count.
bool IsTarget(const GameObject& o) {
    const Collider* c = o.GetComponent<Collider>();
    if (!c || !c->isTrigger || !c->isActiveAndEnabled()) return false;
    for (const char* tag : kNoTarget)
        if (o.CompareTag(tag)) return false;
    return true;
}

// Gathers inactive objects and solid colliders too, because their state may change later and is
// tested at each search. Weak pointers keep the list from prolonging an object's life.
void CollectColliders(GameObject& o, std::vector<std::weak_ptr<GameObject>>& out) {
    if (o.GetComponent<Collider>()) out.push_back(o.weak_from_this());
    for (Transform* child : o.transform().children()) CollectColliders(child->gameObject(), out);
}

// Walks up the parents; the root counts as under itself.
bool Under(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

VehicleController* DrivenVehicle() {
    VehicleController* v = VehicleController::ActivePlayerVehicle().TryGet();
    return v && v->IsDriven() ? v : nullptr;
}

}  // namespace

// Adding 22.5 centres each 45-degree sector on its arrow, and adding 360 lifts negative angles.
// For example -30 becomes 352.5, index 7, the up-left arrow.
const char* LevelHud::Arrow(float degrees) {
    static constexpr const char* kArrows[] = {"↑", "↗", "→", "↘", "↓", "↙", "←", "↖"};
    const float turn = std::fmod(std::fmod(degrees, 360.0f) + 360.0f + 22.5f, 360.0f);
    return kArrows[static_cast<int>(turn / 45.0f) % 8];
}

std::string LevelHud::Report(float seconds, float metres, int bumps) {
    // Rounding comes before the split into minutes and seconds, so 59.6 reads 1:00 and not 0:60.
    // Negative times count as zero.
    const int whole = static_cast<int>(std::lround(std::max(0.0f, seconds)));
    char text[96];
    char distance[32];
    if (metres >= 1000) std::snprintf(distance, sizeof distance, "%.1f km", metres / 1000);
    else std::snprintf(distance, sizeof distance, "%d m", static_cast<int>(std::lround(metres)));
    std::snprintf(text, sizeof text, "Time %d:%02d  ·  Driven %s  ·  %d bump%s", whole / 60, whole % 60,
                  distance, bumps, bumps == 1 ? "" : "s");
    return text;
}

// Maps -kMapMetres..kMapMetres linearly onto the frame and holds the result `inset` away from the
// edges. With a span of 200 and an inset of 10, world 0 lands at 100 and kMapMetres at 190 instead
// of 200.
Vec2 LevelHud::MapPoint(const Vec3& world, const Vec2& size, float inset) {
    const auto along = [&](float metres, float span) {
        const float at = (metres + kMapMetres) / (2 * kMapMetres) * span;
        // The half-span limits keep the lower bound from passing the upper one, which std::clamp
        // requires, when the marker is larger than the frame.
        return std::clamp(at, std::min(inset, span * 0.5f), std::max(span - inset, span * 0.5f));
    };
    return Vec2(along(world.x, size.x), along(world.z, size.y));
}

int LevelHud::MapHeading(const Vec3& forward) {
    const float degrees = glm::degrees(std::atan2(forward.x, forward.z));  // clockwise from north (+z)
    const float step = 360.0f / kMapHeadings;
    const int index = static_cast<int>(std::floor((degrees + step * 0.5f) / step));
    // The second modulo brings headings west of north into range: index -1 becomes kMapHeadings -
    // 1.
    return ((index % kMapHeadings) + kMapHeadings) % kMapHeadings;
}

// A bump is a loss of at least kBumpKmh within one fixed step, so the measure does not depend on
// frame rate. Absolute speed keeps a change from forward to reverse from looking like a large
// drop.
void LevelHud::FixedUpdate() {
    VehicleController* v = DrivenVehicle();
    if (!v) return;
    const float kmh = std::abs(v->SpeedKmh());
    if (lastKmh_ - kmh >= kBumpKmh) ++bumps_;
    lastKmh_ = kmh;
}

void LevelHud::Update() {
    GamePlay& level = *controller;
    VehicleController* vehicle = DrivenVehicle();
    if (Text* speed = speedText.TryGet())
        speed->text = vehicle ? std::to_string(static_cast<int>(std::lround(std::abs(vehicle->SpeedKmh())))) + " km/h" : "";
    if (vehicle) {
        const Vec3 at = vehicle->transform().position();
        // The first frame after boarding adds nothing, since the stored position belongs to an
        // earlier drive.
        const float step = tracking_ ? glm::distance(at, lastPosition_) : 0.0f;
        // A jump of kPlacementMetres or more in one frame counts as the vehicle being placed, not
        // driven; the stored position still follows it.
        if (step < kPlacementMetres) metres_ += step;
        lastPosition_ = at;
        tracking_ = true;
    } else {
        tracking_ = false;
        // Without this, boarding again at rest would compare with the speed before leaving and
        // could count a bump.
        lastKmh_ = 0;
    }
    if (Text* line = objectiveLine.TryGet()) {
        const int n = level.selectedLevel;
        // The line stays empty while the level's objective panel is up.
        const bool typing = level.objectivePanel[n]->activeSelf();
        line->text = !typing && n < objectiveLines.Length() ? objectiveLines[n] : "";
    }
    if (GameObject* badge = timeBadge.TryGet()) badge->SetActive(Time::timeScale() == 0);
    GameObject* player = Player();
    GameObject* target = player ? NearestTarget(player->transform().position()) : nullptr;
    ShowTarget(player, target);
    ShowMap(player, target);
    // Written once, when the completion panel first shows. With 600 of the 900 seconds left it
    // reports 5:00.
    if (!reported_ && level.CompletePanel->activeSelf()) {
        reported_ = true;
        if (Text* report = jobReport.TryGet()) report->text = Report(GamePlay::kLevelSeconds - level.TimeLeft(), metres_, bumps_);
    }
}

// The driven vehicle wins; otherwise the first active object with an enabled walker is taken, or
// null when there is none.
GameObject* LevelHud::Player() const {
    if (VehicleController* v = DrivenVehicle()) return &v->gameObject();
    for (const auto& o : world().Objects())
        if (!o->IsDestroyed() && o->activeInHierarchy())
            if (const CharacterWalker* w = o->GetComponent<CharacterWalker>(); w && w->isActiveAndEnabled()) return o.get();
    return nullptr;
}

const std::vector<std::weak_ptr<GameObject>>& LevelHud::Candidates(GameObject& root) {
    // The tree is walked again only when the level root or the latest object serial has changed,
    // which spares a full walk each frame.
    if (&root != candidatesRoot_ || GameObject::LastSerial() != candidatesSerial_) {
        candidates_.clear();
        CollectColliders(root, candidates_);
        candidatesRoot_ = &root;
        candidatesSerial_ = GameObject::LastSerial();
    }
    return candidates_;
}

GameObject* LevelHud::NearestTarget(const Vec3& from) {
    GameObject& root = *controller->Levels[controller->selectedLevel];
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (const std::weak_ptr<GameObject>& candidate : Candidates(root)) {
        const std::shared_ptr<GameObject> t = candidate.lock();
        // The list may be older than the scene, so life, activity, trigger state and parentage are
        // all tested again here.
        if (!t || t->IsDestroyed() || !t->activeInHierarchy() || !IsTarget(*t) || !Under(*t, root)) continue;
        const float d = glm::distance(t->transform().position(), from);
        if (!best || d < bestDistance) best = t.get(), bestDistance = d;
    }
    return best;
}

void LevelHud::ShowTarget(GameObject* player, GameObject* target) {
    Text* text = targetText.TryGet();
    if (!text) return;
    if (!target) {
        text->text = "";
        return;
    }
    // A target is only looked for when there is a player, so `player` is not null here.
    const Transform& p = player->transform();
    const Vec3 to = target->transform().position() - p.position();
    const Vec3 ahead = p.forward();
    // Signed angle on the ground plane from cross and dot products, positive to the right: facing
    // +z with the target at +x gives 90, the right arrow. Height is ignored, as in the distance
    // below.
    const float degrees = glm::degrees(std::atan2(to.x * ahead.z - to.z * ahead.x, to.x * ahead.x + to.z * ahead.z));
    const float metres = std::sqrt(to.x * to.x + to.z * to.z);
    text->text = std::string(Arrow(degrees)) + " " + std::to_string(static_cast<int>(std::lround(metres))) + " m";
}

// The map shows while there is someone to show on it; markers sit inside its frame.
void LevelHud::ShowMap(GameObject* player, GameObject* target) {
    Image* frame = map.TryGet();
    if (!frame) return;
    frame->gameObject().SetActive(player != nullptr);
    if (!player) return;
    const int n = controller->selectedLevel;
    // A level without its own picture keeps the sprite already in the frame.
    if (n < mapPictures.Length()) frame->sprite = mapPictures[n];
    const RectTransform* rect = frame->gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    const Vec2 size = rect->sizeDelta;
    const auto place = [&](RectTransform& marker, const Vec3& at) {
        // Half the marker's longer side is the inset, so the whole marker stays inside the frame.
        marker.anchoredPosition = MapPoint(at, size, std::max(marker.sizeDelta.x, marker.sizeDelta.y) * 0.5f);
    };
    if (RectTransform* marker = mapPlayer.TryGet()) {
        place(*marker, player->transform().position());
        // The arrow turns by changing sprite, and only when there is exactly one per heading,
        // which keeps the index in range.
        if (Image* arrow = marker->gameObject().GetComponent<Image>(); arrow && mapArrows.Length() == kMapHeadings)
            arrow->sprite = mapArrows[MapHeading(player->transform().forward())];
    }
    if (RectTransform* ring = mapTarget.TryGet()) {
        ring->gameObject().SetActive(target != nullptr);
        if (target) place(*ring, target->transform().position());
    }
}

GW_REGISTER(LevelHud) {
    type.Field("controller", &LevelHud::controller)
        .Field("speedText", &LevelHud::speedText)
        .Field("objectiveLine", &LevelHud::objectiveLine)
        .Field("objectiveLines", &LevelHud::objectiveLines)
        .Field("targetText", &LevelHud::targetText)
        .Field("timeBadge", &LevelHud::timeBadge)
        .Field("jobReport", &LevelHud::jobReport)
        .Field("map", &LevelHud::map)
        .Field("mapPictures", &LevelHud::mapPictures)
        .Field("mapPlayer", &LevelHud::mapPlayer)
        .Field("mapArrows", &LevelHud::mapArrows)
        .Field("mapTarget", &LevelHud::mapTarget);
}

}  // namespace groundworks
