/*
 * Keeps the render module's list of lights in step with the enabled ones; the destructor erases as
 * well, which does nothing for a light no longer listed.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderModule.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(Light);

Light::~Light() {
    if (RenderModule* module = RenderModule::Current()) std::erase(module->_lights, this);
}

void Light::OnEnable() {
    if (RenderModule* module = RenderModule::Current()) module->_lights.push_back(this);
}

void Light::OnDisable() {
    if (RenderModule* module = RenderModule::Current()) std::erase(module->_lights, this);
}

}  // namespace engine
