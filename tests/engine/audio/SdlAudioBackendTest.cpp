/*
 * Runs the SDL sound backend without needing a sound card, by choosing SDL's audio driver through
 * an environment variable. The variable is set before UseWindowedBackend, because SDL reads it
 * when it opens its audio. One test opens the dummy driver and plays good and bad files; the other
 * names a driver that does not exist and expects the headless backend to carry on keeping time.
 */
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class SdlAudioBackendTest : public testsupport::EngineTest {
protected:
    SdlAudioBackendTest() : EngineTest(Engine::Options{testsupport::FixtureContent("media")}) {}

    // Names the object after the clip key and starts playing at once; settings such as looping are
    // changed afterwards by the test.
    AudioSource* Play(const char* clipKey) {
        auto* source = GameObject::Create(clipKey)->AddComponent<AudioSource>();
        source->SetClip(Engine().content().LoadAsset<AudioClip>(clipKey));
        source->Play();
        return source;
    }
};

// SDL's dummy driver stands in for a sound card, so the whole mixer path runs without one.
TEST_F(SdlAudioBackendTest, WithADeviceFilesAndTheStandInTonePlayAndABadFileIsNamed) {
    testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture capture;
    AudioModule& audio = *AudioModule::Current();
    ASSERT_TRUE(audio.UseWindowedBackend());
    EXPECT_EQ(audio.BackendName(), "sdl");

    AudioSource* file = Play("audio/Beep");
    AudioSource* tone = Play("audio/Hum");
    // Set after Play, so it must take hold on a voice that is already running.
    tone->SetLoop(true);
    AudioSource* missing = Play("audio/Missing");
    Step(12);
    EXPECT_FALSE(file->isPlaying()) << "0.1 s clip";
    EXPECT_TRUE(tone->isPlaying());
    EXPECT_TRUE(missing->isPlaying()) << "a file that cannot be heard still keeps time";
    // The error must also name the file, so that a bad clip can be found from the log alone.
    EXPECT_TRUE(capture.Contains("Cannot load the sound file", spdlog::level::err));
    EXPECT_TRUE(capture.Contains("nowhere.ogg"));

    // Play, pause and resume in a row send each of these calls to the real backend, with no frame
    // between them.
    file->Play();
    file->Pause();
    file->UnPause();
    for (int i = 0; i < 40; ++i) Play("audio/Beep");  // more voices than the mixer starts with
    Step(12);
    // The short clips are over and their voices released. What remains is the looping tone and the
    // source whose file could not be loaded.
    EXPECT_EQ(audio.VoiceCount(), 2u);
    // The failed load is reported once, not again on each frame that the source keeps playing.
    EXPECT_EQ(capture.Count("Cannot"), 1u);
}

TEST_F(SdlAudioBackendTest, WithoutADeviceItSaysSoOnceAndStaysHeadless) {
    testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture capture;
    AudioModule& audio = *AudioModule::Current();
    EXPECT_FALSE(audio.UseWindowedBackend());
    EXPECT_EQ(audio.BackendName(), "headless");
    EXPECT_EQ(capture.Count("No sound"), 1u);

    // Playback still follows game time without a device: the 0.1 s clip plays after 0.05 s and is
    // over after the second step.
    AudioSource* source = Play("audio/Beep");
    Step(1, 0.05f);
    EXPECT_TRUE(source->isPlaying());
    Step(1, 0.05f);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace engine
