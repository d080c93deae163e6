/*
 * Runs the launched game in small time steps and checks what its audio does after the save is
 * bound and after a scene change. Music is compared by asset pointer, mixer switches by group
 * volume.
 */
#include "OptionsFixture.h"

#include "engine/audio/AudioMixerGroup.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::AudioMixerGroup;

class AudioBindTest : public flowtest::OptionsTest {
protected:
    // The result is dereferenced, so the named group must exist.
    AudioMixerGroup& Group(const std::string& name) {
        return *Engine().content().LoadAsset<AudioMixerGroup>("audio/mixer/" + name);
    }
    SFXDefinition* Music(const std::string& name) {
        return Engine().content().LoadAsset<SFXDefinition>("audio/sfx/" + name);
    }
};

TEST_F(AudioBindTest, HalfASecondAfterTheBindTheScenesMusicStartsAndTheMixerTakesTheSavedSwitches) {
    StoreAudio(false, true);
    // Silenced beforehand, so that the 0 expected at the end can only come from the saved switch
    // being applied.
    Group("Sfx").SetVolume(AudioMixerGroup::kSilence);
    Launch();
    ASSERT_TRUE(Persistence().Bound());
    // The two steps bracket the half second: nothing plays at 0.45, and the music is on by 0.51.
    StepSeconds(0.45);
    EXPECT_EQ(Audio().CurrentMusic(), nullptr);
    StepSeconds(0.06);
    EXPECT_EQ(Audio().CurrentMusic(), Music("SandboxMusic"));
    EXPECT_TRUE(Audio().musicUtil()->audioSource()->isPlaying());
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(Group("Music").volume(), AudioMixerGroup::kSilence);
    EXPECT_FLOAT_EQ(Group("Sfx").volume(), 0.0f);
}

TEST_F(AudioBindTest, ALoadPlaysTheLoadingMusicThenTheNewScenesMusic) {
    Launch();
    StepSeconds(1.0);
    Scenes().LoadScene(Scene("CityZone"), 0);
    StepSeconds(0.7);  // a frame's wait, then the old music fades out over half a second
    EXPECT_EQ(Audio().CurrentMusic(), Music("LoadingMusic"));
    StepSeconds(4.0);
    EXPECT_EQ(Audio().CurrentMusic(), Music("CityMusic"));
}

}  // namespace
}  // namespace game
