/*
 * Lets a headless script print the state of the quests and check how far one of them has got. Both
 * handlers look up the quest manager on every call, so they can be registered before one exists
 * and report a failure if run without it. An empty Result means success, while one with a message
 * means failure.
 */
#include "app/QuestCommands.h"

#include "engine/util/Invariant.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestManager.h"

#include <fmt/format.h>

#include <iostream>

namespace app {

namespace {

using Result = HeadlessScript::Result;

std::string Marks(const game::Quest& quest, const game::QuestManager& manager) {
    // Each mark brings its own leading space, so a quest with no marks adds nothing to the line,
    // not even a gap.
    std::string marks;
    if (manager.IsActive(&quest)) marks += " active";
    if (quest.Completed()) marks += " completed";
    if (quest.Claimed()) marks += " claimed";
    if (&quest == manager.CurrentWorldQuest()) marks += " current";
    return marks;
}

std::string Position(const game::Quest& quest) {
    const game::QuestStep* step = quest.CurrentQuestStep();
    std::string text = fmt::format("step {}/{}", quest.CurrentStepIndex(), quest.Steps().size());
    // Without a current step there are no instructions or objectives to read, so the count stands
    // alone, as in "step 3/3".
    if (!step) return text;
    text += ": " + step->Instructions();
    for (const game::Objective& objective : step->ObjectiveList()) text += " [" + objective.ToString() + "]";
    return text;
}

Result DumpQuests(const std::vector<std::string>&) {
    game::QuestManager* manager = game::QuestManager::Instance.Get();
    if (!manager) return {nullptr, "dump-quests: no QuestManager is running"};
    for (game::Quest* quest : manager->AllQuests()) {
        std::cout << fmt::format("{} ({}){} {}", quest->name(), engine::EnumName(quest->QuestType()), Marks(*quest, *manager),
                                 Position(*quest))
                  << std::endl;
    }
    return {};
}

Result ExpectQuest(const std::vector<std::string>& args) {
    if (args.size() != 2) return {nullptr, "expect-quest needs NAME STEP (a number of steps done, or done)"};
    game::QuestManager* manager = game::QuestManager::Instance.Get();
    if (!manager) return {nullptr, "expect-quest: no QuestManager is running"};
    for (game::Quest* quest : manager->AllQuests()) {
        // The first quest with the name decides the result; a later one with the same name is not
        // looked at.
        if (quest->name() != args[0]) continue;
        const bool done = args[1] == "done";
        std::optional<int64_t> step = engine::Invariant::ParseInt(args[1]);
        // The step is checked only once the name has matched, so a bad step for an unknown quest
        // is reported as a missing quest. Past this line, step holds a number whenever done is
        // false, which makes the dereference below valid.
        if (!done && !step) return {nullptr, "expect-quest needs NAME STEP (a number of steps done, or done)"};
        if (done ? quest->Completed() : quest->CurrentStepIndex() == *step) return {};
        return {nullptr, fmt::format("expect-quest: '{}' is at {}{}, not {}", args[0], Position(*quest),
                                     quest->Completed() ? " (done)" : "", args[1])};
    }
    return {nullptr, "expect-quest: no quest named '" + args[0] + "'"};
}

}  // namespace

void RegisterQuestCommands(HeadlessScript& script) {
    script.Register("dump-quests", DumpQuests);
    script.Register("expect-quest", ExpectQuest);
}

}  // namespace app
