/*
 * Answers whether a view's companion lists name a given config, and passes show and hide requests
 * to the UIManager instance. Both requests do nothing while there is no manager.
 */
#include "flow/ui/ViewConfig.h"

#include "engine/serialization/Register.h"
#include "flow/ui/UIManager.h"

#include <algorithm>

namespace game {

ENGINE_ASSET(ViewConfig);

namespace {

// Matches by identity, not content. A null config is never listed, so an entry that resolves to
// null cannot match it.
bool Lists(const std::vector<engine::AssetRef<ViewConfig>>& list, const ViewConfig* config) {
    return config && std::any_of(list.begin(), list.end(), [&](const auto& ref) { return ref.Get() == config; });
}

}  // namespace

bool ViewConfig::ListsAdditional(const ViewConfig* config) const { return Lists(_additionalViews, config); }

bool ViewConfig::ListsFaded(const ViewConfig* config) const { return Lists(_fadedViews, config); }

void ViewConfig::ShowView() {
    if (UIManager* manager = UIManager::Instance.Get()) manager->TransitionView(this);
}

void ViewConfig::HideView() {
    if (UIManager* manager = UIManager::Instance.Get()) manager->HideView(this);
}

}  // namespace game
