#pragma once

#include "core/audio/AudioManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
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

#include <algorithm>
#include <memory>
#include <string>

namespace playertest {

/// A fresh engine on the player fixture content (tests/fixtures/player): the walker prefab
/// (agent, kinematic capsule, animator, character driver, BaseMovement on the energy config
/// "movement/PlayerMovement", Player) and its movement assets. Flat ground unless a test
/// loads the Detour scene. `SoundAndEffects` adds the audio and effect managers with the
/// fixture's sounds (clips named after them) and the "Puff" effect.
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

    void SoundAndEffects() {
        engine::ContentStore::Instance().Instantiate("Audio");
        engine::ContentStore::Instance().Instantiate("Effects");
    }
    /// Sources now taken from the pool that play the clip of that name.
    static size_t Playing(const std::string& clip) {
        const auto& active = game::AudioManager::Instance->activeAudio();
        return static_cast<size_t>(std::count_if(active.begin(), active.end(), [&](const auto& handle) {
            return handle && ClipOf(handle.Get()) == clip && handle->audioSource()->isPlaying();
        }));
    }
    static std::string ClipOf(const game::AudioUtils* handle) {
        engine::AudioClip* clip = handle && handle->audioSource() ? handle->audioSource()->clip() : nullptr;
        return clip ? clip->name() : "";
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
