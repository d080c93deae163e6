#pragma once

#include "core/events/GameEvent.h"
#include "core/events/IGameEventListener.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/events/Subscription.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "flow/ui/UIView.h"
#include "progression/currency/PurchaseButton.h"
#include "progression/merchant/ItemInfo.h"
#include "progression/merchant/MerchantItemElement.h"
#include "progression/merchant/MerchantItemList.h"

#include <string>
#include <vector>

namespace game {

class Character;
class DialogGiver;
class GameFlag;

/// The shop screen of a zone's merchant: its game event (which the clerk's conversation raises)
/// opens it on the shop camera, with the clerk turned toward the counter instead of the player;
/// a row per good, the selected good's panel and its buy button; the exit button closes it.
class MerchantView : public engine::Component, public IGameEventListener {
public:
    GameEvent* GetGameEvent() const override { return _gameEvent.Get(); }
    /// The shop's game event: the shop opens.
    void RaiseEvent() override;
    /// The exit button: back to the screen before the shop.
    void Exit();
    /// A row was selected: its panel and its buy button.
    void BindItem(MerchantItem* item);
    /// After a purchase: the good's row shows what it now is.
    void UpdateElement(MerchantItem* item);
    /// A good's requirement changed.
    void ItemUnlocked(GameFlag* flag);

    const std::vector<MerchantItemElement*>& Elements() const { return _itemElements; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_exitButton", _exitButton);
        f("_itemInfo", _itemInfo);
        f("_purchaseButton", _purchaseButton);
        f("_itemContainer", _itemContainer);
        f("_itemTemplate", _itemTemplate);
        f("_list", _list);
        f("GameEvent", _gameEvent);
        f("_uiView", _uiView);
        f("Camera", _camera);
        f("Target", _target);
        f("Dialog", _dialog);
        f("Clerk", _clerk);
        f("_contentFitter", _contentFitter);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Exit", &MerchantView::Exit);
    }

private:
    void BuildRows();
    void Relayout();
    void FaceTarget();

    engine::Ref<engine::Button> _exitButton;
    engine::Ref<ItemInfo> _itemInfo;
    engine::Ref<PurchaseButton> _purchaseButton;
    engine::Ref<engine::Transform> _itemContainer;
    /// The prefab each row is made from.
    std::string _itemTemplate;
    engine::AssetRef<MerchantItemList> _list;
    engine::AssetRef<game::GameEvent> _gameEvent;
    engine::Ref<UIView> _uiView;
    engine::Ref<engine::VirtualCamera> _camera;
    engine::Ref<engine::Transform> _target;
    engine::Ref<DialogGiver> _dialog;
    engine::Ref<Character> _clerk;
    engine::Ref<engine::ContentSizeFitter> _contentFitter;
    std::vector<MerchantItemElement*> _itemElements;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
