/*
 * Runs particle systems through fixed 0.1 s steps and checks how many particles live, where they
 * are, and what happens when a system stops. Make builds a bare system that does not start by
 * itself, and OneShot configures one on top of it with a single burst and no steady rate. Tests
 * then call Play or Emit, advance frames with Step and read the particles back through
 * GetParticles. Two helper components observe stopping: one counts callbacks, the other looks at
 * the object during the frame in which the system stopped.
 */
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleSystemStopReceiver.h"
#include "engine/util/Random.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

constexpr float kTick = 0.1f;

// Counts the calls made through the receiver interface; it has to sit on the system's own object,
// which is where the tests add it.
class StopCounter : public Component, public ParticleSystemStopReceiver {
public:
    int stops = 0;
    void OnParticleSystemStopped() override { ++stops; }
};

/// Notes, in LateUpdate, how the frame that stopped a system left its object.
class StopWatcher : public Component {
public:
    Ref<ParticleSystem> system;
    Ref<GameObject> target;
    int stoppedFrames = 0;
    bool destroyPendingWhenStopped = false;
    void LateUpdate() override {
        // The target is tested first, because once it is destroyed its system must not be asked
        // anything. The post-increment lets only the first stopped frame through, so later frames
        // cannot overwrite the recorded flag.
        if (!target || system->isPlaying() || stoppedFrames++ > 0) return;
        destroyPendingWhenStopped = target->IsDestroyPending();
    }
};

class ParticleSystemTest : public testsupport::EngineTest {
protected:
    // The fixed seed makes the random draws the same from run to run.
    ParticleSystemTest() : EngineTest(Engine::Options{testsupport::FixtureContent("media")}) { Random::Seed(7); }

    /// A one-shot: one burst at the start, no steady emission.
    ParticleSystem* OneShot(int count, float lifetime, ParticleSystemStopAction action = ParticleSystemStopAction::None) {
        ParticleSystem* system = Make();
        system->SetLooping(false);
        system->SetDuration(0.5f);
        system->SetRateOverTime(0.0f);
        // A count of 0 still leaves one burst entry that emits nothing, which suits the tests that
        // call Emit by hand.
        system->SetBursts({{0.0f, count}});
        system->SetStartLifetime(lifetime);
        system->SetStopAction(action);
        return system;
    }
    ParticleSystem* Make() {
        GameObject* go = GameObject::Create("Effect");
        // The object is inactive while the component is added, so play-on-awake is already off
        // when the object becomes active.
        go->SetActive(false);
        auto* system = go->AddComponent<ParticleSystem>();
        system->SetPlayOnAwake(false);
        go->SetActive(true);
        return system;
    }
};

TEST_F(ParticleSystemTest, ABurstDiesExactlyItsStartLifetimeAfterPlay) {
    ParticleSystem* system = OneShot(5, 1.0f);
    system->Play();
    Step(1, kTick);
    ASSERT_EQ(system->particleCount(), 5);
    // Larger than the five live particles, so only the first five entries are filled.
    std::vector<Particle> buffer(8);
    system->GetParticles(buffer);
    EXPECT_NEAR(buffer[0].remainingLifetime, 0.9f, 1e-4);
    EXPECT_EQ(buffer[0].startLifetime, 1.0f);
    // Nine steps in total leave each particle about 0.1 s of its 1 s, and the tenth step below
    // removes them. The system counts as playing until then, although emission ended with the 0.5
    // s cycle.
    Step(8, kTick);
    EXPECT_EQ(system->particleCount(), 5);
    EXPECT_FALSE(system->isEmitting()) << "the 0.5 s cycle is over";
    EXPECT_TRUE(system->isPlaying());
    Step(1, kTick);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, StoppingEndsEmissionAndTheCallbackFiresOnceWhenTheLastParticleDies) {
    ParticleSystem* system = Make();
    system->SetRateOverTime(10.0f);
    system->SetStartLifetime(0.5f);
    system->SetStopAction(ParticleSystemStopAction::Callback);
    auto* counter = system->gameObject()->AddComponent<StopCounter>();
    int events = 0;
    Subscription subscription = system->Stopped.Subscribe([&](ParticleSystem&) { ++events; });
    system->Play();
    // At 10 per second one particle is born per 0.1 s step and each lives five steps, so the count
    // settles at 5.
    Step(10, kTick);
    EXPECT_EQ(system->particleCount(), 5);
    system->Stop();
    // The youngest particle was born on the last step before Stop, so it outlives four more steps
    // and dies on the fifth.
    Step(4, kTick);
    EXPECT_TRUE(system->isPlaying()) << "particles still alive";
    EXPECT_EQ(counter->stops, 0);
    Step(1, kTick);
    EXPECT_FALSE(system->isPlaying());
    // Extra frames after the stop would expose a callback or event that fires again.
    Step(5, kTick);
    EXPECT_EQ(counter->stops, 1);
    EXPECT_EQ(events, 1);
}

TEST_F(ParticleSystemTest, TheStopActionRunsOnTheStepThatFindsTheLastParticleGone) {
    struct Case {
        ParticleSystemStopAction action;
        // Read only when the object still exists after the run.
        bool active;
        bool exists;
    };
    const Case cases[] = {
        {ParticleSystemStopAction::None, true, true},
        {ParticleSystemStopAction::Disable, false, true},
        {ParticleSystemStopAction::Destroy, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        ParticleSystem* system = OneShot(1, 0.2f, c.action);
        auto* counter = system->gameObject()->AddComponent<StopCounter>();
        // This reference turns null when the object is destroyed, so it can be tested after the
        // steps; the raw pointers to the system and the counter are not used in that case.
        Ref<GameObject> effect = system->gameObject();
        // The watcher lives on an object of its own, so disabling or destroying the effect does
        // not silence it.
        auto* watcher = GameObject::Create("Watcher")->AddComponent<StopWatcher>();
        watcher->system = system;
        watcher->target = effect;
        system->Play();
        // Six steps reach past the 0.5 s cycle, which outlasts the 0.2 s particle.
        Step(6, kTick);
        ASSERT_EQ(effect.IsNull(), !c.exists);
        if (effect) {
            EXPECT_EQ(effect->activeSelf(), c.active);
            EXPECT_EQ(counter->stops, 0) << "only the Callback action calls back";
        } else {
            EXPECT_TRUE(watcher->destroyPendingWhenStopped) << "destroyed at the end of the frame it stopped";
        }
    }
}

TEST_F(ParticleSystemTest, EmissionFollowsTheRateUpToTheParticleCap) {
    for (int cap : {1000, 4}) {
        ParticleSystem* system = Make();
        system->SetRateOverTime(10.0f);
        system->SetStartLifetime(10.0f);
        system->SetMaxParticles(cap);
        system->Play();
        Step(10, kTick);
        // One second at 10 per second gives 10 births, and none die because they live 10 s. The
        // count is therefore 10 under the cap of 1000 and 4 under the cap of 4.
        EXPECT_EQ(system->particleCount(), std::min(cap, 10));
        Object::Destroy(system->gameObject());
    }
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheSystemAndWorldOnesStayWhereTheyWereBorn) {
    for (auto space : {ParticleSystemSimulationSpace::Local, ParticleSystemSimulationSpace::World}) {
        ParticleSystem* system = OneShot(0, 5.0f);
        system->SetSimulationSpace(space);
        // With no speed of its own, a particle can only change place by following the system.
        system->SetStartSpeed(0.0f);
        system->transform()->SetPosition({2, 0, 0});
        system->Emit(1);
        system->transform()->SetPosition({5, 0, 0});
        Step(1, kTick);
        Particle p;
        ASSERT_EQ(system->GetParticles({&p, 1}), 1);
        // A local particle's position is relative to the system, so it is converted before
        // comparing: it ends at x = 5 with the system, while the world one stays at x = 2.
        glm::vec3 world = space == ParticleSystemSimulationSpace::Local ? system->transform()->TransformPoint(p.position) : p.position;
        EXPECT_EQ(world, space == ParticleSystemSimulationSpace::Local ? glm::vec3(5, 0, 0) : glm::vec3(2, 0, 0));
        Object::Destroy(system->gameObject());
    }
}

TEST_F(ParticleSystemTest, WrittenParticlesAreSimulatedFromWhereTheyWereWritten) {
    ParticleSystem* system = OneShot(0, 1.0f);
    system->SetStartSpeed(1.0f);
    system->Emit(3);
    std::vector<Particle> buffer(10);
    ASSERT_EQ(system->GetParticles(buffer), 3);
    buffer[0].position = {10, 0, 0};
    buffer[0].velocity = {0, 0, 2};
    buffer[1].remainingLifetime = 0.0f;
    // Only the three entries that GetParticles filled are written back, not all ten in the buffer.
    system->SetParticles(std::span(buffer).first(3));
    Step(1, kTick);
    // The entry written with no lifetime left is gone, leaving two. The first moved 2 units/s *
    // 0.1 s = 0.2 along z and kept its x.
    ASSERT_EQ(system->GetParticles(buffer), 2);
    EXPECT_NEAR(buffer[0].position.z, 0.2f, 1e-5);
    EXPECT_EQ(buffer[0].position.x, 10.0f);
}

TEST_F(ParticleSystemTest, ASeededRunRepeatsItself) {
    ParticleSystem* system = OneShot(0, 1.0f);
    system->SetShapeRadius(1.0f);
    auto run = [&] {
        Random::Seed(42);
        // Removes the previous run's particles, so the four read back are the ones just emitted.
        system->Clear();
        system->Emit(4);
        std::vector<Particle> buffer(4);
        system->GetParticles(buffer);
        std::vector<float> values;
        for (const Particle& p : buffer) values.insert(values.end(), {p.position.x, p.position.y, p.velocity.z});
        return values;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(ParticleSystemTest, AnAuthoredSystemReadsItsSettings) {
    GameObject* go = Engine().content().Instantiate("Sparks");
    ASSERT_NE(go, nullptr);
    auto* system = go->GetComponent<ParticleSystem>();
    EXPECT_EQ(system->duration(), 2.0f);
    EXPECT_FALSE(system->looping());
    EXPECT_FALSE(system->isPlaying()) << "not played on awake";
    EXPECT_EQ(system->startLifetime(), 0.5f);
    EXPECT_EQ(system->startSpeed(), 3.0f);
    EXPECT_EQ(system->maxParticles(), 20);
    EXPECT_EQ(system->simulationSpace(), ParticleSystemSimulationSpace::Custom);
    EXPECT_EQ(system->customSimulationSpace(), go->transform()->Find("Anchor"));
    EXPECT_EQ(system->stopAction(), ParticleSystemStopAction::Callback);
    EXPECT_EQ(system->rateOverTime(), 0.0f);
    // Asserted rather than expected, since the next lines index the second burst.
    ASSERT_EQ(system->bursts().size(), 2u);
    EXPECT_EQ(system->bursts()[1].time, 1.0f);
    EXPECT_EQ(system->bursts()[1].count, 4);
    EXPECT_EQ(system->shapeRadius(), 0.25f);

    system->Play();
    Step(11, kTick);
    EXPECT_EQ(system->particleCount(), 4) << "the second burst, 0.1 s old; the first has died";
}

}  // namespace
// The unnamed namespace is already closed here, but its fixture stays visible in the enclosing
// namespace. Each case expects count times cycles, such as 4 x 2 = 8, and a burst of 0 gives
// nothing however often it repeats.
TEST_F(ParticleSystemTest, ABurstRepeatsForEachOfItsCycles) {
    struct Case {
        int count;
        int cycles;
        int particles;
    };
    for (const Case& c : {Case{5, 1, 5}, Case{4, 2, 8}, Case{0, 2, 0}, Case{3, 3, 9}}) {
        ParticleSystem* system = OneShot(c.count, 2.0f);
        // Edits the burst inside the system through the returned pointer, and does so before Play
        // starts the cycle.
        system->GetBurst(0)->cycleCount = c.cycles;
        system->Play();
        Step(3);
        EXPECT_EQ(system->particleCount(), c.particles) << c.count << " x " << c.cycles;
    }
}

}  // namespace engine
