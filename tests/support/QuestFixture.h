#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/Currency.h"
#include "core/flags/IntGameFlag.h"
#include "core/flags/StringGameFlag.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "progression/quests/Quest.h"
#include "progression/quests/QuestData.h"
#include "support/GameStateFixture.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace questtest {

using Json = nlohmann::json;

/// Flags, rewards and quests made as content makes them (fields read before their load hook,
/// so a quest watches its flags from the start), on a private data directory. Names are keys.
class QuestTest : public testsupport::GameStateTest {
protected:
    explicit QuestTest(std::filesystem::path content = testsupport::FixtureContent("save")) : GameStateTest(std::move(content)) {}

    template <class T>
    T* Flag(const std::string& name) {
        return MakeFlag<T>(name);
    }
    template <class T>
    T* Make(const std::string& name, const Json& fields, std::vector<std::string> labels = {}) {
        return Engine().content().CreateAsset<T>(name, std::move(labels), fields);
    }
    /// A quest labelled "default", so a quest manager that wakes afterwards keeps it.
    game::Quest* MakeQuest(const std::string& name, const std::string& kind, const Json& steps, Json fields = Json::object()) {
        fields["QuestType"] = kind;
        fields["Steps"] = steps;
        return Make<game::Quest>(name, fields, {"default"});
    }
    static Json Goal(const std::string& flag, int required = 0) {
        return {{"_gameFlag", flag}, {"_required", required}, {"Description", flag}};
    }
    /// A step of the given objectives.
    static Json StepWith(std::vector<Json> objectives, Json fields = Json::object()) {
        fields["Objectives"] = Json(std::move(objectives));
        return fields;
    }
    /// The game root with the flag manager (and the managers asked for), flags bound to fresh
    /// records.
    engine::GameObject* BindFlags(const std::vector<std::string>& managers = {}) {
        return testsupport::MakeBoundFlags(managers)->transform()->parent()->gameObject();
    }
    static std::shared_ptr<game::QuestData> BindNew(game::Quest* quest) {
        auto record = std::make_shared<game::QuestData>(*quest);
        quest->Bind(record);
        return record;
    }

    /// Counts the raises of an event while the test runs.
    template <class... Args>
    struct Count {
        explicit Count(engine::Event<Args...>& event) : _sub(event.Subscribe([this](Args...) { ++n; })) {}
        int n = 0;
        engine::Subscription _sub;
    };
};

}  // namespace questtest
