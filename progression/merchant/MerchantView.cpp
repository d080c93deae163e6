#include "progression/merchant/MerchantView.h"

#include "engine/serialization/Register.h"
#include "engine/ui/Canvas.h"
#include "flow/ui/UIManager.h"
#include "progression/dialog/DialogController.h"
#include "progression/dialog/DialogGiver.h"

namespace game {

ENGINE_COMPONENT(MerchantView);

namespace {
constexpr int kShopCameraPriority = 1000;
}

void MerchantView::OnEnable() {
    if (GameEvent* event = _gameEvent.Get()) event->Register(this);
}

void MerchantView::OnDisable() {
    if (GameEvent* event = _gameEvent.Get()) event->Deregister(this);
}

void MerchantView::Start() {
    if (engine::Button* exit = _exitButton.Get()) exit->onClick.AddListener(this, [this] { Exit(); });
}

void MerchantView::RaiseEvent() {
    if (engine::VirtualCamera* camera = _camera.Get()) camera->SetPriority(kShopCameraPriority);
    if (DialogGiver* clerk = _dialog.Get()) clerk->SetLookAt(false);
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(_uiView.Get());
    engine::Canvas::ForceUpdateCanvases();
}

void MerchantView::Exit() {
    if (engine::VirtualCamera* camera = _camera.Get()) camera->SetPriority(0);
    if (DialogGiver* clerk = _dialog.Get()) clerk->SetLookAt(true);
    UIManager* ui = UIManager::Instance.Get();
    if (!ui) return;
    // The clerk's conversation opens the shop, so the screen before it is the finished
    // conversation's; going back there would leave the player on an empty dialog.
    DialogController* dialog = DialogController::Instance.Get();
    if (dialog && ui->PreviousView() == dialog->DialogView()) {
        ui->SetDefaultView();
        return;
    }
    ui->TransitionToPreviousView(true);
}

}  // namespace game
