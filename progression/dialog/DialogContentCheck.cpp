/*
 * Collects the rule breaches of conversation scripts as readable messages. Run loads the content
 * and hands it to Find, which first sorts out the currencies, the stories and the globals story,
 * and then checks the stories one by one. The checks append to one shared problem list and change
 * nothing in the assets, so Find can also be called on a hand-picked list.
 */
#include "progression/dialog/DialogContentCheck.h"

#include "core/flags/Currency.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/narrative/StoryAsset.h"

#include <algorithm>
#include <set>

namespace game {

namespace {

using engine::narrative::GlobalDeclaration;
using engine::narrative::StoryAsset;
using engine::narrative::Value;

/// Flags are found with their blanks removed, so a currency is matched the same way.
std::string WithoutBlanks(std::string name) {
    // The remove step only moves the kept characters forward and the erase cuts off the leftover
    // tail, so "Gold Coins" becomes "GoldCoins". Only the space character is dropped; tabs stay.
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

std::string Where(const StoryAsset& story, int line) { return "The story '" + story.Key() + "' line " + std::to_string(line); }

// Needs a story whose script compiled, which Find ensures. Globals that the story declares beyond
// the shared ones are not reported.
void CheckDeclaresShared(const StoryAsset& story, const std::vector<GlobalDeclaration>& shared, std::vector<std::string>& problems) {
    const auto& own = story.Script()->Globals();
    for (const GlobalDeclaration& global : shared) {
        auto found = std::find_if(own.begin(), own.end(), [&](const GlobalDeclaration& g) { return g.name == global.name; });
        if (found == own.end()) {
            // A missing declaration has no line to point at, so this message names only the story,
            // while a wrong kind is reported at the story's own declaration.
            problems.push_back("The story '" + story.Key() + "' does not declare the shared global '" + global.name + "' (" +
                               std::string(Value::KindName(global.kind)) + ")");
        } else if (found->kind != global.kind) {
            problems.push_back(Where(story, found->line) + ": the shared global '" + global.name + "' is " +
                               std::string(Value::KindName(global.kind)) + ", not " + std::string(Value::KindName(found->kind)));
        }
    }
}

void CheckTagsAndCurrencies(const StoryAsset& story, const std::set<std::string>& currencies, std::vector<std::string>& problems) {
    for (const GlobalDeclaration& global : story.Script()->Globals()) {
        if (currencies.count(WithoutBlanks(global.name))) {
            problems.push_back(Where(story, global.line) + ": the global '" + global.name + "' names a currency");
        }
    }
    for (const auto& use : story.Script()->Tags()) {
        // A search backwards from position 0 can match only at the very start, so a tag with "F."
        // further in is not taken for a flag.
        const bool flag = use.tag.rfind("F.", 0) == 0;
        const bool reaction = use.tag.rfind("R.", 0) == 0;
        if (!flag && !reaction) continue;
        const size_t first = use.tag.find('.');
        // In "F.Gold.5" the points are at 1 and 6, so the name below is the 4 characters from
        // position 2, "Gold". "F.Gold" has no second point and is reported.
        const size_t second = use.tag.find('.', first + 1);
        if (second == std::string::npos) {
            problems.push_back(Where(story, use.line) + ": the tag '" + use.tag + "' needs " +
                               (flag ? "a flag and a value (F.Name.Value)" : "a speaker and a reaction (R.Name.Reaction)"));
            // The name below is measured up to the second point, so a tag without one must not get
            // that far.
            continue;
        }
        // The flag is set by its name exactly as written.
        if (flag && currencies.count(use.tag.substr(first + 1, second - first - 1))) {
            problems.push_back(Where(story, use.line) + ": the tag '" + use.tag + "' sets a currency");
        }
    }
}

}  // namespace

std::vector<std::string> DialogContentCheck::Find(const std::vector<engine::Asset*>& assets) {
    std::vector<StoryAsset*> stories;
    std::set<std::string> currencies;
    const StoryAsset* globals = nullptr;
    // The whole list is gathered before a story is checked, because a currency or the globals
    // story may come after the stories that depend on it.
    for (engine::Asset* asset : assets) {
        if (auto* currency = dynamic_cast<Currency*>(asset)) currencies.insert(WithoutBlanks(currency->name()));
        auto* story = dynamic_cast<StoryAsset*>(asset);
        if (!story || !story->Script()) continue;  // one that did not compile is reported as it loads
        if (story->Key() == kGlobalsKey) globals = story;
        stories.push_back(story);
    }
    std::vector<std::string> problems;
    // A list without usable stories needs no globals story, so it gives no problem here. When the
    // globals story is missing, the shared declarations go unchecked but the tag and currency
    // checks still run.
    if (!globals && !stories.empty()) problems.push_back(std::string("There is no globals story '") + kGlobalsKey + "'");
    for (const StoryAsset* story : stories) {
        // The globals story is not compared with itself, but its own globals and tags are still
        // checked against the currencies.
        if (globals && story != globals) CheckDeclaresShared(*story, globals->Script()->Globals(), problems);
        CheckTagsAndCurrencies(*story, currencies, problems);
    }
    return problems;
}

std::vector<std::string> DialogContentCheck::Run(engine::ContentStore& content) {
    std::vector<engine::Asset*> assets;
    for (const std::string& key : content.AllAssetKeys()) {
        if (engine::Asset* asset = content.LoadAsset(key)) assets.push_back(asset);
    }
    std::vector<std::string> problems = Find(assets);
    for (const std::string& problem : problems) engine::Log::Error("{}", problem);
    return problems;
}

}  // namespace game
