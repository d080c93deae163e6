/*
 * Drives the audio manager against fixture content and stepped game time, from a sound request to
 * the return of its source. PlaySound takes a source from a pool, and the source recycles itself
 * once it no longer plays; global effects share one source with a play count, and music holds a
 * channel that stays out of the pool. A second fixture builds on the first to test fades, which
 * run on pooled timers, and button clicks. Time is advanced through Step and StepSeconds, so the
 * checks sit shortly before or after a known moment.
 */
#include "core/audio/AudioManager.h"
#include "core/audio/SFXDefinition.h"
#include "core/audio/SoundSet.h"
#include "core/utils/Timer.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/util/Random.h"
#include "support/EngineFixture.h"
#include "support/SetFields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using game::AudioManager;
using game::AudioUtils;
using game::SFXDefinition;

class AudioManagerTest : public testsupport::EngineTest {
protected:
    AudioManagerTest() : EngineTest(engine::Engine::Options{testsupport::FixtureContent("effects")}) {
        engine::ContentStore::Instance().Instantiate("Audio");
    }

    AudioManager& Audio() { return *AudioManager::Instance; }
    static SFXDefinition* Sound(const std::string& name) {
        return engine::ContentStore::Instance().LoadAsset<SFXDefinition>("audio/sfx/" + name);
    }
    static engine::AudioMixerGroup* Group(const std::string& name) {
        return engine::ContentStore::Instance().LoadAsset<engine::AudioMixerGroup>("audio/mixer/" + name);
    }
    static std::string ClipOf(AudioUtils* handle) {
        engine::AudioClip* clip = handle ? handle->audioSource()->clip() : nullptr;
        return clip ? clip->name() : "";
    }
};

TEST_F(AudioManagerTest, ElevenEffectsAtOnceAllPlayAndTenSourcesStayIdleForReuse) {
    std::vector<engine::Ref<AudioUtils>> handles;
    // Refs are kept instead of raw pointers because a Ref tests false once its target is
    // destroyed, which the count further down relies on.
    for (int i = 0; i < 11; ++i) handles.emplace_back(Audio().PlaySound(Sound("Hit"), 0.5f));
    std::set<AudioUtils*> distinct;
    for (auto& h : handles) distinct.insert(h.Get());
    EXPECT_EQ(distinct.size(), 11u);
    Step();
    for (auto& h : handles) {
        EXPECT_TRUE(h->audioSource()->isPlaying());
        // Hit is defined at 0.8, so a factor of 0.5 gives 0.4.
        EXPECT_FLOAT_EQ(h->audioSource()->volume(), 0.4f) << "definition volume times the factor";
        EXPECT_FLOAT_EQ(h->audioSource()->pitch(), 1.2f);
        EXPECT_EQ(h->audioSource()->outputAudioMixerGroup(), Group("Sfx"));
        EXPECT_EQ(h->gameObject()->name(), "SFX Object");
    }
    EXPECT_EQ(Audio().activeAudio().size(), 11u);

    // Hit has ended after 0.6 seconds, so eleven sources come back to a pool that holds ten idle
    // ones.
    StepSeconds(0.6);
    EXPECT_TRUE(Audio().activeAudio().empty());
    EXPECT_EQ(Audio().pool().CountInactive(), 10u);
    EXPECT_EQ(Audio().pool().CountAll(), 10u) << "the eleventh source is destroyed";
    size_t destroyed = 0;
    for (auto& h : handles) destroyed += h ? 0 : 1;
    EXPECT_EQ(destroyed, 1u);

    AudioUtils* reused = Audio().PlaySound(Sound("Hit"));
    EXPECT_EQ(Audio().pool().CountAll(), 10u) << "an idle source is reused, nothing new is made";
    EXPECT_EQ(reused->playCount(), 1);
}

TEST_F(AudioManagerTest, ASourceRecycledTwiceIsRefusedTheSecondTime) {
    engine::LogCapture log;
    AudioUtils* handle = Audio().PlaySound(Sound("Hit"));
    int recycled = 0;
    auto subscription = handle->Recycled.Subscribe([&] { ++recycled; });
    handle->Recycle();
    // The second call must not put the source in the pool twice, or two later plays could be
    // handed the same source. It raises no second Recycled and logs an error.
    handle->Recycle();
    EXPECT_EQ(recycled, 1);
    EXPECT_EQ(Audio().pool().CountInactive(), 1u);
    EXPECT_TRUE(log.Contains("released twice", spdlog::level::err));
    EXPECT_FALSE(handle->gameObject()->activeSelf());
    EXPECT_EQ(handle->playCount(), 0);
}

TEST_F(AudioManagerTest, StoppingAnEffectRecyclesOneSourcePlayingItsClipWhoeverStartedIt) {
    AudioUtils* smack = Audio().PlaySound(Sound("Smack"));
    AudioUtils* hit = Audio().PlaySound(Sound("Hit"));
    AudioUtils* ping = Audio().PlaySound(Sound("Ping"));
    Step();
    // Smack and Hit use the same clip, and the stop looks for the clip and not for the definition,
    // so either source may be the one recycled.
    Audio().StopSound(Sound("Hit"));
    const bool smackStopped = !smack->gameObject()->activeSelf();
    const bool hitStopped = !hit->gameObject()->activeSelf();
    EXPECT_NE(smackStopped, hitStopped) << "exactly one of the two sources with that clip";
    EXPECT_TRUE((smackStopped ? hit : smack)->audioSource()->isPlaying());
    EXPECT_TRUE(ping->audioSource()->isPlaying());
}

// Each play of a global effect adds one to the count and each stop takes one away. Here the count
// goes 1, 2, 1, 0, and the source is released when it reaches 0.
TEST_F(AudioManagerTest, AGlobalEffectSharesOneSourceUntilEveryCallerHasStoppedIt) {
    AudioUtils* first = Audio().PlaySound(Sound("Alarm"));
    AudioUtils* second = Audio().PlaySound(Sound("Alarm"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->playCount(), 2);
    StepSeconds(1.5);
    Audio().StopSound(Sound("Alarm"));
    Step();
    EXPECT_TRUE(first->audioSource()->isPlaying()) << "one caller still wants it";
    EXPECT_EQ(Audio().GlobalSource(Sound("Alarm")), first);
    Audio().StopSound(Sound("Alarm"));
    EXPECT_EQ(Audio().GlobalSource(Sound("Alarm")), nullptr);
    Step();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(Audio().pool().CountInactive(), 1u);
    // A leftover count of 2 would rise to 3 here.
    EXPECT_NE(Audio().PlaySound(Sound("Alarm"))->playCount(), 3) << "a fresh count for a fresh play";
}

TEST_F(AudioManagerTest, AGlobalEffectWhoseSourceWentBackToThePoolNeverRestartsAnotherSound) {
    AudioUtils* ping = Audio().PlaySound(Sound("Ping"));
    StepSeconds(0.4);  // it ended by itself and went back
    EXPECT_EQ(Audio().GlobalSource(Sound("Ping")), nullptr);
    AudioUtils* hit = Audio().PlaySound(Sound("Hit"));
    ASSERT_EQ(hit, ping) << "the warm source is handed out again";
    // If the manager still remembered the recycled source for Ping, this play would take it over
    // and cut off Hit.
    AudioUtils* again = Audio().PlaySound(Sound("Ping"));
    EXPECT_NE(again, hit);
    EXPECT_EQ(ClipOf(hit), "Hit");
    EXPECT_EQ(ClipOf(again), "Ping");
}

TEST_F(AudioManagerTest, AnotherMusicFadesTheOldOneOutOverHalfASecondOfGameTimeThenStarts) {
    Audio().SetMusic(Sound("ThemeA"));
    AudioUtils* channel = Audio().musicUtil();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->gameObject()->name(), "Music Source Object");
    EXPECT_EQ(channel->audioSource()->outputAudioMixerGroup(), Group("Music"));
    EXPECT_EQ(ClipOf(channel), "ThemeA");
    EXPECT_FLOAT_EQ(channel->audioSource()->volume(), 0.6f);
    StepSeconds(1.0);
    // A restart would put the playback time back near zero, below this position of about one
    // second.
    const float position = channel->audioSource()->time();
    Audio().SetMusic(Sound("ThemeA"));
    Step();
    EXPECT_GT(channel->audioSource()->time(), position) << "the current music is not restarted";

    Audio().SetMusic(Sound("ThemeB"));
    // Half way through the fade the old track still plays at reduced volume, and CurrentMusic
    // still names it. The new track takes over at 0.5 seconds, at its full 0.9 with no fade in.
    StepSeconds(0.25);
    EXPECT_EQ(ClipOf(channel), "ThemeA");
    EXPECT_GT(channel->audioSource()->volume(), 0.0f);
    EXPECT_LT(channel->audioSource()->volume(), 0.6f);
    EXPECT_EQ(Audio().CurrentMusic(), Sound("ThemeA"));
    StepSeconds(0.25);
    EXPECT_EQ(ClipOf(channel), "ThemeB");
    EXPECT_FLOAT_EQ(channel->audioSource()->volume(), 0.9f);
    EXPECT_EQ(Audio().CurrentMusic(), Sound("ThemeB"));
    EXPECT_EQ(Audio().musicUtil(), channel) << "one channel for the whole run";
}

TEST_F(AudioManagerTest, TheLastMusicAskedForDuringAFadeIsTheOneThatStarts) {
    Audio().SetMusic(Sound("ThemeA"));
    Step();
    Audio().SetMusic(Sound("ThemeB"));
    StepSeconds(0.2);
    // The fade began with ThemeB and is not started anew: a fresh half second from here would end
    // at 0.7 seconds, after the check at 0.6.
    Audio().SetMusic(Sound("Jingle"));
    StepSeconds(0.4);
    EXPECT_EQ(Audio().CurrentMusic(), Sound("Jingle"));
    // ThemeA and Jingle make two plays; starting ThemeB in between would make three.
    EXPECT_EQ(Audio().musicUtil()->playCount(), 2) << "one switch, not two";
}

TEST_F(AudioManagerTest, TheMusicChannelNeverGoesBackToThePool) {
    Audio().SetMusic(Sound("Jingle"));  // not looping: ends after a second
    AudioUtils* channel = Audio().musicUtil();
    StepSeconds(1.5);
    EXPECT_FALSE(channel->audioSource()->isPlaying());
    EXPECT_TRUE(channel->gameObject()->activeSelf());
    EXPECT_EQ(Audio().pool().CountInactive(), 0u);
    EXPECT_NE(Audio().PlaySound(Sound("Hit")), channel);

    Audio().SetMusic(Sound("ThemeA"));
    Step(2);
    // A paused source looks finished to the recycling check, so the music channel has to be exempt
    // from it. Stopping its sound by definition must not release it either.
    channel->audioSource()->Pause();
    StepSeconds(0.5);
    EXPECT_NE(Audio().PlaySound(Sound("Hit")), channel);
    Audio().StopSound(Sound("ThemeA"));
    EXPECT_EQ(Audio().pool().CountInactive(), 0u);
    EXPECT_EQ(Audio().musicUtil(), channel);
}

TEST_F(AudioManagerTest, TheSwitchesWriteTheRecordAndMoveOnlyTheirOwnGroup) {
    EXPECT_TRUE(Audio().MusicEnabled());
    Audio().ToggleMusic();
    EXPECT_FALSE(Audio().audioData()->MusicEnabled);
    StepSeconds(0.25);
    // After a quarter second the group is part way from 0 down to kSilence, and the move is
    // complete by 0.55 seconds.
    EXPECT_LT(Group("Music")->volume(), -30.0f);
    EXPECT_GT(Group("Music")->volume(), -50.0f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(Group("Music")->volume(), engine::AudioMixerGroup::kSilence);
    EXPECT_FLOAT_EQ(Group("Sfx")->volume(), 0.0f);

    Audio().SetSFX(false);
    Audio().SetMusic(true);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Group("Music")->volume(), 0.0f);
    EXPECT_FLOAT_EQ(Group("Sfx")->volume(), engine::AudioMixerGroup::kSilence);
    EXPECT_FALSE(Audio().SfxEnabled());

    // SetSfxEnabled changes the record alone, unlike SetSFX, so the group stays silent although
    // the switch reads on.
    Audio().SetSfxEnabled(true);
    StepSeconds(0.6);
    EXPECT_TRUE(Audio().SfxEnabled());
    EXPECT_FLOAT_EQ(Group("Sfx")->volume(), engine::AudioMixerGroup::kSilence) << "the property leaves the mixer";
}

TEST_F(AudioManagerTest, ASoundSetNeverPicksTheSameSoundTwiceInARow) {
    for (uint64_t seed : {1u, 7u, 42u, 1234u, 99999u}) {
        engine::Random::Seed(seed);
        auto* steps = engine::ContentStore::Instance().CreateAsset<game::SoundSet>("Steps");
        testsupport::SetFields(*steps, {{"sounds", {"audio/sfx/StepA", "audio/sfx/StepB", "audio/sfx/StepC"}}});
        std::vector<std::string> picks;
        for (int i = 0; i < 4; ++i) picks.push_back(ClipOf(Audio().PlaySoundFromSet(steps)));
        EXPECT_NE(picks[0], "StepC") << "seed " << seed << ": the first pick is never the last sound";
        for (size_t i = 1; i < picks.size(); ++i) EXPECT_NE(picks[i], picks[i - 1]) << "seed " << seed;
    }
    auto* empty = engine::ContentStore::Instance().CreateAsset<game::SoundSet>("Empty");
    EXPECT_EQ(Audio().PlaySoundFromSet(empty), nullptr);
    EXPECT_EQ(Audio().PlaySoundFromSet(nullptr), nullptr);
    // A set of one has no other sound to choose, so here the repeat is allowed.
    auto* one = engine::ContentStore::Instance().CreateAsset<game::SoundSet>("One");
    testsupport::SetFields(*one, {{"sounds", {"audio/sfx/StepB"}}});
    EXPECT_EQ(ClipOf(Audio().PlaySoundFromSet(one)), "StepB");
    EXPECT_EQ(ClipOf(Audio().PlaySoundFromSet(one)), "StepB");
}

}  // namespace

namespace {

class AudioUtilsTest : public AudioManagerTest {
protected:
    // The timer pool is static and outlives a test. Clearing it before and after makes a
    // PooledCount of 1 mean the timer this test used.
    AudioUtilsTest() { qvtools::utils::Timer::ClearPool(); }
    ~AudioUtilsTest() override { qvtools::utils::Timer::ClearPool(); }
};

TEST_F(AudioUtilsTest, AFadeOutEasesToSilenceOnAPooledTimerAndTheSilentSourceGoesBack) {
    AudioUtils* alarm = Audio().PlaySound(Sound("Smack"));
    Step();
    alarm->FadeOut(0.4f);
    StepSeconds(0.2);
    // Smack starts at 0.5, and 0.2 of 0.4 seconds leaves half of that, 0.25. The tolerance allows
    // for whole frames.
    EXPECT_NEAR(alarm->audioSource()->volume(), 0.25f, 0.02f) << "half way along the straight fade";
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(alarm->audioSource()->volume(), 0.0f);
    Step();
    EXPECT_FALSE(alarm->gameObject()->activeSelf()) << "paused, then recycled by its own check";
    EXPECT_EQ(qvtools::utils::Timer::PooledCount(), 1u);
}

TEST_F(AudioUtilsTest, RecyclingDuringAFadeEndsTheFadeAndHandsItsTimerBack) {
    AudioUtils* hit = Audio().PlaySound(Sound("Hit"));
    Step();
    hit->FadeOut(2.0f);
    Step(3);
    hit->Recycle();
    Step();
    EXPECT_EQ(qvtools::utils::Timer::PooledCount(), 1u);
    AudioUtils* again = Audio().PlaySound(Sound("Hit"));
    ASSERT_EQ(again, hit);
    // A fade still attached to the reused source would have pulled the volume below 0.8 by the end
    // of this wait.
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(again->audioSource()->volume(), 0.8f) << "the old fade no longer drives the source";
}

TEST_F(AudioUtilsTest, FadeInStartsNearlySilentAndRisesToTheStartingVolume) {
    AudioUtils* hit = Audio().PlaySound(Sound("Alarm"));
    Step();
    // Stopped first so that isPlaying below proves FadeIn started it. No step comes between, as
    // one could recycle the silent source.
    hit->audioSource()->Stop();
    hit->FadeIn(0.5f);
    EXPECT_TRUE(hit->audioSource()->isPlaying());
    EXPECT_FLOAT_EQ(hit->audioSource()->volume(), 0.05f);
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(hit->audioSource()->volume(), 1.0f);

    engine::LogCapture log;
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<AudioUtils>();
    Step();
    bare->FadeIn(1.0f);
    EXPECT_TRUE(log.Contains("!! no audio source for Bare"));
}

TEST_F(AudioUtilsTest, FadeOutAndDisableRecyclesAfterHalfASecondWhateverItIsAsked) {
    AudioUtils* alarm = Audio().PlaySound(Sound("Alarm"));
    Step();
    // The three seconds asked for do not count: at 0.45 seconds the sound is still at full volume,
    // and by 0.55 seconds the source is recycled.
    alarm->FadeOutAndDisable(3.0f);
    StepSeconds(0.45);
    EXPECT_TRUE(alarm->audioSource()->isPlaying());
    EXPECT_FLOAT_EQ(alarm->audioSource()->volume(), 1.0f);
    StepSeconds(0.1);
    EXPECT_FALSE(alarm->gameObject()->activeSelf());
}

TEST_F(AudioUtilsTest, ButtonsGetTheirClickSoundOnceWhetherWiredByContentOrNot) {
    engine::GameObject* buttons = engine::ContentStore::Instance().Instantiate("Buttons");
    for (const char* name : {"Plain", "Wired"}) {
        engine::GameObject* button = buttons->transform()->Find(name)->gameObject();
        // Going off and on again would add a second listener if enabling did not guard against it,
        // and one click would then play two sounds.
        button->SetActive(false);
        button->SetActive(true);
        const size_t before = Audio().activeAudio().size();
        button->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_EQ(Audio().activeAudio().size(), before + 1) << name << ": one click, one sound";
    }
}

}  // namespace
