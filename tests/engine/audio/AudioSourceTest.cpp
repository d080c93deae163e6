/*
 * Tests playback as a clock that runs on game time, separate from any sound device. Sources are
 * given clips of known length, frames are stepped, and the tests compare the playing flag and the
 * position. A recording backend replaces the headless one where the calls towards the sound side
 * matter. Logs are captured where a Play is refused.
 */
#include "engine/Log.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kTick = 0.1f;

/// Writes down what the sound side is told.
class RecordingBackend : public AudioBackend {
public:
    // Keeps only a reference to the test's list, so two backends can write to the same one and
    // their order shows. The list must outlive the backend.
    explicit RecordingBackend(std::vector<std::string>& calls) : _calls(calls) {}
    std::string_view Name() const override { return "recording"; }
    void Start(const AudioVoice& v) override {
        _calls.push_back("start " + v.file.filename().string() + (v.loop ? " loop" : "") + " gain " + Short(v.gain));
    }
    void Stop(int) override { _calls.push_back("stop"); }
    void Pause(int) override { _calls.push_back("pause"); }
    void Resume(int) override { _calls.push_back("resume"); }
    // Repeats of the same gain are folded into one entry, since the gain may be sent every frame.
    // A start line is a different text, so the first gain after it is still noted.
    void SetGain(int, float gain) override {
        if (_calls.empty() || _calls.back() != "gain " + Short(gain)) _calls.push_back("gain " + Short(gain));
    }

private:
    // Gain in whole percent, rounded: 0.5 becomes "50". This keeps the expected strings free of
    // float digits.
    static std::string Short(float v) { return std::to_string(static_cast<int>(v * 100.0f + 0.5f)); }
    std::vector<std::string>& _calls;
};

/// Plays its source from its first Update and notes what every Update sees.
class FirstFramePlayer : public Component {
public:
    Ref<AudioSource> source;
    std::vector<std::pair<bool, float>> seen;
    // An empty list marks the first Update. Play runs before the note is taken, so the first entry
    // already shows the source playing at 0. The source must be set before the first frame.
    void Update() override {
        if (seen.empty()) source->Play();
        seen.emplace_back(source->isPlaying(), source->time());
    }
};

class AudioSourceTest : public testsupport::EngineTest {
protected:
    AudioSourceTest() : EngineTest(Engine::Options{testsupport::FixtureContent("media")}) {}

    AudioClip* Clip(float length) {
        AudioClip* clip = Engine().content().CreateAsset<AudioClip>("Clip");
        clip->SetLength(length);
        return clip;
    }
    AudioSource* Source(AudioClip* clip, bool loop = false) {
        auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(loop);
        return source;
    }
};

TEST_F(AudioSourceTest, PlaybackFollowsGameTimeStopsAtTheClipsEndAndLoopsWrap) {
    struct Case {
        const char* name;
        float length;
        bool loop;
        float pitch;
        int frames;
        bool playing;
        float time;
    };
    // Time advances by 0.1 s times the pitch per frame. Looping over 0.25 s for three frames gives
    // 0.3 - 0.25 = 0.05, while double pitch for two frames gives 0.4, past the 0.3 s clip, so the
    // source stops and its time goes back to 0.
    const Case cases[] = {
        {"part way", 0.3f, false, 1.0f, 2, true, 0.2f},
        {"at the end", 0.3f, false, 1.0f, 3, false, 0.0f},
        {"looping past the end", 0.25f, true, 1.0f, 3, true, 0.05f},
        {"double pitch part way", 0.3f, false, 2.0f, 1, true, 0.2f},
        {"double pitch past the end", 0.3f, false, 2.0f, 2, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* source = Source(Clip(c.length), c.loop);
        source->SetPitch(c.pitch);
        source->Play();
        Step(c.frames, kTick);
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_NEAR(source->time(), c.time, 1e-4);
        source->Stop();
    }
}

// Sources advance before Update runs. One started in an Update therefore first moves in the next
// frame, and its end is already visible to the Update of the frame that reaches it.
TEST_F(AudioSourceTest, TheFrameThatStartsASourceDoesNotCountAndUpdateSeesTheEndInItsFrame) {
    auto* player = GameObject::Create("Player")->AddComponent<FirstFramePlayer>();
    player->source = Source(Clip(0.3f));
    Step(4, kTick);
    ASSERT_EQ(player->seen.size(), 4u);
    EXPECT_EQ(player->seen[0], (std::pair<bool, float>{true, 0.0f}));
    EXPECT_TRUE(player->seen[2].first);
    EXPECT_NEAR(player->seen[2].second, 0.2f, 1e-4);
    // The four notes stand at 0, 0.1, 0.2 and 0.3 s; the last is the clip's end, so it reads
    // stopped and 0.
    EXPECT_EQ(player->seen[3], (std::pair<bool, float>{false, 0.0f})) << "0.3 s after the frame that played it";
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayRestartsFromTheBeginning) {
    AudioSource* source = Source(Clip(1.0f));
    source->Play();
    Step(3, kTick);
    source->Pause();
    // Half a second passes while paused. Without the hold, the position would be 0.8 and not 0.3.
    Step(5, kTick);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 1e-4);
    source->UnPause();
    Step(2, kTick);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    source->Pause();
    // Play on a paused source is not UnPause: it starts again from 0.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

// The source is playing as soon as its object is instantiated, before any frame. The settings read
// here come from the authored content.
TEST_F(AudioSourceTest, AnAuthoredSourcePlaysOnAwakeAndDeactivationStopsIt) {
    GameObject* speaker = Engine().content().Instantiate("Speaker");
    ASSERT_NE(speaker, nullptr);
    auto* source = speaker->GetComponent<AudioSource>();
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->Key(), "audio/Hum");
    EXPECT_EQ(source->clip()->length(), 0.5f);
    EXPECT_EQ(source->outputAudioMixerGroup()->name(), "music");
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->pitch(), 2.0f);
    EXPECT_EQ(source->audibleVolume(), 0.5f);
    EXPECT_TRUE(source->isPlaying());

    Step(2, kTick);
    // Pitch 2 doubles the two ticks to 0.4 s, still inside the 0.5 s clip, so no wrap is involved.
    EXPECT_NEAR(source->time(), 0.4f, 1e-4);
    speaker->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Deactivation rewinds as well as stops; activating the object again starts playback without a
    // call to Play.
    EXPECT_EQ(source->time(), 0.0f);
    speaker->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

// Uses quarter ticks of 0.025 s so the short clip lasts four frames and there is room to pause and
// change the gain before it ends.
TEST_F(AudioSourceTest, TheBackendHearsStartsStopsPausesAndGainsAfterTheMixer) {
    std::vector<std::string> calls;
    AudioModule* audio = AudioModule::Current();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->BackendName(), "headless");
    audio->UseBackend(std::make_unique<RecordingBackend>(calls));

    AudioSource* source = Source(Engine().content().LoadAsset<AudioClip>("audio/Beep"));
    auto* group = Engine().content().CreateAsset<AudioMixerGroup>("music");
    source->SetOutputAudioMixerGroup(group);
    source->SetVolume(0.5f);
    source->Play();
    Step(1, kTick / 4);
    source->Pause();
    source->UnPause();
    // The group's new volume reaches the backend with the next frame, not at this call, which is
    // why the step comes before the check. Source volume 0.5 times group gain 0 gives "gain 0".
    group->SetVolume(AudioMixerGroup::kSilence);
    Step(1, kTick / 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"start beep.wav gain 50", "gain 50", "pause", "resume", "gain 0"}));

    calls.clear();
    Step(2, kTick / 4);
    EXPECT_FALSE(source->isPlaying());
    // The list was just cleared, so the unchanged gain is noted again. The two frames complete 0.1
    // s, and the end of the clip tells the backend to stop.
    EXPECT_EQ(calls, (std::vector<std::string>{"gain 0", "stop"})) << "the clip's 0.1 s are over";

    // A new backend takes over what is playing.
    source->SetLoop(true);
    source->Play();
    calls.clear();
    audio->UseBackend(std::make_unique<RecordingBackend>(calls));
    // The old backend is told to stop before the new one starts the same voice. Both write to
    // calls, so the order is visible, and the start carries the current loop flag and gain.
    EXPECT_EQ(calls, (std::vector<std::string>{"stop", "start beep.wav loop gain 0"}));
    // Null brings back the headless backend. It also drops the recorder while calls still exists;
    // the engine lives on after this local list is gone.
    audio->UseBackend(nullptr);
    EXPECT_EQ(audio->BackendName(), "headless");
}

TEST_F(AudioSourceTest, PlayingWithoutAClipOrWhileDisabledIsRefusedWithALog) {
    LogCapture capture;
    AudioSource* empty = Source(nullptr);
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_TRUE(capture.Contains("The audio source on 'Speaker' has no clip to play", spdlog::level::err));

    AudioSource* disabled = Source(Clip(1.0f));
    // Has a clip, so only the disabled state can be the reason for the refusal.
    disabled->SetEnabled(false);
    disabled->Play();
    EXPECT_FALSE(disabled->isPlaying());
    EXPECT_TRUE(capture.Contains("Cannot play the disabled audio source on 'Speaker'"));
}

}  // namespace
}  // namespace engine
