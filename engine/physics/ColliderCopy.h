#pragma once

namespace engine {

class GameObject;
class Scene;

/// Builds a static stand-in of an object in a scene: the same name, tag, layer, world pose and
/// scale, and copies of its colliders (and its children's, in the same tree), with no bodies,
/// renderers or behaviour. A preview world mirrors the level's obstacles this way.
GameObject* CopyColliders(const GameObject& source, Scene* scene);

}  // namespace engine
