#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progression/customization/CustomizationOption.h"

#include <functional>

namespace game {

class CustomizationObject;

/// One colour swatch of the booth: it shows an option's colour, and a tap puts the option on
/// the player after telling its group where it sits.
class StoreColorButton : public engine::Component {
public:
    /// The booth's action for an entry: the entry and whether it is only shown, not worn.
    using Action = std::function<void(CustomizationObject*, bool)>;

    /// Raised first on a tap, with the swatch's rectangle.
    engine::Event<engine::RectTransform*> Selected;

    CustomizationOption* Option() const { return _option.Get(); }
    /// The swatch's rectangle, where the group's check mark goes.
    engine::RectTransform* Container() const;

    /// Swatch colour = the option's; a tap runs the action given here, with preview on.
    void Bind(CustomizationOption* option, Action action);
    /// The tap.
    void Select();

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_image", _image);
        f("_button", _button);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Select", &StoreColorButton::Select);
    }

private:
    engine::AssetRef<CustomizationOption> _option;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Button> _button;
    Action _action;
};

}  // namespace game
