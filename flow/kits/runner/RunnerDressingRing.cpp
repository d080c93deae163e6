/*
 * Keeps the dressing pieces in a list ordered by age, where AddRandom appends and MoveOldestTo
 * takes from the front and puts back at the end. Only the placed copy of a pair is listed; its
 * mirrored copy hangs below it and follows its moves. Pieces destroyed elsewhere leave empty
 * references, which are dropped or skipped.
 */
#include "flow/kits/runner/RunnerDressingRing.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/Random.h"

namespace game {

namespace {

// Gives the first root object the prefab produces, or null when it produces none.
engine::GameObject* Place(const std::string& prefab, const glm::vec3& at) {
    std::vector<engine::GameObject*> made = engine::Engine::Current().content().InstantiateDocument(
        {{"prefab", prefab}, {"position", {at.x, at.y, at.z}}}, nullptr, "dressing '" + prefab + "'");
    return made.empty() ? nullptr : made.front();
}

}  // namespace

engine::Transform* RunnerDressingRing::AddRandom(const std::vector<std::string>& prefabs, const glm::vec3& at) {
    if (prefabs.empty()) {
        engine::Log::Error("A runner track has no dressing templates");
        return nullptr;
    }
    const std::string& prefab = prefabs[engine::Random::Range(0, static_cast<int>(prefabs.size()))];
    engine::GameObject* placed = Place(prefab, at);
    // The second copy is tried only once the first exists. If it fails, the first is destroyed
    // below, so no half pair is left standing.
    engine::GameObject* mirrored = placed ? Place(prefab, at) : nullptr;
    if (!placed || !mirrored) {
        engine::Log::Error("The dressing '{}' could not be made", prefab);
        if (placed) engine::Object::Destroy(placed);
        return nullptr;
    }
    // The other side of the aisle is the same piece turned inside out.
    mirrored->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    // Parented after scaling, so a later move of the placed copy carries both sides.
    mirrored->transform()->SetParent(placed->transform(), true);
    _pieces.emplace_back(placed->transform());
    return placed->transform();
}

engine::Transform* RunnerDressingRing::MoveOldestTo(const glm::vec3& at) {
    while (!_pieces.empty() && !_pieces.front()) _pieces.erase(_pieces.begin());
    if (_pieces.empty()) return nullptr;
    // Copied, not bound by reference, because the erase shifts the list and the front would then
    // name another piece. A list of A, B, C ends as B, C, A.
    engine::Ref<engine::Transform> oldest = _pieces.front();
    _pieces.erase(_pieces.begin());
    _pieces.push_back(oldest);
    oldest->SetPosition(at);
    return oldest.Get();
}

void RunnerDressingRing::Clear() {
    for (const auto& ref : _pieces) {
        if (engine::Transform* piece = ref.Get()) engine::Object::Destroy(piece->gameObject());
    }
    _pieces.clear();
}

}  // namespace game
