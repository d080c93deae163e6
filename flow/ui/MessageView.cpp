/*
 * Fills the pop-up from a message and asks the UIManager to show or hide it, keeping only a weak
 * reference, so the message's owner decides how long it lives.
 */
#include "flow/ui/MessageView.h"

#include "engine/serialization/Register.h"
#include "flow/ui/UIManager.h"

namespace game {

ENGINE_COMPONENT(MessageView);

// A message without a flag is not shown from here. shared_from_this needs the message to be owned
// by a shared_ptr; otherwise it throws.
void MessageView::Message::Show() {
    BoolGameFlag* flag = Flag.Get();
    if (!flag || flag->Value()) return;
    if (MessageView* view = MessageView::Instance.Get()) view->Show(shared_from_this());
    flag->Set(true);
}

void MessageView::Start() {
    if (engine::Button* button = _button.Get()) button->onClick.AddListener(this, [this] { Hide(); });
}

void MessageView::Show(const std::shared_ptr<Message>& message) {
    if (!message) return;
    _currentMessage = message;
    if (engine::Text* title = _titleLabel.Get()) title->SetText(message->Title);
    if (engine::Text* description = _descriptionLabel.Get()) description->SetText(message->Description);
    if (UIManager* ui = UIManager::Instance.Get()) ui->ShowView(_config.Get());
}

void MessageView::Hide() {
    // A message destroyed while on show is simply not marked.
    if (std::shared_ptr<Message> message = _currentMessage.lock()) message->Seen = true;
    if (UIManager* ui = UIManager::Instance.Get()) ui->HideView(_config.Get());
}

}  // namespace game
