/*
 * Collects breaches of the content rules for colour options and default looks as readable
 * messages. Run loads the assets, gathers the starting looks from the root prefab and the scenes,
 * and passes both lists to Find, then logs what comes back. Find loads nothing itself, so it can
 * also be run over a hand-made list. The helpers append to one shared vector, so a breach does not
 * stop the checks after it.
 */
#include "progression/customization/CustomizationContentCheck.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "progression/customization/CharacterCustomizationView.h"
#include "progression/customization/CharacterDefinition.h"
#include "progression/customization/CustomizationItem.h"
#include "progression/customization/CustomizationOption.h"
#include "progression/customization/ItemManager.h"

#include <algorithm>

namespace game {

namespace {

std::string CurrencyName(CurrencyType type) { return std::string(engine::EnumName(type)); }

// The two tests are independent: a Soft option that also has an unlock flag adds two problems.
void CheckOption(const CustomizationOption& option, std::vector<std::string>& problems) {
    const std::string where = "The colour option '" + option.Key() + "'";
    // Hidden fails this test too, although the booth would never show such an option.
    if (option.CurrencyType() != CurrencyType::Free) {
        problems.push_back(where + " has CurrencyType '" + CurrencyName(option.CurrencyType()) +
                           "': a colour has no price, so it must be 'Free'");
    }
    if (BoolGameFlag* flag = option.UnlockedFlag()) {
        problems.push_back(where + " has the UnlockedFlag '" + flag->Key() +
                           "': a colour is put on whatever its ownership, so it must have none");
    }
}

void CheckEntry(const CharacterDefinition& look, const char* field, const CustomizationObject* entry,
                std::vector<std::string>& problems) {
    // An empty reference is passed over, so only entries that resolve are judged.
    if (!entry || entry->CurrencyType() == CurrencyType::Free) return;
    problems.push_back("The default look '" + look.Key() + "' names '" + entry->Key() + "' in its " + field +
                       ", whose CurrencyType is '" + CurrencyName(entry->CurrencyType()) +
                       "': a default look is put on without a purchase, so it names only 'Free' entries");
}

void CheckLook(const CharacterDefinition& look, std::vector<std::string>& problems) {
    for (const CharacterOption& entry : look.Options()) CheckEntry(look, "Options", entry.Option.Get(), problems);
    for (const CharacterItem& entry : look.Items()) CheckEntry(look, "Items", entry.Item.Get(), problems);
}

}  // namespace

// The cast skips null assets and those of other types. Items are therefore judged only when a
// default look names them. A look listed twice is reported twice, so the caller removes
// duplicates.
std::vector<std::string> CustomizationContentCheck::Find(const std::vector<engine::Asset*>& assets,
                                                         const std::vector<const CharacterDefinition*>& defaultLooks) {
    std::vector<std::string> problems;
    for (engine::Asset* asset : assets) {
        if (auto* option = dynamic_cast<CustomizationOption*>(asset)) CheckOption(*option, problems);
    }
    for (const CharacterDefinition* look : defaultLooks) {
        if (look) CheckLook(*look, problems);
    }
    return problems;
}

std::vector<std::string> CustomizationContentCheck::Run(engine::ContentStore& content) {
    std::vector<engine::Asset*> assets;
    for (const std::string& key : content.AllAssetKeys()) {
        // A key that loads nothing is left out without a problem of its own.
        if (engine::Asset* asset = content.LoadAsset(key)) assets.push_back(asset);
    }
    std::vector<const CharacterDefinition*> looks;
    content.InspectPrefab(kGameRootPrefab, [&](const std::vector<engine::GameObject*>& roots) {
        for (engine::GameObject* root : roots) {
            ItemManager* items = root->GetComponentInChildren<ItemManager>(true);
            if (items && items->PlayerDefinition()) looks.push_back(items->PlayerDefinition());
        }
    });
    for (int i = 0; i < content.SceneCount(); ++i) {
        content.InspectScene(content.SceneNameAt(i), [&](const std::vector<engine::GameObject*>& roots) {
            for (engine::GameObject* root : roots) {
                for (CharacterCustomizationView* booth : root->GetComponentsInChildren<CharacterCustomizationView>(true)) {
                    const CharacterDefinition* start = booth->DefaultCharacterDefinition();
                    // Booths may share a look with each other or with the player. If three booths
                    // start from the player's look, it is still listed once, and a Soft item in it
                    // gives one message instead of four.
                    if (start && std::find(looks.begin(), looks.end(), start) == looks.end()) looks.push_back(start);
                }
            }
        });
    }
    std::vector<std::string> problems = Find(assets, looks);
    // The message is passed as an argument, not as the format, so braces in an asset key are
    // printed as they are.
    for (const std::string& problem : problems) engine::Log::Error("{}", problem);
    return problems;
}

}  // namespace game
