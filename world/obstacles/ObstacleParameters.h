#pragma once

#include "core/events/GameEvent.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/serialization/EnumNames.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "world/character/Modifier.h"
#include "world/character/Movement.h"

#include <vector>

namespace game {

/// What an obstacle does to the one who walks into it.
enum class ObstacleType { MovementModifier = 0, StunEffect = 1, GameEvent = 2, NoiseEffect = 3 };

struct StunParameters {
    float Duration = 0.0f;

    template <class F>
    void Fields(F& f) {
        f("Duration", Duration);
    }
};

struct NoiseParameters {
    float DetectionRadius = 3.0f;
    float NoiseAmount = 40.0f;
    /// The ring that shows the reach, or none.
    engine::Ref<engine::RectTransform> RadiusUI;
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    /// Stun of the one who made the noise.
    float StunDuration = 0.0f;

    template <class F>
    void Fields(F& f) {
        f("DetectionRadius", DetectionRadius);
        f("NoiseAmount", NoiseAmount);
        f("RadiusUI", RadiusUI);
        f("CanvasGroup", CanvasGroup);
        f("StunDuration", StunDuration);
    }
};

struct GameEventParameters {
    engine::AssetRef<game::GameEvent> TriggerEvent;
    /// Raised on every reset while the obstacle is enabled.
    engine::AssetRef<game::GameEvent> ResetEvent;
    float StunDuration = 0.0f;

    template <class F>
    void Fields(F& f) {
        f("TriggerEvent", TriggerEvent);
        f("ResetEvent", ResetEvent);
        f("StunDuration", StunDuration);
    }
};

struct MovementModifierParameters {
    game::Modifier Modifier;
    /// The movers that carry the modifier now, each once.
    std::vector<engine::Ref<Movement>> Modified;
    /// Activate grows the obstacle, holds it and shrinks it again.
    bool Grow = false;
    float Duration = 6.0f;
    float Size = 3.0f;
    float TimeToGrow = 2.0f;
    /// The ground marking, sized to the trigger's diameter.
    engine::Ref<engine::RectTransform> Rect;
    /// A reset scales the obstacle away and destroys it.
    bool RemoveOnReset = false;
    bool Active = false;

    template <class F>
    void Fields(F& f) {
        f("Modifier", Modifier);
        f("Grow", Grow);
        f("Duration", Duration);
        f("Size", Size);
        f("TimeToGrow", TimeToGrow);
        f("Rect", Rect);
        f("RemoveOnReset", RemoveOnReset);
    }
};

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::ObstacleType> =
    std::array<std::string_view, 4>{"MovementModifier", "StunEffect", "GameEvent", "NoiseEffect"};
