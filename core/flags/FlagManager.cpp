/*
 * Loads the flag assets, indexes them by blank-free name and ties them to the records of a save.
 * Awake clears both collections, Start fills them and then sets _inited, and a bind waits for that
 * before BindAll matches flags with records. Lookups by name go through FindExact, where Get
 * strips blanks first while Set and Modify pass the name as it is.
 */
#include "core/flags/FlagManager.h"

#include "core/flags/FlagText.h"
#include "core/flags/IntGameFlag.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/LogExcerpt.h"

#include <map>

namespace game {

ENGINE_COMPONENT(FlagManager);

void FlagManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else {
        // A later copy removes its whole game object, not just this component.
        engine::Object::Destroy(gameObject());
    }
    _flagsByName.clear();
    _allFlags.clear();
}

void FlagManager::Start() {
    LoadFlags();
    _inited = true;
}

void FlagManager::LoadFlags() {
    _flagLoad = engine::ContentStore::Instance().LoadAssetsAsync("default");
    for (engine::Asset* asset : _flagLoad->WaitForCompletion()) {
        auto* flag = dynamic_cast<GameFlag*>(asset);
        if (!flag) continue;
        _allFlags.emplace_back(flag);
        std::string key = FlagText::RemoveBlanks(flag->name());
        // emplace keeps the earlier entry: of "Big Coins" and "BigCoins", the first loaded is
        // found by name. The other stays in _allFlags, so it is still bound and reset.
        auto [it, added] = _flagsByName.emplace(key, flag);
        if (!added) {
            engine::Log::Error("Flags '{}' and '{}' have the same name without blanks ('{}'); '{}' is found by name",
                               it->second->Key(), flag->Key(), key, it->second->Key());
        }
    }
}

GameFlag* FlagManager::FindExact(std::string_view name) const {
    auto it = _flagsByName.find(std::string(name));
    return it == _flagsByName.end() ? nullptr : it->second.Get();
}

GameFlag* FlagManager::Get(std::string_view name) const {
    if (GameFlag* flag = FindExact(FlagText::RemoveBlanks(name))) return flag;
    engine::Log::Error("Flag not found " + engine::LogExcerpt(name));
    return nullptr;
}

void FlagManager::Set(std::string_view name, const std::string& text) const {
    // Keys hold no blanks, so "Big Coins" is not found here, although Get would find it as
    // "BigCoins".
    if (GameFlag* flag = FindExact(name)) {
        flag->SetFromData(text);
        return;
    }
    engine::Log::Error("Flag not found " + engine::LogExcerpt(name));
}

void FlagManager::Modify(std::string_view name, int32_t amount) const {
    // The cast gives null both for a missing flag and for one of another kind.
    if (auto* flag = dynamic_cast<IntGameFlag*>(FindExact(name))) flag->Modify(amount);
}

engine::Routine FlagManager::Bind(engine::SharedList<GameFlagData> records) {
    return StartRoutine(BindRoutine(std::move(records)));
}

// Takes the list by value so that the coroutine holds its own copy of the handle while it waits; a
// reference could dangle once the caller has returned.
engine::Routine FlagManager::BindRoutine(engine::SharedList<GameFlagData> records) {
    while (!_inited) co_await engine::Wait::Frame();
    BindAll(records);
    BindComplete.Raise();
}

void FlagManager::BindAll(engine::SharedList<GameFlagData>& records) {
    const std::vector<GameFlag*> flags = AllFlags();
    // Each flag's first record, found in one pass over the list: a save may hold hundreds of
    // thousands of records of flags the game does not know, which stay as they are, as do
    // later records of a name.
    std::unordered_map<std::string_view, std::shared_ptr<GameFlagData>> firstOfFlag;
    // A null entry marks a known flag without a record so far; a name absent from the map belongs
    // to no flag.
    for (GameFlag* flag : flags) firstOfFlag.emplace(flag->name(), nullptr);
    std::map<std::string_view, size_t> repeated;
    size_t nameless = 0;
    for (const auto& record : records) {
        if (!record) continue;
        if (record->name.empty()) {
            ++nameless;
            continue;
        }
        auto it = firstOfFlag.find(record->name);
        if (it == firstOfFlag.end()) continue;
        if (it->second) {
            // Counts only the records after the first: three of one name leave 2 here, and the
            // report adds one to say 3.
            ++repeated[it->first];
        } else {
            it->second = record;
        }
    }
    ReportOddRecords(repeated, nameless);
    for (GameFlag* flag : flags) {
        // Taken by reference, so a record created below also lands in the map, and a second flag
        // of the same name would get it instead of another new one.
        std::shared_ptr<GameFlagData>& record = firstOfFlag[flag->name()];
        if (!record) {
            record = std::make_shared<GameFlagData>();
            record->name = flag->name();
            // A write made before the bind has no stored text to lose to, so it is kept.
            record->value = flag->UnboundText().value_or(std::string());
            records.Add(record);
        }
        // Raised before Bind reads the text, so a value that a subscriber writes into the record
        // is the one the flag takes.
        NewFlagAdded.Raise(record);
        flag->Bind(record);
    }
}

void FlagManager::ReportOddRecords(const std::map<std::string_view, size_t>& repeated, size_t nameless) {
    for (const auto& [name, more] : repeated) {
        engine::Log::Error("The save holds {} records of the flag '{}'; the first is bound, the others are kept as they are",
                           more + 1, engine::LogExcerpt(name));
    }
    if (nameless > 0) {
        engine::Log::Error("The save holds {} flag record(s) without a name; they are kept as they are", nameless);
    }
}

void FlagManager::Reset() {
    for (GameFlag* flag : AllFlags()) flag->Reset();
}

std::vector<GameFlag*> FlagManager::AllFlags() const {
    std::vector<GameFlag*> flags;
    flags.reserve(_allFlags.size());
    for (const auto& ref : _allFlags) {
        // Skips references whose flag is gone, so callers get no null pointers.
        if (GameFlag* flag = ref.Get()) flags.push_back(flag);
    }
    return flags;
}

}  // namespace game
