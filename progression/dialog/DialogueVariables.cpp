/*
 * Mirrors story globals and game flags in both directions while a story runs. The constructor
 * fixes the list of known names, StartListening pushes the current values into the story, and each
 * later assignment comes back through VariableChanged. A flag's value takes precedence over the
 * remembered one when a story starts.
 */
#include "progression/dialog/DialogueVariables.h"

#include "core/flags/BoolGameFlag.h"
#include "core/flags/FlagManager.h"
#include "core/flags/IntGameFlag.h"
#include "core/flags/StringGameFlag.h"
#include "engine/Log.h"
#include "engine/narrative/StoryAsset.h"

#include <algorithm>

namespace game {

using engine::narrative::Value;

// Without a globals story the list stays empty, and then no variable is passed in either
// direction.
DialogueVariables::DialogueVariables(const engine::narrative::StoryAsset* loadGlobalsJSON) {
    auto script = loadGlobalsJSON ? loadGlobalsJSON->Script() : nullptr;
    if (!script) {
        engine::Log::Error("The dialog has no globals story to take the story variables from");
        return;
    }
    for (const auto& global : script->Globals()) _variables.emplace_back(global.name, global.initial);
}

const Value* DialogueVariables::Find(const std::string& name) const {
    for (const auto& [variable, value] : _variables) {
        if (variable == name) return &value;
    }
    return nullptr;
}

void DialogueVariables::StartListening(engine::narrative::Story& story) {
    // Pushed before subscribing, so these writes are not reported back as assignments made by the
    // story.
    VariablesToStory(story);
    // The callback captures this, so the object must stay at its address until the subscription is
    // reset.
    _listening = story.VariableChanged.Subscribe(
        [this](const std::string& name, const Value& value) { VariableChanged(name, value); });
}

void DialogueVariables::StopListening(engine::narrative::Story&) { _listening.Reset(); }

void DialogueVariables::VariablesToStory(engine::narrative::Story& story) {
    FlagManager* flags = FlagManager::Instance.Get();
    for (const auto& [name, remembered] : _variables) {
        // Every shipped conversation declares the shared globals (the content check sees to it).
        if (!story.GetGlobal(name)) continue;
        GameFlag* flag = flags ? flags->Get(name) : nullptr;
        // A flag that is none of the three types below matches no branch, and the story keeps its
        // own initial value.
        if (!flag) {
            story.SetGlobal(name, remembered);
        } else if (auto* number = dynamic_cast<IntGameFlag*>(flag)) {
            story.SetGlobal(name, Value(number->Value()));
        } else if (auto* toggle = dynamic_cast<BoolGameFlag*>(flag)) {
            story.SetGlobal(name, Value(toggle->Value()));
        } else if (auto* text = dynamic_cast<StringGameFlag*>(flag)) {
            story.SetGlobal(name, Value(text->Value()));
        }
    }
}

void DialogueVariables::VariableChanged(const std::string& name, const Value& value) {
    auto known = std::find_if(_variables.begin(), _variables.end(), [&](const auto& entry) { return entry.first == name; });
    // Names outside the globals story are local to the conversation and are neither remembered nor
    // written to flags.
    if (known == _variables.end()) return;
    known->second = value;
    FlagManager* flags = FlagManager::Instance.Get();
    GameFlag* flag = flags ? flags->Get(name) : nullptr;
    // The value is handed over as text whatever its type, so one call serves every kind of flag.
    if (flag) flags->Set(name, value.ToText());
}

}  // namespace game
