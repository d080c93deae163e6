#pragma once

#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

namespace testsupport {

/// Fills an object's authored fields from JSON as content would (references resolve against
/// the active scene), so tests can wire private fields the way a designer does.
void SetFields(engine::Object& object, const nlohmann::json& fields);

}  // namespace testsupport
