#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/FlatPlaneNavMeshBackend.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "support/EngineFixture.h"
#include "support/SetFields.h"
#include "world/character/BaseMovement.h"
#include "world/character/MovementConfig.h"
#include "world/character/Player.h"

#include <memory>
#include <string>

namespace playertest {

/// A fresh engine on the player fixture content (tests/fixtures/player): the walker prefab
/// (agent, kinematic capsule, animator, character driver, BaseMovement on the energy config
/// "movement/PlayerMovement", Player) and its movement assets. Flat ground unless a test
/// loads the Detour scene.
class PlayerWorld : public testsupport::EngineTest {
protected:
    PlayerWorld() : EngineTest(engine::Engine::Options{testsupport::FixtureContent("player")}) {}

    void FlatGround() { engine::NavMesh::SetBackend(std::make_unique<engine::FlatPlaneNavMeshBackend>(0.0f)); }

    /// A walker standing at the position (its creation pose is the origin).
    game::BaseMovement* Walker(const glm::vec3& at = {0, 0, 0}) {
        engine::GameObject* go = engine::ContentStore::Instance().Instantiate("Walker");
        auto* mover = go->GetComponent<game::BaseMovement>();
        if (at != glm::vec3(0.0f)) mover->Agent()->Warp(at);
        return mover;
    }

    template <class T>
    static T* Asset(const std::string& key) {
        return engine::ContentStore::Instance().LoadAsset<T>(key);
    }
    static game::MovementConfig* Config(const std::string& name) { return Asset<game::MovementConfig>("movement/" + name); }
    static game::MovementType* Style(const std::string& name) { return Asset<game::MovementType>("movement/" + name); }

    static glm::vec3 At(const game::Movement* mover) { return mover->transform()->position(); }
    static float AgentSpeed(const game::Movement* mover) { return mover->Agent()->speed(); }
};

}  // namespace playertest
