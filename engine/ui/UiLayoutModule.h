#pragma once

#include "engine/core/EngineModule.h"

namespace engine {

/// Keeps the UI up to date once per frame, before anything is presented: screen-space
/// canvases follow the screen, then every layout marked since the last frame is rebuilt.
class UiLayoutModule : public EngineModule {
public:
    UiLayoutModule();
    void Presentation() override;
};

}  // namespace engine
