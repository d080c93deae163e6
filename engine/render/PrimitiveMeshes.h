#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

#include <memory>

namespace engine {

/// Builds the mesh of a built-in shape (with normals and texture coordinates), wound as every
/// mesh is: clockwise seen from outside. Null for PrimitiveType::None.
std::unique_ptr<Mesh> BuildPrimitiveMesh(PrimitiveType type);

}  // namespace engine
