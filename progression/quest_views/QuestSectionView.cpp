/*
 * Finds the UIView on its own object in Awake; Show and Hide pass it to UIManager, and do nothing
 * without a manager.
 */
#include "progression/quest_views/QuestSectionView.h"

#include "engine/core/GameObject.h"
#include "flow/ui/UIManager.h"

namespace game {

void QuestSectionView::Awake() { _uiView = gameObject()->GetComponent<game::UIView>(); }

void QuestSectionView::Show() {
    if (UIManager* ui = UIManager::Instance.Get()) ui->AddView(_uiView.Get());
}

void QuestSectionView::Hide() {
    if (UIManager* ui = UIManager::Instance.Get()) ui->RemoveView(_uiView.Get());
}

}  // namespace game
