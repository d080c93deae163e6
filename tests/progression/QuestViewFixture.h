#pragma once

#include "core/save/GamePersistence.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/ui/Text.h"
#include "engine/core/SharedList.h"
#include "progression/quests/QuestManager.h"
#include "progression/rewards/IntReward.h"
#include "support/ContentSnippet.h"
#include "support/QuestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace questtest {

using game::BoolGameFlag;
using game::Currency;
using game::IntGameFlag;
using game::IntReward;
using game::StringGameFlag;

/// Quests and the widgets that show them, over the quest-view fixture's row and card
/// prefabs. Coins and a quests-on flag exist; quests are made by each test, then Bind() makes
/// the quest manager, binds fresh records and tells the views the save is bound.
class QuestViewTest : public QuestTest {
protected:
    QuestViewTest() : QuestTest(testsupport::FixtureContent("quest_views")) {
        coins = Flag<Currency>("Coins");
        questsOn = Flag<BoolGameFlag>("QuestsOn");
        Flag<StringGameFlag>("LastLogin");
        Make<IntReward>("Pay10", {{"Reward", "Coins"}, {"Value", 10}, {"Sprite", "icons/coin"}});
    }

    /// Binds the flags (once): flags set before this are reset by it.
    void Flags(const std::vector<std::string>& managers = {}) {
        if (flagsBound) return;
        BindFlags(managers);
        flagsBound = true;
        questsOn->Set(true);
    }
    game::QuestManager* Bind(Json fields = Json::object()) {
        Flags();
        Json all = {{"QuestsEnabledFlag", "QuestsOn"},
                    {"LoginBonus", {{"LastLoginFlag", "LastLogin"}}},
                    {"QuestTypeIcons", {{"Daily", "icons/daily"}, {"World", "icons/world"}}}};
        all.update(fields);
        manager = testsupport::BuildWith<game::QuestManager>("Quests", all);
        manager->Bind(records);
        game::GamePersistence::DataBound.Raise();
        return manager;
    }
    /// The first live object of that name in the loaded scenes.
    static engine::GameObject* Named(const std::string& name) {
        for (engine::Scene* scene : engine::SceneManager::Instance().LoadedScenes()) {
            for (engine::GameObject* go : scene->AllObjects()) {
                if (!go->IsDestroyPending() && go->name() == name) return go;
            }
        }
        ADD_FAILURE() << "no object named " << name;
        return nullptr;
    }
    /// Builds the nodes (linked to each other by name) and returns the T on the last one.
    template <class T>
    static T* BuildLast(const Json& nodes) {
        testsupport::BuildFromJson(nodes);
        engine::GameObject* last = Named(nodes.back().value("name", ""));
        T* component = last ? last->GetComponentInChildren<T>(true) : nullptr;
        if (!component) ADD_FAILURE() << "no such component on the last node";
        return component;
    }
    /// The text of the label on that object or on its child "Label".
    static std::string TextOf(engine::GameObject* go) {
        if (!go) return {};
        if (auto* text = go->GetComponent<engine::Text>()) return text->text();
        engine::Transform* label = go->transform()->Find("Label");
        return label ? label->gameObject()->GetComponent<engine::Text>()->text() : std::string();
    }
    static game::Quest* Q(const std::string& name) { return engine::ContentStore::Instance().LoadAsset<game::Quest>(name); }
    static BoolGameFlag* Bool(const std::string& name) { return engine::ContentStore::Instance().LoadAsset<BoolGameFlag>(name); }
    static IntGameFlag* Int(const std::string& name) { return engine::ContentStore::Instance().LoadAsset<IntGameFlag>(name); }
    /// A quest of one step on a bool flag of the same name, paying 10 coins.
    game::Quest* Simple(const std::string& name, const std::string& kind, Json fields = Json::object()) {
        Flag<BoolGameFlag>(name + "Done");
        fields["_reward"] = "Pay10";
        if (!fields.contains("_displayName")) fields["_displayName"] = name;
        return MakeQuest(name, kind, Json::array({StepWith({Goal(name + "Done")})}), fields);
    }

    Currency* coins = nullptr;
    BoolGameFlag* questsOn = nullptr;
    game::QuestManager* manager = nullptr;
    bool flagsBound = false;
    engine::SharedList<game::QuestData> records;
};

}  // namespace questtest
