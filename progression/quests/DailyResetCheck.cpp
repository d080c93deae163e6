/*
 * Finds the daily and login quests whose reset would wipe a flag that something else relies on. It
 * works in two passes: FlagUses first walks the whole asset graph and notes who uses which flag,
 * then Find asks, for each quest that resets, whether one of its flags has a foreign use. The walk
 * must be finished before the first question, because a use found late could turn an accepted flag
 * into a refused one. Run feeds the check with the loadable content and logs what it returns.
 */
#include "progression/quests/DailyResetCheck.h"

#include "core/flags/Currency.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "flow/scenes/SceneInfo.h"
#include "progression/quests/Quest.h"
#include "progression/rewards/BoolReward.h"
#include "progression/rewards/IntReward.h"
#include "progression/rewards/ItemReward.h"
#include "progression/rewards/LootTable.h"
#include "progression/rewards/MultiReward.h"
#include "progression/rewards/RewardTargets.h"

#include <algorithm>
#include <map>
#include <set>

namespace game {

namespace {

/// The flag every minigame run counts up.
constexpr const char* kRunsFlag = "ChallengesPlayed";

struct Use {
    // Compared by address with the quest being checked. Null stands for a use without an owning
    // asset, which therefore counts as foreign to every quest.
    const engine::Asset* owner;
    std::string what;  // "is watched by the quest 'X'", ...
};

// Walks the assets with an explicit stack instead of recursion, so long chains of rewards or
// scenes do not deepen the call stack. The last asset pushed is read first: given A and B, B is
// read before A, and so are the assets newly found through B. Quests and uses are therefore listed
// in reading order, not in the order given.
class FlagUses {
public:
    void Collect(const std::vector<engine::Asset*>& assets) {
        for (engine::Asset* asset : assets) Visit(asset);
        while (!_pending.empty()) {
            engine::Asset* asset = _pending.back();
            _pending.pop_back();
            Read(asset);
        }
    }

    const std::vector<Quest*>& Quests() const { return _quests; }
    // Falls back to a shared empty list so that a reference can be returned for an unknown flag
    // without adding an entry to the map.
    const std::vector<Use>& UsesOf(const GameFlag* flag) const {
        static const std::vector<Use> none;
        auto it = _uses.find(flag);
        return it == _uses.end() ? none : it->second;
    }

private:
    // Marks an asset as seen when it is queued, not when it is read. That keeps it from being
    // queued twice and ends cycles, such as a scene whose completionist quest names the same scene
    // as its challenge location.
    void Visit(engine::Asset* asset) {
        if (asset && _seen.insert(asset).second) _pending.push_back(asset);
    }
    // A missing flag is dropped here, so the readers can pass optional flags without testing them.
    void Add(const GameFlag* flag, const engine::Asset* owner, std::string what) {
        if (flag) _uses[flag].push_back({owner, std::move(what)});
    }

    // The casts are tried independently, and an asset matching none of them is simply passed over.
    // Flags named by quests, rewards or scenes are recorded as used but not visited.
    void Read(engine::Asset* asset) {
        if (auto* quest = dynamic_cast<Quest*>(asset)) ReadQuest(*quest);
        if (auto* reward = dynamic_cast<Reward*>(asset)) ReadReward(*reward);
        if (auto* scene = dynamic_cast<SceneInfo*>(asset)) ReadScene(*scene);
        if (auto* table = dynamic_cast<LootTable*>(asset)) ReadLoot(*table);
        if (auto* tiers = dynamic_cast<RewardTargets*>(asset)) {
            Visit(tiers->DefaultReward());
            for (const RewardTarget& tier : tiers->Targets()) Visit(tier.Reward());
        }
        // Reached only when the flag itself is among the assets given to Collect, since no reader
        // queues flags.
        if (auto* flag = dynamic_cast<GameFlag*>(asset); flag && flag->name() == kRunsFlag) {
            Add(flag, nullptr, "is counted by every minigame run");
        }
    }

    void ReadQuest(Quest& quest) {
        _quests.push_back(&quest);
        const std::string who = " by the quest '" + quest.name() + "'";
        for (const QuestStep& step : quest.Steps()) {
            // The quest owns both this use and the one for its completion flag, which lets Sharing
            // tell its own uses from those of others.
            for (const Objective& objective : step.ObjectiveList()) Add(objective.GameFlag(), &quest, "is watched" + who);
            Visit(step.UnlockReward.Get());
        }
        Add(quest.CompleteFlag(), &quest, "is set as it completes" + who);
        Visit(quest.Reward());
        Visit(quest.ChallengeLocation());
    }

    // The owner is the reward, not the quest that pays it. A daily quest whose own reward writes
    // one of its objective flags is therefore refused as well.
    void ReadReward(Reward& reward) {
        const std::string who = "is written by the reward '" + reward.name() + "'";
        if (auto* unlock = dynamic_cast<BoolReward*>(&reward)) Add(unlock->Flag(), &reward, who);
        if (auto* amount = dynamic_cast<IntReward*>(&reward)) Add(amount->Flag(), &reward, who);
        if (auto* item = dynamic_cast<ItemReward*>(&reward)) Add(item->Counter(), &reward, who);
        if (auto* list = dynamic_cast<MultiReward*>(&reward)) {
            // Members are queued as assets of their own, so a reason names the member that writes
            // the flag and not the list around it.
            for (const auto& member : list->Rewards()) Visit(member.Get());
        }
    }

    void ReadScene(SceneInfo& scene) {
        const std::string who = "is used by the scene '" + scene.name() + "'";
        Add(scene.RequirementMet(), &scene, who);
        Add(scene.ScoreFlag(), &scene, who);
        Add(scene.TravelFlag(), &scene, who);
        Visit(scene.CompletionistQuest());
        Visit(scene.RewardTargets());
        Visit(scene.Loot());
        Visit(scene.Zone());
    }

    void ReadLoot(LootTable& table) {
        for (const LootTable::Loot& loot : table.Table) Visit(loot.Reward.Get());
        for (const LootTable::QuestLoot& loot : table.QuestLoots) {
            Visit(loot.Reward.Get());
            Visit(loot.Quest.Get());
        }
    }

    std::set<engine::Asset*> _seen;
    std::vector<engine::Asset*> _pending;
    std::vector<Quest*> _quests;
    std::map<const GameFlag*, std::vector<Use>> _uses;
};

/// Why resetting this flag with the quest would wipe more than the quest's own progress, or
/// empty when it would not.
std::string Sharing(const FlagUses& uses, const Quest& quest, const GameFlag& flag) {
    // Being a currency is enough for a refusal, even when no other use was recorded.
    if (dynamic_cast<const Currency*>(&flag)) return "is a currency";
    for (const Use& use : uses.UsesOf(&flag)) {
        // The first foreign use decides. If quests A and B both watch a flag, the check of A skips
        // A's own entry and returns "is watched by the quest 'B'".
        if (use.owner != &quest) return use.what;
    }
    return {};
}

// Mirrors what Quest::Reset resets: the objective flags of every step, then the completion flag.
// The two must stay in step, or the check judges a different set of flags than the reset wipes.
std::vector<const GameFlag*> ResetFlags(const Quest& quest) {
    std::vector<const GameFlag*> flags;
    for (const QuestStep& step : quest.Steps()) {
        for (const Objective& objective : step.ObjectiveList()) {
            if (objective.GameFlag()) flags.push_back(objective.GameFlag());
        }
    }
    if (quest.CompleteFlag()) flags.push_back(quest.CompleteFlag());
    return flags;
}

}  // namespace

std::vector<DailyResetCheck::Refusal> DailyResetCheck::Find(const std::vector<engine::Asset*>& assets,
                                                            const std::vector<const Quest*>& resetWithDailies) {
    FlagUses uses;
    uses.Collect(assets);
    std::vector<Refusal> refusals;
    for (Quest* quest : uses.Quests()) {
        const bool withDailies = std::find(resetWithDailies.begin(), resetWithDailies.end(), quest) != resetWithDailies.end();
        // A quest listed in resetWithDailies counts as daily whatever its type, so a listed login
        // quest is reported as a daily one.
        const bool daily = quest->QuestType() == QuestType::Daily || withDailies;
        if (!daily && quest->QuestType() != QuestType::Login) continue;
        for (const GameFlag* flag : ResetFlags(*quest)) {
            std::string why = Sharing(uses, *quest, *flag);
            if (why.empty()) continue;
            refusals.push_back({quest, std::string(daily ? "The daily quest '" : "The login quest '") + quest->name() +
                                           "' would wipe the flag '" + flag->name() + "' at every reset: it " + why});
            // One refusal per quest is enough, so its remaining flags go unreported until the
            // first is resolved.
            break;
        }
    }
    return refusals;
}

std::vector<std::string> DailyResetCheck::Run(engine::ContentStore& content) {
    std::vector<engine::Asset*> assets;
    for (const std::string& key : content.AllAssetKeys()) {
        // Keys that yield no asset are skipped without being reported as problems.
        if (engine::Asset* asset = content.LoadAsset(key)) assets.push_back(asset);
    }
    std::vector<std::string> problems;
    for (const Refusal& refusal : Find(assets)) {
        engine::Log::Error(refusal.reason);
        problems.push_back(refusal.reason);
    }
    return problems;
}

}  // namespace game
