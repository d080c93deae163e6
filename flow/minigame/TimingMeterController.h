#pragma once

#include "core/singletons/Singleton.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flow/minigame/MeterHit.h"
#include "flow/minigame/PLACEMENT.h"
#include "flow/ui/ViewConfig.h"
#include "world/interaction/Interaction.h"
#include "world/interaction/InteractionType.h"

#include <glm/glm.hpp>

#include <memory>

namespace game {

/// The shared skill check: an okay zone at a random place on a bar with a narrower great zone
/// centred in it, a marker sweeping back and forth, and a tap on the action button judged
/// MISS, OKAY or GREAT (each zone with a 0.01 tolerance). One per scene.
///
/// A meter stopped before the tap leaves no tap behind, and one stopped before its screen is
/// up never shows it; binding a new meter stops the one still sweeping. A press of the tap
/// in its first 0.3 s is not taken.
class TimingMeterController : public Singleton<TimingMeterController> {
public:
    static constexpr float kOffset = 0.03f;
    static constexpr float kBuffer = 0.01f;
    static constexpr float kTapCooldown = 0.3f;
    static constexpr double kCloseDelay = 0.5;

    /// A meter starts (listeners pause their own timers or NPCs).
    static inline engine::Event<> MeterActive;
    /// The meter closes after a tap.
    static inline engine::Event<> MeterFinish;
    engine::Event<PLACEMENT> MeterResult;

    /// Starts a meter; callers then listen to MeterResult.
    void Bind(MeterHit values);
    /// Cancels a running meter: no result, no MeterFinish.
    void Stop();
    /// Takes the tap.
    void SendResults();
    void Hide();
    bool Visible() const { return _visible; }
    game::Interaction* GetInteraction() const { return _interaction.get(); }
    /// The moving marker: its value is where a tap now lands on the bar.
    engine::Slider* Marker() const { return _slider.Get(); }
    /// The zones as fractions of the bar: (start, end).
    glm::vec2 OkayRange() const { return _okayRange; }
    glm::vec2 GreatRange() const { return _greatRange; }
    /// The result a marker value earns.
    PLACEMENT Judge(float value) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        Singleton::Fields(f);
        f("_okayBounds", _okayBounds);
        f("_okayArea", _okayArea);
        f("_greatArea", _greatArea);
        f("_fullArea", _fullArea);
        f("_slider", _slider);
        f("_hitLabel", _hitLabel);
        f("_config", _config);
        f("_missColor", _missColor);
        f("_okayColor", _okayColor);
        f("_greatColor", _greatColor);
        f("_interactionType", _interactionType);
        f("rangePixelOffset", _rangePixelOffset);
    }
    template <class M>
    static void Methods(M& m) {
        Singleton::Methods(m);
        m("SendResults", &TimingMeterController::SendResults);
        m("Hide", &TimingMeterController::Hide);
        m("Stop", &TimingMeterController::Stop);
    }

private:
    engine::Routine Sweep(float speed);
    void ShowScreen();
    void Withdraw();
    static float Width(const engine::RectTransform* rect);

    engine::Ref<engine::RectTransform> _okayBounds;
    engine::Ref<engine::RectTransform> _okayArea;
    engine::Ref<engine::RectTransform> _greatArea;
    engine::Ref<engine::RectTransform> _fullArea;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Text> _hitLabel;
    engine::AssetRef<ViewConfig> _config;
    engine::Color _missColor = engine::Color::FromRgb(255, 0, 0);
    engine::Color _okayColor = engine::Color::FromRgb(255, 235, 4);
    engine::Color _greatColor = engine::Color::FromRgb(0, 255, 0);
    engine::AssetRef<InteractionType> _interactionType;
    float _rangePixelOffset = 3.5f;
    std::unique_ptr<game::Interaction> _interaction;
    glm::vec2 _okayRange{0.0f};
    glm::vec2 _greatRange{0.0f};
    engine::Routine _routine;
    engine::Routine _showRoutine;
    bool _tapped = false;
    bool _visible = false;
};

}  // namespace game
