/*
 * Feeds unlocked rewards into a queue whose front is the one on show. AddReward appends and binds
 * at once only when the queue was empty; Hide removes the front, then binds the next or closes the
 * view. The queue holds references that can go empty, so both sweep those out before they judge
 * its size.
 */
#include "flow/ui/ItemUnlockView.h"

#include "engine/serialization/Register.h"
#include "flow/ui/UIManager.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(ItemUnlockView);

void ItemUnlockView::Start() {
    if (engine::Button* button = _button.Get()) button->onClick.AddListener(this, [this] { Hide(); });
}

void ItemUnlockView::OnEnable() {
    _unlocked = Reward::Unlocked.Subscribe(this, [this](Reward* reward) { AddReward(reward); });
}

void ItemUnlockView::OnDisable() { _unlocked.Reset(); }

void ItemUnlockView::AddReward(Reward* reward) {
    if (!reward || !reward->ShowUnlock()) return;
    // Swept before the size test below: a dead entry left in place would make the size 2, and the
    // new reward would wait behind nothing.
    std::erase_if(_rewards, [](const engine::Ref<Reward>& queued) { return !queued; });
    if (std::find(_rewards.begin(), _rewards.end(), engine::Ref<Reward>(reward)) != _rewards.end()) return;
    _rewards.emplace_back(reward);
    if (_rewards.size() == 1) Bind(reward);
}

void ItemUnlockView::Bind(Reward* reward) {
    if (!reward || !reward->ShowUnlock()) return;
    if (engine::Image* image = _image.Get()) image->SetSprite(reward->Sprite());
    if (engine::Text* name = _nameLabel.Get()) name->SetText(reward->name());
    if (engine::Text* description = _descriptionLabel.Get()) description->SetText(reward->Description());
    if (UIManager* ui = UIManager::Instance.Get()) ui->ShowView(_config.Get());
    Continue();
}

void ItemUnlockView::Hide() {
    if (_rewards.empty()) return;  // not showing: the button has nothing to close
    // The front leaves before the sweep; the other way round, a front already destroyed would be
    // swept and this would drop the next reward unseen.
    _rewards.pop_front();
    std::erase_if(_rewards, [](const engine::Ref<Reward>& queued) { return !queued; });
    if (!_rewards.empty()) {
        Bind(_rewards.front().Get());
        return;
    }
    Continue();
    if (UIManager* ui = UIManager::Instance.Get()) ui->HideView(_config.Get());
}

void ItemUnlockView::Continue() {
    if (engine::Animator* rays = _rayAnimator.Get()) rays->SetTrigger(kContinueTrigger);
}

}  // namespace game
