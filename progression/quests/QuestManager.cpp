/*
 * Holds the quest lists and moves quests through them: LoadQuests fills the full list on waking,
 * Bind ties each quest to its record, and AddQuest is the one way into the active list. The world
 * chain advances by itself, as SetCurrentWorldQuest watches the quest it stops at and
 * UpdateWorldQuestStatus walks again once that quest is completed. The daily reset hangs on the
 * login bonus event, watched from Bind or when the enabling flag changes. LoadQuests has to come
 * before Bind, since quests outside the full list are neither bound nor activated.
 */
#include "progression/quests/QuestManager.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/save/GamePersistence.h"
#include "core/server/GameServerDataController.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/services/EngagementService.h"
#include "progression/quests/DailyResetCheck.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(QuestManager);

namespace {

constexpr const char* kStartEvent = "start";
constexpr const char* kWorldQuestCount = "World quest completion count";

bool SaveBound() {
    GamePersistence* save = GamePersistence::Instance.Get();
    return save && save->Bound();
}

bool Holds(const std::vector<engine::Ref<Quest>>& list, const Quest* quest) {
    return std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == quest; });
}

}  // namespace

void QuestManager::Awake() {
    isNewGame = false;
    // A second copy destroys its whole game object and returns before loading, so the first copy's
    // lists stay the ones in use.
    if (Instance && Instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    LoadQuests();
}

void QuestManager::OnEnable() {
    _questCompleted = Quest::QuestCompleted.Subscribe(this, [this](Quest* quest) { HandleQuestCompleted(quest); });
    if (BoolGameFlag* enabled = _questsEnabledFlag.Get()) {
        _questsEnabled = enabled->Changed.Subscribe(this, [this] { QuestsActive(); });
    }
}

void QuestManager::OnDisable() {
    _questCompleted.Reset();
    _questsEnabled.Reset();
    _resetDailies.clear();
}

void QuestManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the surviving manager.
    if (Instance.Get() == this) Instance = nullptr;
}

void QuestManager::LoadQuests() {
    auto operation = engine::ContentStore::Instance().LoadAssetsAsync("default");
    // Blocks until the load is done, so the full list is ready when Awake returns.
    const std::vector<engine::Asset*>& assets = operation->WaitForCompletion();
    std::vector<Quest*> refused;
    for (const DailyResetCheck::Refusal& refusal : DailyResetCheck::Find(assets, {_dailyChampionQuest.Get()})) {
        engine::Log::Error(refusal.reason + "; the quest is left out");
        refused.push_back(refusal.quest);
    }
    _allQuests.clear();
    for (engine::Asset* asset : assets) {
        auto* quest = dynamic_cast<Quest*>(asset);
        // The label may also cover assets that are not quests; the cast drops them along with the
        // refused ones.
        if (quest && std::find(refused.begin(), refused.end(), quest) == refused.end()) _allQuests.emplace_back(quest);
    }
}

// ---- lists ----

std::vector<Quest*> QuestManager::Resolve(const std::vector<engine::Ref<Quest>>& quests) {
    // The result is a snapshot in list order without dead references, so callers can loop over it
    // while AddQuest or ClearQuests changes the underlying list.
    std::vector<Quest*> out;
    out.reserve(quests.size());
    for (const auto& ref : quests) {
        if (Quest* quest = ref.Get()) out.push_back(quest);
    }
    return out;
}

std::vector<Quest*> QuestManager::AllQuests() const { return Resolve(_allQuests); }

std::vector<Quest*> QuestManager::ActiveQuests() const { return Resolve(_activeQuests); }

bool QuestManager::IsActive(const Quest* quest) const { return quest && Holds(_activeQuests, quest); }

Quest* QuestManager::CurrentWorldQuest() const {
    // An index equal to the chain's size is the normal finished state: with three quests, index 3
    // yields none.
    if (_currentWorldQuestIndex < 0 || _currentWorldQuestIndex >= static_cast<int>(_worldQuestOrder.size())) return nullptr;
    return _worldQuestOrder[static_cast<size_t>(_currentWorldQuestIndex)].Get();
}

// ---- binding ----

void QuestManager::Bind(engine::SharedList<game::QuestData>& questDatas) {
    // The server's marks say more than the device's only while it holds the newest save, or
    // for a record the device did not have.
    GamePersistence* save = GamePersistence::Instance.Get();
    const bool serverNewest = !save || save->ServerHoldsNewestSave();
    for (Quest* quest : AllQuests()) {
        auto record = questDatas.Find([&](const auto& r) { return r && r->Name == quest->name(); });
        const bool made = !record;
        if (made) {
            record = std::make_shared<game::QuestData>(*quest);
            questDatas.Add(record);
        }
        // Merged before the Active test below, so a quest that only the server marks as active is
        // activated in this same pass.
        MergeServerCopy(*record, serverNewest || made);
        quest->Bind(record);
        if (record->Active) AddQuest(quest);
    }
    for (Quest* quest : AllQuests()) {
        const QuestType type = quest->QuestType();
        if (type != QuestType::Daily && type != QuestType::Challenges) continue;
        AddQuest(quest);
        if (type == QuestType::Daily && (SaveBound() || isNewGame)) SendStart(quest);
    }
    // Runs after the loop that binds the records, because the walk reads completion and claims
    // rewards on the quests.
    SetCurrentWorldQuest();
    if (BoolGameFlag* enabled = _questsEnabledFlag.Get(); enabled && enabled->Value()) {
        // The watch comes before the check, so a LoginAvailable raised during the check reaches
        // ResetDailies. By now AddQuest has also filled the daily list which that reset works on.
        WatchLogin();
        _loginBonus.CheckLogin();
    }
    // Cleared only here because the daily start events and the chain walk above both read it.
    // _inited is set before the event below, so its listeners already see Inited as true.
    isNewGame = false;
    _inited = true;
    AddQuestsToAccount.Raise();
}

void QuestManager::MergeServerCopy(game::QuestData& record, bool takeMarks) const {
    GameServerDataController* server = GameServerDataController::Instance.Get();
    if (!server || server->PlayerData().playerId.empty()) return;
    auto copy = server->PlayerData().quests.Find([&](const auto& q) { return q && q->name == record.Name; });
    if (!copy) return;
    // An empty server id would only wipe a good local one (the save upload leaves out records
    // without an id).
    if (!copy->_id.empty()) record.Id = copy->_id;
    if (!takeMarks) return;
    // A mark set on either side survives: a device record completed but unclaimed, merged with a
    // server copy claimed but not completed, ends up both. No mark is ever turned off here.
    record.Claimed = record.Claimed || copy->claimed;
    record.Active = record.Active || copy->active;
    record.Completed = record.Completed || copy->completed;
}

void QuestManager::AddQuest(Quest* quest) {
    // This guard makes repeated calls harmless, which Bind relies on when it adds a daily already
    // activated through its record.
    if (!quest || IsActive(quest) || !Holds(_allQuests, quest)) return;
    // The kind lists are not emptied by ClearQuests, so they need their own duplicate test when a
    // quest becomes active again.
    if (quest->QuestType() == QuestType::Challenges && !Holds(_achievementQuests, quest)) _achievementQuests.emplace_back(quest);
    if (quest->QuestType() == QuestType::Daily && !Holds(_dailyQuests, quest)) _dailyQuests.emplace_back(quest);
    // During SetActive, IsActive still answers false for this quest; by the time QuestAdded is
    // raised it answers true.
    quest->SetActive();
    _activeQuests.emplace_back(quest);
    QuestAdded.Raise(quest);
}

void QuestManager::AddQuestByName(const std::string& questName) {
    for (Quest* quest : AllQuests()) {
        if (quest->name() == questName) {
            AddQuest(quest);
            return;
        }
    }
    engine::Log::Error("Missing quest " + questName + " attempted to add from dialog");
}

void QuestManager::ClearQuests() {
    for (Quest* quest : AllQuests()) quest->Reset();
    // Emptied so that AddQuest accepts the quests again; left in the list, they would be turned
    // away as already active.
    _activeQuests.clear();
    ResetQuests.Raise();
}

// ---- the world chain ----

void QuestManager::SetCurrentWorldQuest() {
    Quest* current = CurrentWorldQuest();
    if (!current) return;
    // Dropped before the walk claims rewards, so a change raised by the finished quest during its
    // claim cannot start a second walk through UpdateWorldQuestStatus.
    if (current->Completed()) _worldQuestChanged.Reset();
    // Each walk starts at the head of the chain, so ClaimReward is called again on quests finished
    // earlier. With the first two of three quests completed, the count attribute is set to 1, then
    // 2, and the loop breaks at position 2, which becomes the index. With all three completed the
    // loop ends at 3, and there is no next quest to watch.
    size_t position = 0;
    for (; position < _worldQuestOrder.size(); ++position) {
        Quest* quest = _worldQuestOrder[position].Get();
        if (!quest) continue;  // a chain entry that did not load (reported with the content)
        AddQuest(quest);
        if (!quest->Completed()) break;
        engine::EngagementService::Instance().SetCustomAttribute(kWorldQuestCount, static_cast<int>(position + 1));
        quest->ClaimReward();
    }
    _currentWorldQuestIndex = static_cast<int>(position);
    Quest* next = CurrentWorldQuest();
    if (!next) return;
    if (SaveBound() || isNewGame) SendStart(next);
    _worldQuestChanged = next->Changed.Subscribe(this, [this] { UpdateWorldQuestStatus(); });
}

void QuestManager::UpdateWorldQuestStatus() {
    Quest* current = CurrentWorldQuest();
    // Changed may fire for other reasons than completion; only completion moves the chain.
    if (current && current->Completed()) SetCurrentWorldQuest();
}

// ---- login day and dailies ----

void QuestManager::QuestsActive() {
    BoolGameFlag* enabled = _questsEnabledFlag.Get();
    // Before the save is bound a change of the flag does nothing here; Bind tests the flag itself
    // and starts the login watch then.
    if (!SaveBound() || !enabled || !enabled->Value()) return;
    WatchLogin();
    _loginBonus.CheckLogin();
}

void QuestManager::WatchLogin() {
    _resetDailies.push_back(_loginBonus.LoginAvailable.Subscribe(this, [this] { ResetDailies(); }));
}

void QuestManager::ResetDailies() {
    // Covers only the dailies AddQuest has listed; a champion without a bound record is skipped.
    for (Quest* quest : DailyQuests()) quest->Reset();
    // Reset with them, or its reward, claimed once, could never be claimed again.
    if (Quest* champion = _dailyChampionQuest.Get(); champion && champion->QuestData()) champion->Reset();
}

void QuestManager::HandleQuestCompleted(Quest* quest) {
    if (!quest) return;
    switch (quest->QuestType()) {
    case QuestType::Daily: DailyQuestCompleted.Invoke(); break;
    case QuestType::World: WorldQuestCompleted.Invoke(); break;
    case QuestType::Challenges: ChallengeQuestCompleted.Invoke(); break;
    case QuestType::Login: LoginQuestCompleted.Invoke(); break;
    case QuestType::Default: break;
    }
}

// ---- counts, icons, analytics ----

int QuestManager::GetSceneQuestsCount(const SceneInfo* scene) const {
    int count = 0;
    if (!scene) return count;
    for (Quest* quest : AllQuests()) count += quest->ChallengeLocation() == scene ? 1 : 0;
    return count;
}

int QuestManager::GetCompletedSceneQuestsCount(const SceneInfo* scene) const {
    int count = 0;
    if (!scene) return count;
    for (Quest* quest : AllQuests()) count += quest->ChallengeLocation() == scene && quest->Completed() ? 1 : 0;
    return count;
}

std::string QuestManager::GetIcon(QuestType questType) const {
    if (auto it = _questTypeIcons.find(questType); it != _questTypeIcons.end()) return it->second;
    engine::Log::Error("No icon is set for quests of the kind {}", engine::EnumName(questType));
    return {};
}

void QuestManager::FireAnalyticsStart(std::string eventType) {
    // Once the chain is done there is no current quest, and nothing is sent.
    if (Quest* quest = CurrentWorldQuest()) {
        AnalyticsManager::QuestEvent(quest->QuestType(), quest->ChallengeLocation(), quest->DisplayName(), eventType);
    }
}

void QuestManager::SendStart(Quest* quest) const {
    AnalyticsManager::QuestEvent(quest->QuestType(), quest->ChallengeLocation(), quest->DisplayName(), kStartEvent);
}

}  // namespace game
