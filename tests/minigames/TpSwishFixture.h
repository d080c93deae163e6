#pragma once

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/input/UiInput.h"
#include "engine/util/Random.h"
#include "minigames/tp_swish/StackedItems.h"
#include "minigames/tp_swish/TPSwishPrankelController.h"
#include "minigames/tp_swish/TpSwishManager.h"
#include "support/MinigameSceneFixture.h"
#include "world/throwing/Throw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace minigametest {

/// The shipped TP swish scene, loaded as a door would load it, with the game root and the UI
/// root over it. The first Step starts everything (the run opens its tutorial).
class TpSwishTest : public testsupport::MinigameSceneTest {
protected:
    static inline const std::vector<std::string> kManagers = {
        "SceneTransitionManager", "AnalyticsManager", "FlagManager", "QuestManager", "AudioManager",
        "EpisodeManager", "InteractionManager", "VFXManager"};
    static constexpr int kAimFinger = 3;

    TpSwishTest() : MinigameSceneTest(PRANKELS_CONTENT_DIR, kManagers) { engine::Random::Seed(112); }

    void Build() { BuildScene("TpSwish"); }
    void Open() {
        Build();
        Begin();
    }
    void OpenAndPlay() {
        Open();
        PlayThroughIntro();
    }

    game::TpSwishManager& Manager() { return *engine::FindObjectOfType<game::TpSwishManager>(true); }
    game::TPSwishShopper& Shopper(int index) { return *Manager().Shoppers().at(static_cast<size_t>(index)).Get(); }
    game::TPSwishShopper& PrankelWalker(int index) { return *Manager().PrankelWalkers().at(static_cast<size_t>(index)).Get(); }
    game::PathingController& Lane(int index) { return *Manager().ShoppingLanes().at(static_cast<size_t>(index)).Get(); }
    game::TPSwishPrankelController& Dorrit() { return *dynamic_cast<game::TPSwishPrankelController*>(Manager().Dorrit()); }
    game::Throw& PlayerThrow() { return *Manager().Player()->gameObject()->GetComponentInChildren<game::Throw>(); }
    int ActiveCount() { return static_cast<int>(Manager().ActiveShoppers().size()); }
    std::vector<game::StackedItems*> Stacks() { return engine::FindObjectsOfType<game::StackedItems>(); }

    /// A finger down on the screen, dragged by `drag` pixels over a few frames, then lifted.
    void AimAndRelease(glm::vec2 at, glm::vec2 drag) {
        engine::UiInput* input = engine::UiInput::Instance();
        input->PointerDown(at, kAimFinger);
        Step();
        for (int i = 1; i <= 6; ++i) {
            input->PointerMove(at + drag * (static_cast<float>(i) / 6.0f), kAimFinger);
            Step();
        }
        input->PointerUp(at + drag, kAimFinger);
        Step();
    }
};

}  // namespace minigametest
