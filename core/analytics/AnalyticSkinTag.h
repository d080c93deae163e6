#pragma once

namespace game {

/// Interaction texts of customization events.
struct AnalyticSkinTag {
    static constexpr const char* UnlockSkin = "unlock skin";
    static constexpr const char* PurchaseSkin = "purchase skin";
};

}  // namespace game
