/*
 * Draws one overlay marker for a bound world marker. Each frame Update first checks that the
 * marker can show at all, then decides once whether it stands for the current quest step and hands
 * that answer to the painting and the distance check, and last places the body on the canvas.
 * Awake supplies the area and canvas that placement measures against, and Bind supplies the entity
 * and the player. Hiding is done through the canvas group's alpha rather than by deactivating the
 * object, so Update keeps running and can show it again.
 */
#include "world/markers/WaypointUiElement.h"

#include "core/utils/CanvasPositioningExtensions.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "flow/scenes/SceneTransitionManager.h"
#include "progression/quests/QuestManager.h"
#include "world/character/Player.h"
#include "world/markers/WaypointEntity.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_COMPONENT(WaypointUiElement);

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// The player's height is replaced by the target's, so height adds nothing: a target at (3, 10, 4)
// and a player at the origin are 5 apart.
float HorizontalDistance(const glm::vec3& target, const glm::vec3& player) {
    return glm::distance(target, glm::vec3(player.x, target.y, player.z));
}

// Lower bound first: on an area too small for the band this decides the edge the marker keeps.
float ClampLowerFirst(float value, float lo, float hi) {
    // With lo 60 and hi 40, a value of 50 gives 60; std::clamp would be undefined for such a
    // reversed pair.
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

}  // namespace

void WaypointUiElement::Awake() {
    engine::Transform* parent = transform()->parent();
    // Without a parent RectTransform this stays null and Place returns before moving anything.
    _parentTransform = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    _canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    if (!_canvasGroup) _canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
}

void WaypointUiElement::Bind(WaypointEntity* entity) {
    if (!entity) {
        Clear();
        return;
    }
    // The player is looked up only here, so one that appears later is not noticed until the next
    // Bind; until then Drawable keeps the marker hidden.
    Player* player = engine::FindObjectOfType<Player>();
    _playerTransform = player ? player->transform() : nullptr;
    _entity = entity;
    gameObject()->SetName(kNamePrefix + entity->gameObject()->name());
    // A first guess from one flag; the next Update applies the requirement, target and distance
    // tests as well.
    SetAlpha(entity->Enabled() ? 1.0f : 0.0f);
}

void WaypointUiElement::Clear() {
    _entity.Reset();
    SetAlpha(0.0f);
}

bool WaypointUiElement::ActiveQuestMarker() const {
    WaypointEntity* entity = _entity.Get();
    QuestManager* quests = QuestManager::Instance.Get();
    Quest* quest = quests ? quests->CurrentWorldQuest() : nullptr;
    const QuestStep* step = quest ? quest->CurrentQuestStep() : nullptr;
    // A step without an objective list is no quest marker's, not even a travel marker's.
    if (!entity || !step || !step->Objectives) return false;
    // A travel marker whose step is set in the current scene falls through to the flag test below.
    // With no scene manager the comparison is against null, so a set location counts as elsewhere.
    if (entity->IsBus() && step->Location) {
        SceneTransitionManager* scenes = SceneTransitionManager::Instance.Get();
        if (step->Location.Get() != (scenes ? scenes->CurrentSceneInfo() : nullptr)) return true;
    }
    const auto& flags = entity->AssociatedQuestFlags();
    const std::vector<Objective>& objectives = *step->Objectives;
    return std::any_of(objectives.begin(), objectives.end(), [&](const Objective& objective) {
        GameFlag* flag = objective.GameFlag();
        // Objectives without a flag are skipped first, so a null one cannot match an empty entry
        // in the marker's list.
        return flag && std::any_of(flags.begin(), flags.end(), [&](const auto& listed) { return listed.Get() == flag; });
    });
}

void WaypointUiElement::Update() {
    // Must come first: the calls below use the entity, and all but Paint also its target and the
    // player, without checking them for null.
    if (!Drawable()) {
        SetAlpha(0.0f);
        return;
    }
    const bool quest = ActiveQuestMarker();
    Paint(quest);
    // Placement still runs at alpha 0, so a marker that comes into its window is already in the
    // right spot.
    SetAlpha(InsideDistanceWindow(quest) ? 1.0f : 0.0f);
    Place(PointerAngle());
}

bool WaypointUiElement::Drawable() const {
    WaypointEntity* entity = _entity.Get();
    if (!entity) return false;
    BoolGameFlag* requirement = entity->Requirement();
    if (requirement && !requirement->Value()) return false;
    return _playerTransform && entity->gameObject()->activeSelf() && entity->Enabled() && entity->Target();
}

void WaypointUiElement::Paint(bool quest) {
    WaypointEntity* entity = _entity.Get();
    if (engine::Image* ring = _fillRing.Get()) {
        ring->SetColor(quest ? _questColor : entity->Color());
        ring->SetFillAmount(entity->Fill());
    }
    if (engine::Image* center = _center.Get()) center->gameObject()->SetActive(!quest && entity->ShowCenter());
    if (engine::Image* icon = _icon.Get()) icon->SetSprite(quest ? _questIcon : entity->Icon());
    transform()->SetLocalScale(glm::vec3(quest ? kQuestScale : 1.0f));
}

bool WaypointUiElement::InsideDistanceWindow(bool quest) const {
    WaypointEntity* entity = _entity.Get();
    // A quest marker ignores the window unless its entity insists on it. For the others both ends
    // are inclusive: with 5 to 50, distances of 5 and 50 show and 51 does not.
    if (quest && !entity->OnlyShowOnDistance()) return true;
    const float d = HorizontalDistance(entity->Target()->position(), _playerTransform->position());
    return d <= entity->MaxDistance() && d >= entity->MinDistance();
}

float WaypointUiElement::PointerAngle() const {
    glm::vec3 toTarget = _entity->Target()->position() - _playerTransform->position();
    glm::vec2 flat(toTarget.x, toTarget.z);
    // A target straight above or below has no direction on the ground, and normalizing a zero
    // vector would give NaN.
    if (glm::length(flat) <= 0.0f) return 0.0f;
    flat = glm::normalize(flat);
    // World X and Z serve as the plane's axes, so +X is 0 degrees and +Z is 90. A target toward -Z
    // gives -90, returned as 270.
    float angle = std::atan2(flat.y, flat.x) * kDegreesPerRadian;
    return angle < 0.0f ? angle + 360.0f : angle;
}

void WaypointUiElement::Place(float pointerAngle) {
    engine::RectTransform* body = _waypointRectTransform.Get();
    engine::RectTransform* area = _parentTransform.Get();
    if (!body || !area) return;
    const glm::vec3 target = _entity->Target()->position();
    glm::vec3 point = CanvasPositioningExtensions::WorldToCanvasPosition(_canvas.Get(), target);
    // The width sets the margin on both axes: a body 50 wide keeps 100 from each edge, so an area
    // from -960 to 960 leaves -860 to 860.
    const float margin = kEdgeBodyWidths * body->rect().width;
    const engine::Rect bounds = area->rect();
    const glm::vec2 lo = bounds.min() + glm::vec2(margin);
    const glm::vec2 hi = bounds.max() - glm::vec2(margin);
    if (point.x > lo.x && point.x < hi.x && point.y > lo.y && point.y < hi.y) {
        body->SetAnchoredPosition(glm::vec2(point));
        // Over the target the pointer takes this fixed angle; the computed one is used only at the
        // edge.
        RotatePointer(_offset);
        return;
    }
    const glm::vec3 player = _playerTransform->position();
    // Behind means a smaller world Z than the player's, whichever way the player faces.
    if (target.z < player.z && HorizontalDistance(target, player) > kFarBehindDistance) {
        point = CanvasPositioningExtensions::WorldToCanvasPosition(_canvas.Get(), {target.x, kFarBehindHeight, target.z});
    }
    // Each axis is clamped on its own: with limits of 860, a point at (1500, 200) goes to (860,
    // 200).
    body->SetAnchoredPosition({ClampLowerFirst(point.x, lo.x, hi.x), ClampLowerFirst(point.y, lo.y, hi.y)});
    RotatePointer(pointerAngle);
}

void WaypointUiElement::RotatePointer(float degrees) {
    if (engine::RectTransform* pointer = _pointerRectTransform.Get()) pointer->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
}

void WaypointUiElement::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(alpha);
}

}  // namespace game
