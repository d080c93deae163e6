/*
 * Drives the screen that registers catalogue entries with a game server. Start takes both
 * environments from the configuration, fills the item selector and then applies the first
 * environment option. UploadItem starts a routine that looks the selected text up among the
 * entries by asset name, posts a form and writes the returned id into the entry. The environment
 * choice is shared state: requests take their address and keys from _current, while
 * _currentEnvironment decides which id is written, so the two must change together.
 */
#include "core/server/GameDataUploadController.h"

#include "core/flags/FlagText.h"
#include "core/server/GameServerDataController.h"
#include "core/server/ItemData.h"
#include "core/server/ServerConfig.h"
#include "core/server/ServerReply.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/net/Http.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/LogExcerpt.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"

namespace game {

ENGINE_COMPONENT(GameDataUploadController);

using engine::Log;

namespace {

/// The slot-type name sent as "type"; empty for an entry that is neither an item nor an option.
std::string SlotTypeName(const CustomizationObject& entry) {
    const engine::Asset* slot = nullptr;
    if (auto* item = dynamic_cast<const CustomizationItem*>(&entry)) slot = item->SlotType();
    if (auto* option = dynamic_cast<const CustomizationOption*>(&entry)) slot = option->SlotType();
    // An item or option without a slot type also gives empty text; its form then still carries
    // "type", with no value.
    return slot ? slot->name() : std::string();
}

bool IsItemOrOption(const CustomizationObject& entry) {
    return dynamic_cast<const CustomizationItem*>(&entry) || dynamic_cast<const CustomizationOption*>(&entry);
}

}  // namespace

void GameDataUploadController::Start() {
    ServerConfig config = ServerConfig::Current();
    _production = config.Production;
    // The tag is set here, whatever Environment the configured record carries.
    _production.Environment = Env::PRODUCTION;
    _development = config.Development;
    _development.Environment = Env::DEVELOPMENT;
    // Until an option is chosen the designer's environment is the one in use.
    _current = _currentEnvironment == Env::PRODUCTION ? _production : _development;
    LoadCatalogue();
    // Acts as if the first option had been picked. If it reads neither environment name, or there
    // is no drop-down, the designer's environment stays and is still passed to the server client.
    UpdateEnvironment(0);
}

void GameDataUploadController::LoadCatalogue() {
    std::vector<CustomizationObject*> items;
    for (const std::string& label : _catalogueLabels) {
        for (auto* item : engine::ContentStore::Instance().LoadAssetsWithLabel<CustomizationObject>(label)) {
            items.push_back(item);
        }
    }
    SetCustomizationObjects(items);
}

void GameDataUploadController::SetCustomizationObjects(const std::vector<CustomizationObject*>& items) {
    _customizationObjects.clear();
    std::vector<std::string> names;
    for (CustomizationObject* item : items) {
        // Null entries are skipped, and of several with the same asset name the first wins, so an
        // entry carrying two of the labels is listed once. The names keep the order of items,
        // which the sorted map would lose.
        if (!item || !_customizationObjects.emplace(item->name(), engine::Ref<CustomizationObject>(item)).second) continue;
        names.push_back(item->name());
    }
    if (DataSelector* selector = _customizationOptions.Get()) selector->Bind(names);
}

void GameDataUploadController::UpdateEnvironment(int index) {
    engine::Dropdown* dropdown = _environmentDropdown.Get();
    // An index outside the options changes nothing on the screen, but the server client is still
    // told the environment in use below.
    if (dropdown && index >= 0 && index < static_cast<int>(dropdown->options().size())) {
        const std::string choice = FlagText::Lower(dropdown->options()[static_cast<size_t>(index)].text);
        if (choice == "production") {
            // _current is a copy of the record, not a reference, so it has to be assigned anew
            // with each switch.
            _current = _production;
            _currentEnvironment = Env::PRODUCTION;
        } else if (choice == "development") {
            _current = _development;
            _currentEnvironment = Env::DEVELOPMENT;
        }
    }
    if (GameServerDataController* server = GameServerDataController::Instance.Get()) server->SetEnv(_currentEnvironment);
}

void GameDataUploadController::UploadItem() { StartRoutine(UploadRoutine()); }

engine::HttpRequest GameDataUploadController::CreatePostRequest(std::string_view endpoint,
                                                                const engine::HttpFormFields& form) const {
    // The slash is added here, so endpoints are given without one: "items" after a base ending in
    // "/api" becomes "/api/items".
    return engine::HttpRequest::PostForm(_current.Url + "/" + std::string(endpoint), form)
        .Header("token", _current.Key)
        .Header("adminToken", _current.AdminKey);
}

engine::Routine GameDataUploadController::UploadRoutine() {
    DataSelector* selector = _customizationOptions.Get();
    engine::Dropdown* dropdown = selector ? selector->Dropdown() : nullptr;
    // The value is checked against the options before it is used as an index; an empty list has no
    // valid value and ends the routine here.
    if (!dropdown || dropdown->value() < 0 || dropdown->value() >= static_cast<int>(dropdown->options().size())) {
        co_return;
    }
    const std::string choice = dropdown->options()[static_cast<size_t>(dropdown->value())].text;
    if (choice == DataSelector::kAll) {
        Log::Info(DataSelector::kAll);
        co_return;
    }
    auto entry = _customizationObjects.find(choice);
    // find adds no entry for an unknown name. The item is also null when the stored reference no
    // longer resolves.
    CustomizationObject* item = entry == _customizationObjects.end() ? nullptr : entry->second.Value.Get();
    if (!item || !item->GetID().empty()) co_return;

    engine::HttpFormFields form{{"name", item->DisplayName()}};
    if (IsItemOrOption(*item)) form.emplace_back("type", SlotTypeName(*item));
    // Sent as text: an entry whose currency type is Hidden gives "False", any other gives "True".
    form.emplace_back("activeInStore", item->CurrencyType() != CurrencyType::Hidden ? "True" : "False");
    // The environment of the moment the request is made keeps the id, whatever is chosen meanwhile.
    const Env environment = _currentEnvironment;
    // The raw item pointer is not used after the wait: the entry is resolved again through this
    // reference once the reply is in, and nothing is stored if it has gone.
    engine::Ref<CustomizationObject> target(item);
    auto request = engine::Http::Send(CreatePostRequest("items", form));
    co_await request;
    const engine::HttpResult& result = request->Result();
    ItemData reply;
    std::string problem = result.error;
    // The body is read only after a successful request. Otherwise problem keeps the request's own
    // error, which the log line below reports.
    if (result.success && ServerReply::Read(result.body, reply, false, problem)) {
        Log::Info("Success");
        if (CustomizationObject* stored = target.Get()) {
            stored->SetID(environment, reply._id);
            // Kept in the item's file, so a later run does not register the item again.
            engine::ContentStore::Instance().SaveAssetFields(
                *stored, {{environment == Env::PRODUCTION ? "ProdID" : "DevID", reply._id}});
        }
    } else {
        Log::Info("ERROR: " + engine::LogExcerpt(problem));
    }
    co_await engine::Wait::Frame();
}

}  // namespace game
