/*
 * Checks that the audio switches belong to the saved game and survive a save. A test first stores
 * a save and then launches: the managers are built and stepped, and PlayerBound is raised to bind
 * the stored data. The order matters, since the bind reads what is already stored.
 */
#include "core/audio/AudioManager.h"
#include "core/save/GamePersistence.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/platform/Preferences.h"
#include "engine/serialization/JsonSerializer.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// The game root's save managers with the audio manager among them, over the sound fixture.
class AudioSaveTest : public testsupport::GameStateTest {
protected:
    AudioSaveTest() : GameStateTest(testsupport::FixtureContent("effects")) {}

    void Launch() {
        std::vector<std::string> managers = kSaveManagers;
        managers.push_back("AudioManager");
        testsupport::MakeGameRoot(managers);
        Step();
        GameServerDataController::PlayerBound.Raise();
        Step();
    }
    static void StoreSave(bool music, bool sfx) {
        GameData data(1);
        data.AudioData->MusicEnabled = music;
        data.AudioData->SfxEnabled = sfx;
        engine::Preferences::SetString(GamePersistence::kGameDataKey, engine::ToJson(data));
    }
    AudioManager& Audio() { return *AudioManager::Instance; }
};

TEST_F(AudioSaveTest, TheSavedSwitchesAreBoundAndTheirChangesReachTheNextSave) {
    StoreSave(false, true);
    Launch();
    ASSERT_TRUE(Persistence().Bound());
    EXPECT_FALSE(Audio().MusicEnabled());
    EXPECT_TRUE(Audio().SfxEnabled());
    EXPECT_EQ(Audio().audioData(), Persistence().GameData().AudioData) << "the save's own record";

    // Both switches are flipped from their stored values, so writing the old values back would
    // fail below. No separate hand-over to the persistence is needed, because manager and save
    // share one record.
    Audio().SetMusic(true);
    Audio().SetSFX(false);
    Persistence().SaveGame();
    GameData saved;
    ASSERT_TRUE(engine::FromJson(StoredOnDisk(GamePersistence::kGameDataKey), saved));
    EXPECT_TRUE(saved.AudioData->MusicEnabled);
    EXPECT_FALSE(saved.AudioData->SfxEnabled);
}

}  // namespace
}  // namespace game
