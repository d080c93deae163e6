/*
 * Checks that mixer snapshots move the volumes of mixer groups, at once or spread over frames. A
 * snapshot looked up in the loaded mixer is told to transition, and the test reads the group's
 * volume in decibels and its linear gain. A transition time of 0 applies without a step; any
 * longer one advances only as Step runs the frame clock.
 */
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kTick = 0.1f;

class AudioMixerTest : public testsupport::EngineTest {
protected:
    AudioMixerTest() : EngineTest(Engine::Options{testsupport::FixtureContent("media")}) {
        _mixer = Engine().content().LoadAsset<AudioMixer>("audio/Mixer");
    }

    // Returns a reference to whatever the lookup finds, so the group must exist. The first test
    // asserts that before it uses the helpers.
    AudioMixerGroup& Music() { return *_mixer->FindGroup("music"); }
    AudioMixerGroup& Sfx() { return *_mixer->FindGroup("sfx"); }
    AudioMixerSnapshot& Snapshot(std::string_view name) { return *_mixer->FindSnapshot(name); }

    AudioMixer* _mixer = nullptr;
};

TEST_F(AudioMixerTest, EachSnapshotTouchesOnlyItsOwnGroup) {
    ASSERT_NE(_mixer, nullptr);
    ASSERT_NE(_mixer->FindGroup("music"), nullptr);
    ASSERT_NE(_mixer->FindGroup("sfx"), nullptr);
    EXPECT_EQ(Music().gain(), 1.0f);
    // Decibels turn into gain as 10^(dB / 20), so -6 gives about 0.501.
    EXPECT_NEAR(Sfx().gain(), 0.501f, 1e-3) << "-6 dB";

    Snapshot("SfxMuted").TransitionTo(0.0f);
    EXPECT_EQ(Sfx().volume(), AudioMixerGroup::kSilence);
    // Exactly 0, although the formula would give 0.0001 at -80 dB: the silence level is treated as
    // no sound.
    EXPECT_EQ(Sfx().gain(), 0.0f);
    EXPECT_EQ(Music().volume(), 0.0f);

    Snapshot("MusicMuted").TransitionTo(0.0f);
    Snapshot("MusicEnabled").TransitionTo(0.0f);
    EXPECT_EQ(Music().volume(), 0.0f);
    EXPECT_EQ(Sfx().volume(), AudioMixerGroup::kSilence) << "turning the music on leaves the effects muted";

    LogCapture capture;
    Engine().content().CreateAsset<AudioMixerSnapshot>("Loose")->TransitionTo(0.5f);
    EXPECT_TRUE(capture.Contains("Mixer snapshot 'Loose' names no mixer group", spdlog::level::err));
}

TEST_F(AudioMixerTest, ATransitionMovesOverItsTimeOnTheFrameClockAndARetargetStartsWhereItGot) {
    auto* source = GameObject::Create("Music")->AddComponent<AudioSource>();
    source->SetOutputAudioMixerGroup(&Music());

    Snapshot("MusicMuted").TransitionTo(0.5f);
    EXPECT_EQ(Music().volume(), 0.0f) << "nothing moves before the next frame";
    Step(2, kTick);
    // The move is linear in decibels: 0.2 s of 0.5 s is 40% of the way from 0 to -80, which is
    // -32.
    EXPECT_NEAR(Music().volume(), -32.0f, 1e-3);
    EXPECT_TRUE(Music().isTransitioning());
    Step(3, kTick);
    EXPECT_EQ(Music().volume(), AudioMixerGroup::kSilence);
    EXPECT_FALSE(Music().isTransitioning());
    EXPECT_EQ(source->audibleVolume(), 0.0f);

    Snapshot("MusicEnabled").TransitionTo(0.4f);
    Step(2, kTick);
    // Half of the 0.4 s has passed, so the volume is half way up from -80 to 0.
    EXPECT_NEAR(Music().volume(), -40.0f, 1e-3);
    // Replaces the running transition. Starting from the current -40 gives -60 after one tick;
    // starting over from 0 would give -40.
    Snapshot("MusicMuted").TransitionTo(0.2f);
    Step(1, kTick);
    EXPECT_NEAR(Music().volume(), -60.0f, 1e-3) << "half way from -40 to -80";
    Step(1, kTick);
    EXPECT_EQ(Music().volume(), AudioMixerGroup::kSilence);
}

}  // namespace
}  // namespace engine
