#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetPool.h"
#include "flow/camera/CameraManager.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CustomizationObject.h"
#include "progression/customization/StoreItem.h"
#include "progression/customization/StoreOption.h"
#include "progression/customization/StoreSlotButton.h"
#include "world/character/BaseMovement.h"

#include <map>
#include <string>
#include <vector>

namespace game {

/// A dressing spot: stepping into its trigger walks the player onto it and opens a menu of
/// item slots, each with its colour slots, and the entries authored for each. Whatever is
/// picked shows on the player, owned or not; an item is only shown (the look keeps its own,
/// and the next rebuild of the rig brings it back), a colour goes into the look. Nothing is
/// sold or saved here.
class CharacterSelect : public engine::Component {
public:
    /// Entries offered per slot, keyed by the slot's asset key, in the order they show.
    using EntryMap = std::map<std::string, std::vector<engine::AssetRef<CustomizationObject>>>;

    SlotType* SelectedSlot() const { return _selectedSlot.Get(); }
    SlotType* SelectedSubSlot() const { return _selectedSubSlot.Get(); }
    const std::vector<StoreOption>& StoreOptions() const { return _storeOptions; }
    const std::vector<engine::Ref<StoreItem>>& Items() const { return _items; }
    const std::vector<engine::Ref<StoreSlotButton>>& SubMenuButtons() const { return _subMenuButtons; }
    engine::GameObject* CustomizationMenu() const { return _customizationMenu.Get(); }
    /// The rig of whoever entered last, or none.
    CharacterCustomization* Customization() const { return _characterCustomization.Get(); }

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Releases the player and closes the menu.
    void OnBackButtonClick();
    /// Opens one item slot: its entries and its colour slots.
    void SelectButton(size_t option);
    /// Shows the entries authored for the slot on the pooled entry buttons.
    void SetAndBindItems(SlotType* slot);
    void SetAndBindSubMenu(const std::vector<engine::AssetRef<MaterialSlotType>>& materialSlots);
    /// What an entry button does: an item is put on the rig only, an option goes into the look.
    void AddItem(CustomizationObject* entry, bool preview);

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_targetLocation", _targetLocation);
        f("BackButton", _backButton);
        f("CustomizationMenu", _customizationMenu);
        f("CameraManager", _cameraManager);
        f("_slotButtonContainer", _slotButtonContainer);
        f("_slotButtonTemplate", _slotButtonTemplate);
        f("_subMenuButtons", _subMenuButtons);
        f("_items", _items);
        f("StoreOptions", _storeOptions);
        f("Options", _options);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("OnBackButtonClick", &CharacterSelect::OnBackButtonClick);
    }

private:
    /// Logs authored entries that cannot show: a key that names no slot, an entry of another slot.
    void CheckOptions() const;
    void MakeSlotButtons();
    void SelectSubSlot(StoreSlotButton* button, MaterialSlotType* slot);
    void DeselectSlotButtons();

    engine::Ref<engine::Transform> _targetLocation;
    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::GameObject> _customizationMenu;
    game::CameraManager _cameraManager;
    engine::Ref<engine::Transform> _slotButtonContainer;
    std::string _slotButtonTemplate;
    std::vector<engine::Ref<StoreSlotButton>> _subMenuButtons;
    std::vector<engine::Ref<StoreItem>> _items;
    std::vector<StoreOption> _storeOptions;
    EntryMap _options;

    engine::Ref<CharacterCustomization> _characterCustomization;
    engine::Ref<BaseMovement> _characterBaseMovement;
    engine::Ref<StoreSlotButton> _selectedSlotButton;
    engine::Ref<StoreSlotButton> _selectedSubSlotButton;
    engine::AssetRef<SlotType> _selectedSlot;
    engine::AssetRef<SlotType> _selectedSubSlot;
    engine::WidgetPool<StoreSlotButton> _slotButtons;
};

}  // namespace game
