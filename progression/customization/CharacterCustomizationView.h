#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/events/Subscription.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/WidgetPool.h"
#include "flow/camera/CameraManager.h"
#include "flow/scenes/TransitionWorldUi.h"
#include "flow/ui/MessageView.h"
#include "flow/ui/UIView.h"
#include "progression/currency/PurchaseButton.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CharacterDefinition.h"
#include "progression/customization/ColorOptionGroup.h"
#include "progression/customization/ItemSlotType.h"
#include "progression/customization/MaterialSlotType.h"
#include "progression/customization/StoreItem.h"
#include "progression/customization/StoreSlotButton.h"
#include "world/interaction/InteractionBehaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class BaseMovement;
class CustomizationObject;
class CustomizationOption;

/// One slot the booth offers: its camera, and the slot button that shows it (made at run time).
struct SlotOption {
    engine::AssetRef<game::SlotType> SlotType;
    engine::Ref<engine::VirtualCamera> VirtualCamera;
    engine::Ref<StoreSlotButton> Button;

    template <class F>
    void Fields(F& f) {
        f("SlotType", SlotType);
        f("VirtualCamera", VirtualCamera);
    }
};

/// One colour slot the booth offers.
struct ColorOption {
    engine::AssetRef<MaterialSlotType> _materialSlotType;

    /// The slot's catalogue options, for authoring.
    std::vector<CustomizationOption*> Options() const;

    template <class F>
    void Fields(F& f) {
        f("_materialSlotType", _materialSlotType);
    }
};

/// The customization booth, a spot in the zone taken with the action button: the player walks
/// onto its stand, picks body or clothing, then a slot, and tries entries on. Owned entries and
/// colours are worn and written into the saved look at once; an entry not owned is only shown
/// and offered for sale. Leaving puts the saved look back on the player and saves the game.
class CharacterCustomizationView : public InteractionBehaviour {
public:
    static constexpr float kToolTipDelay = 0.5f;
    static constexpr const char* kAnalyticsInteraction = "customize skin";

    bool Interactable() const override { return true; }
    void Action() override { EnterShop(); }
    bool HasCooldown() const override { return false; }
    float CooldownProgress() const override { return 0.0f; }
    void HandleCooldown() override {}
    bool OnCooldown() const override { return false; }

    /// The player walks onto the stand and the category menu opens.
    void EnterShop();
    /// The starting look, then the booth (an authored first visit).
    void FirstTimeEnter();
    /// Puts the starting look on the player and into the saved look.
    void RandomizeCharacter();
    void SelectBody();
    void SelectClothing();
    /// The colour groups.
    void SelectColor();
    /// A slot's entries, on the slot's camera.
    void SelectSlot(SlotOption& option);
    void SetAndBindSlotMenu(std::vector<SlotOption>& options);
    void SetAndBindItems(SlotType* slot);
    void SetAndBindColorGroups();
    void SetRemoveButton(SlotType* slot);
    /// Wears the entry; with preview it is only shown, otherwise it goes into the saved look.
    void AddItem(CustomizationObject* entry, bool preview);
    /// Empties an item slot; with preview only on screen.
    void RemoveItem(SlotType* slot, bool preview);
    /// An entry button was chosen: the purchase button or the achievements panel follows it.
    void OnItemSelected(StoreItem* button);
    /// The purchase button has paid for the entry: it is worn and saved.
    void UpdateItem(CustomizationObject* entry);
    void OnBackButtonClick();
    /// The booth's one-time hint.
    void ShowToolTip();

    /// The look RandomizeCharacter puts on.
    CharacterDefinition* DefaultCharacterDefinition() const { return _defaultCharacterDefinition.Get(); }
    StoreSlotButton* SelectedSlotButton() const { return _selectedSlotButton.Get(); }
    CustomizationObject* SelectedItem() const { return _selectedItem.Get(); }
    const engine::WidgetPool<StoreSlotButton>& SlotButtons() const { return _slotButtons; }
    const engine::WidgetPool<StoreItem>& ItemButtons() const { return _itemButtons; }
    const engine::WidgetPool<ColorOptionGroup>& ColorOptionGroups() const { return _colorOptionGroups; }
    std::vector<SlotOption>& ClothingOptions() { return _clothingOptions; }
    std::vector<SlotOption>& BodyOptions() { return _bodyOptions; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_targetLocation", _targetLocation);
        f("_clothingOptions", _clothingOptions);
        f("_bodyOptions", _bodyOptions);
        f("_colorOptions", _colorOptions);
        f("_colorCamera", _colorCamera);
        f("_hatSlot", _hatSlot);
        f("CameraManager", _cameraManager);
        f("_backButton", _backButton);
        f("_backButtonImage", _backButtonImage);
        f("_arrowIcon", _arrowIcon);
        f("_exitIcon", _exitIcon);
        f("_purchaseButton", _purchaseButton);
        f("_achievementsMessage", _achievementsMessage);
        f("_bodyCategoryButton", _bodyCategoryButton);
        f("_clothingCategoryButton", _clothingCategoryButton);
        f("_scrollRect", _scrollRect);
        f("_contentFitter", _contentFitter);
        f("_itemsMenu", _itemsMenu);
        f("_categoryMenu", _categoryMenu);
        f("_colorButton", _colorButton);
        f("_removeButton", _removeButton);
        f("_slotButtonTemplate", _slotButtonTemplate);
        f("_itemButtonTemplate", _itemButtonTemplate);
        f("_colorGroupTemplate", _colorGroupTemplate);
        f("_slotMenu", _slotMenu);
        f("_itemContainer", _itemContainer);
        f("_colorContainer", _colorContainer);
        f("_worldUi", _worldUi);
        f("ToolTip", _toolTip);
        f("_characterCustomization", _characterCustomization);
        f("_characterDefinition", _characterDefinition);
        f("_defaultCharacterDefinition", _defaultCharacterDefinition);
    }
    template <class M>
    static void Methods(M& m) {
        InteractionBehaviour::Methods(m);
        m("EnterShop", &CharacterCustomizationView::EnterShop);
        m("FirstTimeEnter", &CharacterCustomizationView::FirstTimeEnter);
        m("RandomizeCharacter", &CharacterCustomizationView::RandomizeCharacter);
        m("SelectBody", &CharacterCustomizationView::SelectBody);
        m("SelectClothing", &CharacterCustomizationView::SelectClothing);
        m("SelectColor", &CharacterCustomizationView::SelectColor);
        m("OnBackButtonClick", &CharacterCustomizationView::OnBackButtonClick);
        m("ShowToolTip", &CharacterCustomizationView::ShowToolTip);
    }

private:
    /// The booth's content is whole enough to open: a colour slot and the player's mover.
    bool CanOpen();
    /// The player's mover, rig and look, where the content names none.
    void FindPlayer();
    /// The button's click runs this step and nothing else of the code's.
    void OnlyOnClick(engine::Button* button, void (CharacterCustomizationView::*step)());
    void SetBackIcon(const std::string& icon);
    /// The previous slot button shrinks, this one grows.
    void SelectSlotButton(StoreSlotButton* button);
    /// What entry buttons and swatches do when tapped.
    StoreItem::Action AddItemAction();
    void UpdateCharacter();
    void ShowPurchaseButton(bool shown);
    void ShowAchievements(bool shown);
    void Relayout();
    static bool IsHidden(engine::Component* widget);
    engine::Routine ToolTipAfterDelay();

    engine::Ref<engine::Transform> _targetLocation;
    std::vector<SlotOption> _clothingOptions;
    std::vector<SlotOption> _bodyOptions;
    std::vector<ColorOption> _colorOptions;
    engine::Ref<engine::VirtualCamera> _colorCamera;
    engine::AssetRef<ItemSlotType> _hatSlot;
    game::CameraManager _cameraManager;
    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::Image> _backButtonImage;
    std::string _arrowIcon;
    std::string _exitIcon;
    engine::Ref<PurchaseButton> _purchaseButton;
    engine::Ref<engine::GameObject> _achievementsMessage;
    engine::Ref<engine::Button> _bodyCategoryButton;
    engine::Ref<engine::Button> _clothingCategoryButton;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::ContentSizeFitter> _contentFitter;
    engine::Ref<UIView> _itemsMenu;
    engine::Ref<UIView> _categoryMenu;
    engine::Ref<StoreSlotButton> _colorButton;
    engine::Ref<StoreItem> _removeButton;
    std::string _slotButtonTemplate;
    std::string _itemButtonTemplate;
    std::string _colorGroupTemplate;
    engine::Ref<engine::Transform> _slotMenu;
    engine::Ref<engine::Transform> _itemContainer;
    engine::Ref<engine::Transform> _colorContainer;
    engine::Ref<TransitionWorldUi> _worldUi;
    std::shared_ptr<MessageView::Message> _toolTip = std::make_shared<MessageView::Message>();
    engine::Ref<CharacterCustomization> _characterCustomization;
    engine::AssetRef<CharacterDefinition> _characterDefinition;
    engine::AssetRef<CharacterDefinition> _defaultCharacterDefinition;

    engine::WidgetPool<StoreSlotButton> _slotButtons;
    engine::WidgetPool<StoreItem> _itemButtons;
    engine::WidgetPool<ColorOptionGroup> _colorOptionGroups;
    engine::Ref<StoreSlotButton> _selectedSlotButton;
    engine::AssetRef<CustomizationObject> _selectedItem;
    engine::Ref<BaseMovement> _characterBaseMovement;
    engine::Subscription _itemSelected;
    engine::Subscription _purchased;
};

}  // namespace game
