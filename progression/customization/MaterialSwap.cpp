/*
 * Ties a swap to its slot and copies values between the swap's fields and its swap material. After
 * a new swap material is set, SetProperties must run before an Update method, or the old field
 * values are written into the new material.
 */
#include "progression/customization/MaterialSwap.h"

#include "progression/customization/ItemManager.h"
#include "progression/customization/MaterialSlotType.h"

namespace game {

namespace {

constexpr const char* kBaseColor = "_BaseColor";
constexpr const char* kDimColor = "_ColorDim";
constexpr const char* kGradientColor = "_ColorGradient";
constexpr const char* kBaseMap = "_BaseMap";

}  // namespace

game::MaterialSlotType* MaterialSwap::Slot() const { return MaterialSlotType.Get(); }

// The slot is looked up again each time, so one found for the previous material can't linger.
// Without an ItemManager the slot becomes none.
void MaterialSwap::UpdateBase(engine::Material* material) {
    BaseMaterial = material;
    ItemManager* items = ItemManager::Instance.Get();
    MaterialSlotType = items ? items->GetSlotForMaterial(material) : nullptr;
}

// With no swap material the fields return to an empty name, black and no texture.
void MaterialSwap::SetProperties() {
    engine::Material* swap = SwapMaterial.Get();
    MaterialName = swap ? swap->name() : std::string();
    BaseColor = swap ? swap->GetColor(kBaseColor) : engine::Color::Black();
    DimColor = swap ? swap->GetColor(kDimColor) : engine::Color::Black();
    GradientColor = swap ? swap->GetColor(kGradientColor) : engine::Color::Black();
    Texture = swap ? swap->GetTexture(kBaseMap) : nullptr;
}

// This writes to the material itself, so other swaps that refer to it share the change, though
// their own fields keep the old value until SetProperties runs.
void MaterialSwap::UpdateBaseColor() {
    if (engine::Material* swap = SwapMaterial.Get()) swap->SetColor(kBaseColor, BaseColor);
}

void MaterialSwap::UpdateDimColor() {
    if (engine::Material* swap = SwapMaterial.Get()) swap->SetColor(kDimColor, DimColor);
}

void MaterialSwap::UpdateGradientColor() {
    if (engine::Material* swap = SwapMaterial.Get()) swap->SetColor(kGradientColor, GradientColor);
}

void MaterialSwap::UpdateTexture() {
    if (engine::Material* swap = SwapMaterial.Get()) swap->SetTexture(kBaseMap, Texture.Get());
}

}  // namespace game
