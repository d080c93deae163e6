#pragma once

#include "core/save/GameData.h"
#include "core/server/PlayerData.h"
#include "core/singletons/Singleton.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class SceneTransitionTrigger;

/// Owns the saved state for the whole run. When the server client reports the player, it
/// loads the save from the preferences store, merges it with the server's copy and binds its
/// parts to their owners in a fixed order (flags, quests, audio, catalogue and look, episode,
/// scene data), then raises DataBound. It saves on doors, focus loss, pause, quit and disable.
///
/// Lives on the persistent game root after the SceneTransitionManager, whose transitions it
/// listens to from the moment it is enabled.
class GamePersistence : public Singleton<GamePersistence> {
public:
    /// The preference key of the save text.
    static constexpr const char* kGameDataKey = "GameData";
    /// The preference key whose "true" says that the server holds the stored save, so its
    /// flags win the next launch's merge; "false" (or no key) lets the device's flags win.
    static constexpr const char* kLastConnectedKey = "LastConnectedToServer";
    /// Where a save text that could not be read is kept (".1", ".2", ... after the first).
    static constexpr const char* kUnreadableKey = "GameData.unreadable";

    /// Raised once per bind, after every part is bound and before Bound turns true, so its
    /// handlers cannot save.
    static inline engine::Event<> DataBound;
    /// Raised by every save, after the text is made and before it is stored.
    static inline engine::Event<> SavingData;

    /// The save root; replaced only by a load or the data reset.
    game::GameData& GameData() { return *_gameData; }
    /// True once the first bind has completed.
    bool Bound() const { return _bound; }
    /// Whether the server held the newest save when it was loaded ("LastConnectedToServer"
    /// read "true" before the merge): only then do the server's quest marks count at the bind.
    bool ServerHoldsNewestSave() const { return _serverHoldsNewest; }
    /// How many different saves this run has made (a save whose text equals the one before it
    /// is the same save), counted before SavingData is raised. Shared, so an upload that
    /// finishes after the game has gone can still tell whether its save is the newest.
    std::shared_ptr<const uint64_t> Saves() const { return _saves; }

    /// Loads, merges and binds the save; ignored once bound or while a bind is under way.
    void LoadGame();
    /// Stores the whole save when bound, with "LastConnectedToServer" "false" in the same
    /// write unless the text is the same as the last save's (the upload of this save sets it
    /// "true" once it succeeds); otherwise does nothing. The disk write happens in the
    /// background (doors, the back button): a crash can lose this save, never the file.
    void SaveGame();
    /// Saves when a door starts the transition (door not null).
    void SaveGameAndPosition(SceneTransitionTrigger* door);
    /// Binds the scene-held records again after a scene load.
    void RefreshData() { BindSceneData(); }
    /// Binds the pickups and zone content of the loaded scene to their saved lists.
    void BindSceneData();
    /// The data reset: wipes the preferences, starts a fresh save, resets every flag, saves,
    /// rebinds the scene data and quits the application.
    void DeleteGameData();

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("DataVersion", _dataVersion);
    }
    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("SaveGame", &GamePersistence::SaveGame);
        m("DeleteGameData", &GamePersistence::DeleteGameData);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// How a save reaches the disk: in the background, or before the call returns (focus
    /// loss, pause, quit, the data reset: a phone may be killed right after pausing).
    enum class Durability { Background, OnDisk };

    struct ReadOutcome;

    void Save(Durability durability);
    engine::Routine BindRoutine();
    /// Reads the save text and finds the local flag records the server's list lacks; touches
    /// nothing but its arguments, so a worker may run it.
    /// serverWins: the server's flag list is to replace the local one.
    static ReadOutcome ReadSave(const std::string& text, const std::vector<std::shared_ptr<GameFlagData>>& serverFlags,
                                bool serverWins);
    engine::Routine ReadLargeSave(std::string text, std::vector<std::shared_ptr<GameFlagData>> serverFlags, bool serverWins);
    /// Keeps an unreadable text aside, merges with the server's copy and starts the bind.
    void FinishLoad(ReadOutcome outcome);
    void MergeFlags(PlayerData& server, const std::vector<std::shared_ptr<GameFlagData>>& missing);
    void MergeLook(const PlayerData& server);
    static void KeepUnreadable(const std::string& text, const std::string& problem);
    /// Counts the save when its text differs from the last one's; true when it does.
    bool CountSave(const std::string& text);

    std::shared_ptr<game::GameData> _gameData = std::make_shared<game::GameData>();
    std::shared_ptr<uint64_t> _saves = std::make_shared<uint64_t>(0);
    /// The last save's text, by length and hash: keeping a copy would double a large save.
    std::optional<std::pair<size_t, size_t>> _lastSave;
    int32_t _dataVersion = 0;
    bool _bound = false;
    bool _binding = false;
    bool _serverHoldsNewest = false;
    engine::Subscription _playerBound;
    engine::Subscription _sceneTransition;
};

}  // namespace game
