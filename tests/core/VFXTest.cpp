/*
 * Spawns particle effects through the manager and through spawner components, then checks where
 * they appear, what they are attached to and when they are removed. The fixture loads the effects
 * content first, since both paths depend on the manager found in it. Lifetimes are measured by
 * stepping frames until a Ref to the effect turns empty. The last tests cover particles pulled
 * towards a target, and footsteps that trigger both sound and dust.
 */
#include "core/audio/AudioManager.h"
#include "core/audio/Footsteps.h"
#include "core/effects/AttractedParticles.h"
#include "core/effects/VFXManager.h"
#include "core/effects/VFXSpawn.h"

#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "support/EngineFixture.h"
#include "support/ExpectNear.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Ref;

using testsupport::ExpectNear;

class VFXTest : public testsupport::EngineTest {
protected:
    VFXTest() : EngineTest(engine::Engine::Options{testsupport::FixtureContent("effects")}) {
        _root = engine::ContentStore::Instance().Instantiate("Effects");
    }

    // Dereferences the static instance without a check, so it is usable only once the constructor
    // has instantiated the effects content.
    game::VFXManager& Manager() { return *game::VFXManager::Instance; }
    game::VFXSpawn* Spawner(const std::string& effect, const glm::vec3& offset = glm::vec3(0.0f)) {
        auto* spawn = GameObject::Create("Spawner")->AddComponent<game::VFXSpawn>();
        testsupport::SetFields(*spawn, {{"pSys", effect}, {"offset", {offset.x, offset.y, offset.z}}});
        return spawn;
    }
    /// Steps until the effect is gone; the seconds that took.
    double SecondsUntilGone(const Ref<GameObject>& effect, double limit = 10.0) {
        // Measured in game time. The Ref turns false when the object is destroyed, and the limit
        // ends the loop for an effect that never goes, so a result near the limit means it was
        // still there.
        const double start = engine::Time::time;
        while (effect && engine::Time::time - start < limit) Step();
        return engine::Time::time - start;
    }

    GameObject* _root = nullptr;
};

TEST_F(VFXTest, AnEffectSpawnedAtAPositionPlaysUnderThePoolAndGoesOneSecondAfterItsDuration) {
    ParticleSystem* sparks = Manager().SpawnParticles(glm::vec3(3, 1, 2), "Sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->transform()->parent(), _root->transform()->Find("Pool"));
    ExpectNear(sparks->transform()->position(), {3, 1, 2});
    ExpectNear(sparks->transform()->eulerAngles(), {0, 90, 0});
    EXPECT_EQ(sparks->stopAction(), engine::ParticleSystemStopAction::Callback);
    EXPECT_TRUE(sparks->isPlaying());
    // The three seconds are the effect's duration plus one, with a tolerance of one and a half
    // frames.
    EXPECT_NEAR(SecondsUntilGone(sparks->gameObject()), 3.0, 1.5 / 60.0);
}

TEST_F(VFXTest, ASpawnerRestartsItsLastInstanceWhichStillGoesWhenTheFirstSpawnSaid) {
    game::VFXSpawn* spawn = Spawner("Sparks", {0, 1, 0});
    spawn->transform()->SetPosition({5, 0, 0});
    spawn->SpawnVFX();
    Ref<ParticleSystem> first = spawn->spawnedSystem();
    ExpectNear(first->transform()->position(), {5, 1, 0});
    // Half a second passes before the second spawn so that a restart can be told from an effect
    // that simply plays on.
    StepSeconds(0.5);
    spawn->transform()->SetPosition({-5, 0, 0});
    spawn->SpawnVFX();
    EXPECT_EQ(spawn->spawnedSystem(), first.Get());
    ExpectNear(first->transform()->position(), {-5, 1, 0});
    Step();
    EXPECT_LT(first->time(), 0.05f) << "restarted";
    // The half second and the single frame stepped above are added back, so the total counts from
    // the first spawn. It is still 3 s: restarting the instance does not postpone its removal.
    EXPECT_NEAR(SecondsUntilGone(first->gameObject()) + 0.5 + 1.0 / 60.0, 3.0, 1.5 / 60.0);

    // A position passed in is used as it is; the spawner's own offset of {0, 1, 0} is not added.
    spawn->SpawnVFX(glm::vec3(0, 0, 7));
    ASSERT_NE(spawn->spawnedSystem(), nullptr) << "a new instance once the old one is gone";
    ExpectNear(spawn->spawnedSystem()->transform()->position(), {0, 0, 7});
}

TEST_F(VFXTest, AnEffectAttachedToARotatedParentFollowsItAtTheOffsetInItsLocalSpace) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({5, 0, 0});
    parent->transform()->SetRotation(engine::Transform::FromEuler({0, 45, 0}));
    game::VFXSpawn* spawn = Spawner("Sparks", {1, 0, 0});
    spawn->SpawnVFX(parent->transform());
    ParticleSystem* effect = spawn->spawnedSystem();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->parent(), parent->transform());
    // The offset is in the parent's space, so it turns with the 45 degree rotation. After the
    // parent moves, the same check holds without a frame in between, because the effect is its
    // child.
    ExpectNear(effect->transform()->position(), parent->transform()->TransformPoint({1, 0, 0}));
    parent->transform()->SetPosition({0, 0, 0});
    ExpectNear(effect->transform()->position(), parent->transform()->TransformPoint({1, 0, 0}));

    ParticleSystem* direct = Manager().SpawnParticles(parent->transform(), "Sparks");
    ExpectNear(direct->transform()->localPosition(), {0, 0, 0});
    ExpectNear(direct->transform()->eulerAngles(), {0, 45, 0});  // the parent's, not the template's
}

TEST_F(VFXTest, StoppingWithoutAnInstanceDoesNothingAndAPooledEffectGoesWhenItStops) {
    game::VFXSpawn* spawn = Spawner("Puff");
    spawn->StopVFX();
    EXPECT_EQ(spawn->spawnedSystem(), nullptr);
    spawn->SpawnVFX();
    Ref<ParticleSystem> puff = spawn->spawnedSystem();
    // The effect is removed as soon as it stops, at about 0.3 s, rather than at the later timed
    // removal.
    EXPECT_NEAR(SecondsUntilGone(puff->gameObject()), 0.3, 2.0 / 60.0) << "its particles die well before 1.2 s";
}

TEST_F(VFXTest, AParticleHalfWayThroughItsLifeMovesHalfTheRemainingWayToTheTarget) {
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({4, 0, 0});
    GameObject* effect = GameObject::Create("Attracted");
    auto* system = effect->AddComponent<ParticleSystem>();
    // Keeps the system from starting by itself, so the particle set by hand is the one under test.
    system->SetPlayOnAwake(false);
    system->SetSimulationSpace(engine::ParticleSystemSimulationSpace::World);
    auto* attracted = effect->AddComponent<game::AttractedParticles>();
    testsupport::SetFields(*attracted, {{"particles", "Attracted"}, {"target", "Target"}});
    engine::Particle particle;
    particle.startLifetime = 1.0f;
    // The frame is added because Step ages the particle before the check, leaving 0.5 of 1 s. It
    // then covers half of the way from x = 0 to x = 4 and ends at 2.
    particle.remainingLifetime = 0.5f + kFrame;  // half its life left once this frame ages it
    system->SetParticles(std::span<const engine::Particle>(&particle, 1));
    Step();
    engine::Particle after;
    ASSERT_EQ(system->GetParticles(std::span<engine::Particle>(&after, 1)), 1);
    ExpectNear(after.position, {2, 0, 0});

    system->SetSimulationSpace(engine::ParticleSystemSimulationSpace::Local);
    // The particle's local origin is now at {0, 0, 4} in the world, so halfway to the target at
    // {4, 0, 0} is {2, 0, 2}. The result is turned back into world space before comparing.
    effect->transform()->SetPosition({0, 0, 4});
    particle.position = {0, 0, 0};  // in the effect's own space now
    system->SetMaxParticles(4);
    system->SetParticles(std::span<const engine::Particle>(&particle, 1));
    Step();
    ASSERT_EQ(system->GetParticles(std::span<engine::Particle>(&after, 1)), 1);
    ExpectNear(effect->transform()->TransformPoint(after.position), {2, 0, 2});
}

TEST_F(VFXTest, AFootComingDownPlaysTheNextStepAndKicksUpDust) {
    // The audio content comes first because the footsteps are checked through the static
    // AudioManager instance.
    engine::ContentStore::Instance().Instantiate("Audio");
    GameObject* rig = engine::ContentStore::Instance().Instantiate("Walker");
    engine::Transform* foot = rig->transform()->Find("Walker/Foot");
    auto* steps = foot->gameObject()->GetComponent<game::Footsteps>();
    auto* dust = foot->gameObject()->GetComponent<game::VFXSpawn>();
    Step();
    EXPECT_TRUE(steps->footIsUp());
    EXPECT_TRUE(game::AudioManager::Instance->activeAudio().empty());
    // The foot starts up, comes down at 0.05, lifts at 0.3 and comes down again at 0.02, which
    // makes two landings. Each height gets its own frame, since a change is noticed only when a
    // Step runs.
    for (float height : {0.05f, 0.3f, 0.02f}) {
        foot->SetLocalPosition({0, height, 0});
        Step();
    }
    EXPECT_EQ(game::AudioManager::Instance->activeAudio().size(), 2u) << "two landings, two steps";
    ASSERT_NE(dust->spawnedSystem(), nullptr);
    ExpectNear(dust->spawnedSystem()->transform()->position(), foot->position());
}

}  // namespace
