#include "core/flags/FlagManager.h"

#include "core/flags/FlagText.h"
#include "core/flags/IntGameFlag.h"
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(FlagManager);

void FlagManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else {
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
    engine::Log::Error("Flag not found " + std::string(name));
    return nullptr;
}

void FlagManager::Set(std::string_view name, const std::string& text) const {
    if (GameFlag* flag = FindExact(name)) {
        flag->SetFromData(text);
        return;
    }
    engine::Log::Error("Flag not found " + std::string(name));
}

void FlagManager::Modify(std::string_view name, int32_t amount) const {
    if (auto* flag = dynamic_cast<IntGameFlag*>(FindExact(name))) flag->Modify(amount);
}

engine::Routine FlagManager::Bind(engine::SharedList<GameFlagData> records) {
    return StartRoutine(BindRoutine(std::move(records)));
}

engine::Routine FlagManager::BindRoutine(engine::SharedList<GameFlagData> records) {
    while (!_inited) co_await engine::Wait::Frame();
    BindAll(records);
    BindComplete.Raise();
}

void FlagManager::BindAll(engine::SharedList<GameFlagData>& records) {
    // The first record of each name; later ones with the same name stay untouched.
    std::unordered_map<std::string_view, std::shared_ptr<GameFlagData>> firstByName;
    for (const auto& record : records) {
        if (record) firstByName.emplace(record->name, record);
    }
    for (GameFlag* flag : AllFlags()) {
        std::shared_ptr<GameFlagData> record;
        if (auto it = firstByName.find(flag->name()); it != firstByName.end()) record = it->second;
        if (!record) {
            record = std::make_shared<GameFlagData>();
            record->name = flag->name();
            // A write made before the bind has no stored text to lose to, so it is kept.
            record->value = flag->UnboundText().value_or(std::string());
            records.Add(record);
            firstByName.emplace(record->name, record);
        }
        NewFlagAdded.Raise(record);
        flag->Bind(record);
    }
}

void FlagManager::Reset() {
    for (GameFlag* flag : AllFlags()) flag->Reset();
}

std::vector<GameFlag*> FlagManager::AllFlags() const {
    std::vector<GameFlag*> flags;
    flags.reserve(_allFlags.size());
    for (const auto& ref : _allFlags) {
        if (GameFlag* flag = ref.Get()) flags.push_back(flag);
    }
    return flags;
}

}  // namespace game
