#pragma once

#include "engine/events/AuthoredEvent.h"
#include "engine/input/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {


/// An on/off switch; a click flips it (in a group that forbids switching off, a click on the
/// toggle that is on keeps it on). The check-mark graphic is enabled exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    AuthoredEvent<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    /// Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* graphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Selectable::Fields(f);
        f("_isOn", _isOn);
        f("_group", _group);
        f("_graphic", _graphic);
        f("onValueChanged", onValueChanged);
    }
    template <class M>
    static void Methods(M& m) {
        Selectable::Methods(m);
        m("SetIsOn", &Toggle::SetIsOn);
    }

private:
    friend class ToggleGroup;
    void Set(bool on, bool sendCallback);
    void ShowGraphic();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
};

}  // namespace engine
