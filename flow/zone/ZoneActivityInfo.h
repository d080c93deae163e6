#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"
#include "flow/tutorial/TutorialStep.h"

#include <string>
#include <vector>

namespace game {

/// The shared description of one open-world zone activity: its name, the flag that records
/// its tutorial was seen, the flag it waits for and its tutorial pages.
class ZoneActivityInfo : public engine::Asset {
public:
    /// Shown as the tutorial title and sent to analytics.
    const std::string& DisplayName() const { return _displayName; }
    BoolGameFlag* SeenTutorial() const { return _seenTutorial.Get(); }
    /// The activity is available only while this flag is true.
    BoolGameFlag* RequirementFlag() const { return _requirementFlag.Get(); }
    const std::vector<TutorialStep>& TutorialSteps() const { return _tutorialSteps; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("DisplayName", _displayName);
        f("SeenTutorial", _seenTutorial);
        f("RequirementFlag", _requirementFlag);
        f("TutorialSteps", _tutorialSteps);
    }

private:
    std::string _displayName;
    engine::AssetRef<BoolGameFlag> _seenTutorial;
    engine::AssetRef<BoolGameFlag> _requirementFlag;
    std::vector<TutorialStep> _tutorialSteps = std::vector<TutorialStep>(3);
};

}  // namespace game
