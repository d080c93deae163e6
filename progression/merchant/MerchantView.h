#pragma once

#include "core/events/GameEvent.h"
#include "core/events/IGameEventListener.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "flow/ui/UIView.h"

namespace game {

class DialogGiver;

/// The shop screen of a zone's merchant: its game event (which the clerk's conversation raises)
/// opens it on the shop camera, with the clerk no longer turning to the player; the exit button
/// closes it again.
class MerchantView : public engine::Component, public IGameEventListener {
public:
    GameEvent* GetGameEvent() const override { return _gameEvent.Get(); }
    /// The shop's game event: the shop opens.
    void RaiseEvent() override;
    /// The exit button: back to the screen before the shop.
    void Exit();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_exitButton", _exitButton);
        f("GameEvent", _gameEvent);
        f("_uiView", _uiView);
        f("Camera", _camera);
        f("Dialog", _dialog);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Exit", &MerchantView::Exit);
    }

private:
    engine::Ref<engine::Button> _exitButton;
    engine::AssetRef<game::GameEvent> _gameEvent;
    engine::Ref<UIView> _uiView;
    engine::Ref<engine::VirtualCamera> _camera;
    engine::Ref<DialogGiver> _dialog;
};

}  // namespace game
