#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedList.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "progression/quests/LoginBonus.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestData.h"
#include "progression/quests/QuestType.h"

#include <map>
#include <string>
#include <vector>

namespace game {

class SceneInfo;

/// The one owner of every quest for the whole run. It loads the quests as it wakes, binds each
/// to its saved record when the save is bound (merging the game server's copy), decides which
/// are active, walks the world quest chain (claiming each finished one for the player), runs
/// the once-a-day login check that advances the login bonus and resets the dailies, and raises
/// the events the server client and the quest views follow. Lives under the persistent game
/// root; its own static Instance keeps the first copy.
///
/// Daily and login quests reset their objective flags, so such a flag must be theirs alone: a
/// daily or login quest whose objective or completion flag is a currency, or is used by another
/// quest, a reward or a scene, is refused as the quests load (logged, never bound or active).
class QuestManager : public engine::Component {
public:
    static inline engine::Ref<QuestManager> Instance;

    /// Raised each time a quest becomes active (the server client queues its record).
    static inline engine::Event<Quest*> QuestAdded;
    /// Raised once at the end of Bind (the server client posts the queued records).
    static inline engine::Event<> AddQuestsToAccount;
    /// Raised by ClearQuests.
    static inline engine::Event<> ResetQuests;
    /// Set by the save's load when the save holds no quest record; cleared when the manager
    /// wakes and at the end of Bind.
    static inline bool isNewGame = false;

    /// Bind has finished.
    bool Inited() const { return _inited; }
    game::LoginBonus& LoginBonus() { return _loginBonus; }
    /// Whether quests are switched on for the player; may be none.
    BoolGameFlag* QuestsEnabledFlag() const { return _questsEnabledFlag.Get(); }

    /// Every quest the manager keeps (those labelled "default" and not refused), in load order.
    std::vector<Quest*> AllQuests() const;
    std::vector<Quest*> allQuests() const { return AllQuests(); }
    /// The active quests, in the order they became active.
    std::vector<Quest*> ActiveQuests() const;
    bool IsActive(const Quest* quest) const;
    std::vector<Quest*> DailyQuests() const { return Resolve(_dailyQuests); }
    std::vector<Quest*> AchievementQuests() const { return Resolve(_achievementQuests); }
    /// The quest that pays once every daily quest is done; it is reset with the dailies, so it
    /// pays once a day. May be none.
    Quest* DailyChampionQuest() const { return _dailyChampionQuest.Get(); }
    /// The world quest under way: the one at the chain's current index; none once the chain
    /// is done (or empty).
    Quest* CurrentWorldQuest() const;

    /// Binds every quest to its record in the save's list (changed in place: missing records
    /// are appended), merges the server's copy, activates the dailies and challenges, walks
    /// the world chain and, with quests enabled, tests the login day. Then Inited, and
    /// AddQuestsToAccount. The server's claimed, active and completed marks are ORed in only
    /// while the server holds the newest save (or into a record the device did not have), so a
    /// reset that never reached the server is not undone; its ids are always taken over.
    void Bind(engine::SharedList<game::QuestData>& questDatas);
    /// Makes a quest active; nothing for one already active or not kept here.
    void AddQuest(Quest* quest);
    /// The kept quest of exactly that asset name, made active; logs when there is none.
    void AddQuestByName(const std::string& questName);
    /// Resets every quest and empties the active list (the data reset).
    void ClearQuests();
    /// Quests of any kind whose challenge location is exactly the scene.
    int GetSceneQuestsCount(const SceneInfo* scene) const;
    /// Those of them that are completed.
    int GetCompletedSceneQuestsCount(const SceneInfo* scene) const;
    /// The icon of a quest kind; empty (logged) for a kind without one.
    std::string GetIcon(QuestType questType) const;
    /// Sends the quest analytics event of the current world quest (for designer hooks).
    void FireAnalyticsStart(std::string eventType);

    void SetCurrentWorldQuest();
    void UpdateWorldQuestStatus();
    void ResetDailies();
    void QuestsActive();
    void HandleQuestCompleted(Quest* quest);

    /// Designer hooks raised as a quest of that kind completes.
    engine::AuthoredEvent<> DailyQuestCompleted;
    engine::AuthoredEvent<> WorldQuestCompleted;
    engine::AuthoredEvent<> ChallengeQuestCompleted;
    engine::AuthoredEvent<> LoginQuestCompleted;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("LoginBonus", _loginBonus);
        f("QuestTypeIcons", _questTypeIcons);
        f("_WorldQuestOrder", _worldQuestOrder);
        f("QuestsEnabledFlag", _questsEnabledFlag);
        f("DailyChampionQuest", _dailyChampionQuest);
        f("DailyQuestCompleted", DailyQuestCompleted);
        f("WorldQuestCompleted", WorldQuestCompleted);
        f("ChallengeQuestCompleted", ChallengeQuestCompleted);
        f("LoginQuestCompleted", LoginQuestCompleted);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("AddQuestByName", &QuestManager::AddQuestByName);
        m("FireAnalyticsStart", &QuestManager::FireAnalyticsStart);
    }

private:
    void LoadQuests();
    void MergeServerCopy(game::QuestData& record, bool takeMarks) const;
    void SendStart(Quest* quest) const;
    void WatchLogin();
    static std::vector<Quest*> Resolve(const std::vector<engine::Ref<Quest>>& quests);

    game::LoginBonus _loginBonus;
    std::map<QuestType, std::string> _questTypeIcons;
    std::vector<engine::AssetRef<Quest>> _worldQuestOrder;
    engine::AssetRef<BoolGameFlag> _questsEnabledFlag;
    engine::AssetRef<Quest> _dailyChampionQuest;

    std::vector<engine::Ref<Quest>> _allQuests;
    std::vector<engine::Ref<Quest>> _activeQuests;
    std::vector<engine::Ref<Quest>> _dailyQuests;
    std::vector<engine::Ref<Quest>> _achievementQuests;
    int _currentWorldQuestIndex = 0;
    bool _inited = false;

    engine::Subscription _questCompleted;
    engine::Subscription _questsEnabled;
    engine::Subscription _worldQuestChanged;
    /// Every run of the login watch adds the reset again, as each enabling of quests does.
    std::vector<engine::Subscription> _resetDailies;
};

}  // namespace game
