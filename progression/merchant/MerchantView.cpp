/*
 * Runs a shop screen from opening to exit. Start builds the rows and selects the first; the
 * selection comes back through the static Selected event to BindItem, which fills the panel and
 * the buy button, so OnEnable's subscriptions have to be in place before Start. A purchase comes
 * back the same way through UpdateElement. RaiseEvent opens the screen and switches the clerk's
 * look-at off, which is what lets Update turn the clerk to the target, and Exit reverses this
 * before choosing the screen to return to.
 */
#include "progression/merchant/MerchantView.h"

#include "core/analytics/AnalyticsManager.h"
#include "core/flags/GameFlag.h"
#include "core/save/GamePersistence.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/ui/Canvas.h"
#include "engine/util/VectorMath.h"
#include "flow/ui/UIManager.h"
#include "progression/dialog/DialogController.h"
#include "progression/dialog/DialogGiver.h"
#include "world/character/Character.h"

#include <cmath>

namespace game {

ENGINE_COMPONENT(MerchantView);

namespace {
// Held while the shop is open; Exit sets the priority to 0 rather than to an earlier value.
constexpr int kShopCameraPriority = 1000;
// FaceTarget restarts the tween each frame, so this governs how fast the clerk closes the
// remaining angle, not the total time of a turn.
constexpr float kClerkTurnSeconds = 0.35f;
}  // namespace

void MerchantView::OnEnable() {
    // The event is shared by all rows, so an enabled view reacts to any row's selection, not just
    // to its own rows.
    _subscriptions.push_back(MerchantItemElement::Selected.Subscribe(this, [this](MerchantItem* item) { BindItem(item); }));
    if (PurchaseButton* buy = _purchaseButton.Get()) {
        _subscriptions.push_back(buy->Purchased.Subscribe(this, [this](MerchantItem* item) { UpdateElement(item); }));
    }
    if (GameEvent* event = _gameEvent.Get()) event->Register(this);
    if (MerchantItemList* list = _list.Get()) {
        for (const auto& ref : list->Items) {
            MerchantItem* item = ref.Get();
            BoolGameFlag* requirement = item ? item->Requirement() : nullptr;
            if (!requirement) continue;
            _subscriptions.push_back(requirement->FlagChanged.Subscribe(this, [this](GameFlag* flag) { ItemUnlocked(flag); }));
        }
    }
}

void MerchantView::OnDisable() {
    _subscriptions.clear();
    if (GameEvent* event = _gameEvent.Get()) event->Deregister(this);
}

void MerchantView::Start() {
    if (engine::Button* exit = _exitButton.Get()) exit->onClick.AddListener(this, [this] { Exit(); });
    BuildRows();
}

void MerchantView::BuildRows() {
    MerchantItemList* list = _list.Get();
    if (!list || list->Items.empty()) {
        engine::Log::Error("The shop '{}' has no goods to list", gameObject()->Path());
        return;
    }
    for (const auto& ref : list->Items) {
        MerchantItem* item = ref.Get();
        if (!item) {
            engine::Log::Error("The shop '{}' lists a good that is not there; skipped", gameObject()->Path());
            continue;
        }
        engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_itemTemplate, _itemContainer.Get());
        auto* row = made ? made->GetComponentInChildren<MerchantItemElement>(true) : nullptr;
        // One template serves every row, so this failure would repeat for each good left and the
        // build stops. A missing good, above, costs only its own row.
        if (!row) {
            engine::Log::Error("The shop row template '{}' has no MerchantItemElement", _itemTemplate);
            // The instance already sits in the container and would stay there as a stray entry.
            if (made) engine::Object::Destroy(made);
            return;
        }
        // Rows are found by path (scripts, tools), so each needs a name of its own.
        made->SetName(made->name() + " " + std::to_string(_itemElements.size()));
        row->Bind(item);
        _itemElements.push_back(row);
    }
    // Selecting through the row instead of calling BindItem lets the one event set the highlight,
    // the panel and the buy button together.
    if (!_itemElements.empty()) _itemElements.front()->Select();
}

void MerchantView::BindItem(MerchantItem* item) {
    if (ItemInfo* info = _itemInfo.Get()) info->Bind(item);
    if (PurchaseButton* buy = _purchaseButton.Get()) buy->Bind(item);
}

// Rebinds each row that holds this good, should it be listed twice. Bind leaves the background
// colour alone, so the row stays highlighted.
void MerchantView::UpdateElement(MerchantItem* item) {
    for (MerchantItemElement* row : _itemElements) {
        if (row->Item() == item) row->Bind(item);
    }
}

// Only reports to analytics. The rows are not touched here; their locks are read again when
// RaiseEvent next opens the shop.
void MerchantView::ItemUnlocked(GameFlag* flag) {
    // Loading the save sets every flag; only a change in play is an unlock worth reporting.
    GamePersistence* persistence = GamePersistence::Instance.Get();
    if (!persistence || !persistence->Bound()) return;
    MerchantItemList* list = _list.Get();
    if (!list) return;
    for (const auto& ref : list->Items) {
        MerchantItem* item = ref.Get();
        if (item && item->Requirement() == flag) {
            AnalyticsManager::UnlockMerchantItemEvent(*item);
            return;
        }
    }
}

void MerchantView::RaiseEvent() {
    // Rows are built once, but flags can change while the shop is closed, so lock, check mark and
    // price are worked out again at each opening.
    for (MerchantItemElement* row : _itemElements) row->UpdateState();
    if (engine::VirtualCamera* camera = _camera.Get()) camera->SetPriority(kShopCameraPriority);
    if (DialogGiver* clerk = _dialog.Get()) clerk->SetLookAt(false);
    if (UIManager* ui = UIManager::Instance.Get()) ui->TransitionView(_uiView.Get());
    // Pending canvas work runs first, so that Relayout fits the content as it now stands.
    engine::Canvas::ForceUpdateCanvases();
    Relayout();
}

void MerchantView::Relayout() {
    if (engine::ContentSizeFitter* fitter = _contentFitter.Get()) {
        fitter->FitOnce(fitter->gameObject()->GetComponent<engine::RectTransform>());
    }
}

void MerchantView::Update() {
    DialogGiver* giver = _dialog.Get();
    if (giver && !giver->LookAt()) FaceTarget();
}

void MerchantView::FaceTarget() {
    Character* clerk = _clerk.Get();
    engine::Transform* target = _target.Get();
    if (!clerk || !target) return;
    engine::Transform* body = clerk->transform();
    const glm::vec3 toward = engine::Horizontal(target->position() - body->position());
    // With the target straight above, below or at the clerk there is no direction to face, so the
    // clerk keeps the present heading.
    if (engine::SafeNormalize(toward) == glm::vec3(0.0f)) return;
    // Yaw is measured from +z toward +x: an offset of (0, 0, 2) gives 0 degrees and (2, 0, 0)
    // gives 90.
    const float yaw = glm::degrees(std::atan2(toward.x, toward.z));
    // A fresh turn each frame follows the target wherever it goes.
    engine::Tweening::Kill(body);
    engine::Tweening::Rotate(body, {0.0f, yaw, 0.0f}, kClerkTurnSeconds);
}

void MerchantView::Exit() {
    // Camera and clerk are given back before the UIManager check, so this happens even when there
    // is no screen to change.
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
