/*
 * Resets the layout rebuilder once at construction, then has the canvases updated at each
 * presentation.
 */
#include "engine/ui/UiLayoutModule.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

UiLayoutModule::UiLayoutModule() { LayoutRebuilder::Reset(); }

void UiLayoutModule::Presentation() { Canvas::ForceUpdateCanvases(); }

}  // namespace engine
