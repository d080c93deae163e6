/*
 * Keeps one default physics world, built on demand, and a table of hand-stepped worlds that
 * callers reach through handles made of an index and a generation. Gravity, layer names and the
 * layer collision matrix live here; changes to gravity or the matrix are stored first and then
 * pushed to the worlds that already exist. A component finds its world through WorldFor, which
 * looks at the object's scene, then at the adoptions recorded by MoveToScene, and falls back to
 * the default world. Releasing a world raises its slot's generation, so old handles stop
 * resolving.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {

namespace {

constexpr const char* kSettingsFile = "physics.json";

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

PhysicsModule::PhysicsModule(const std::filesystem::path& contentRoot) {
    // Each layer has a row of 32 bits, one for each other layer. All bits set means every pair
    // collides until a pair is ignored.
    _collides.fill(~0u);
    _layerNames[0] = "Default";
    _layerNames[1] = "TransparentFX";
    _layerNames[2] = "Ignore Raycast";
    _layerNames[4] = "Water";
    _layerNames[5] = "UI";
    _scenes.emplace_back();  // index 0 is the default world's
    // Runs last because the file overrides the defaults set above and its ignored pairs clear bits
    // in the filled matrix.
    if (!contentRoot.empty()) LoadSettings(contentRoot / kSettingsFile);
}

PhysicsModule::~PhysicsModule() = default;

PhysicsModule* PhysicsModule::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetModule<PhysicsModule>() : nullptr;
}

// A missing file leaves the defaults without a message. Each section is checked on its own, so a
// bad entry is logged and the rest still applies.
void PhysicsModule::LoadSettings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file);
    // With exceptions turned off, a syntax error gives a discarded value, which the next check
    // catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Physics settings {} are not a JSON object; defaults are used", file.string());
        return;
    }
    if (auto g = doc.find("gravity"); g != doc.end()) {
        if (g->is_array() && g->size() == 3 && (*g)[0].is_number() && (*g)[1].is_number() && (*g)[2].is_number()) {
            _gravity = {(*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>()};
        } else {
            Log::Error("{}: 'gravity' must be three numbers", file.string());
        }
    }
    // Names are read before the ignored pairs, since a pair may use a name that this same file
    // defines.
    if (auto layers = doc.find("layers"); layers != doc.end() && layers->is_object()) {
        for (auto& [key, name] : layers->items()) {
            // Stays -1 when the key is not a number, so a failed conversion and an out-of-range
            // layer share one error path.
            int layer = -1;
            try {
                layer = std::stoi(key);
            } catch (...) {
            }
            if (!ValidLayer(layer) || !name.is_string()) {
                Log::Error("{}: layer '{}' must be a number 0..31 with a text name", file.string(), key);
                continue;
            }
            _layerNames[layer] = name.get<std::string>();
        }
    }
    if (auto pairs = doc.find("ignoreLayerCollisions"); pairs != doc.end() && pairs->is_array()) {
        for (const auto& pair : *pairs) {
            // A pair may mix numbers and names: with layer 8 named "Player", ["Player", 5] gives 8
            // and 5. Anything else becomes -1 and is rejected below.
            auto layerOf = [&](const nlohmann::json& j) {
                if (j.is_number_integer()) return j.get<int>();
                return j.is_string() ? LayerByName(j.get<std::string>()) : -1;
            };
            int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
            int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -1;
            if (!ValidLayer(a) || !ValidLayer(b)) {
                Log::Error("{}: ignored pair {} does not name two layers", file.string(), pair.dump());
                continue;
            }
            IgnoreLayerCollision(a, b, true);
        }
    }
}

// Slots whose world was released stay in the table, hence the null check. Slot 0 is passed over
// the same way, as the default world is held in _default.
void PhysicsModule::ForEachWorld(const auto& fn) {
    if (_default) fn(*_default);
    for (auto& slot : _scenes) {
        if (slot.world) fn(*slot.world);
    }
}

void PhysicsModule::PhysicsStep(float fixedDeltaTime) {
    // Hand-stepped worlds are left out on purpose of this step; they advance through
    // PhysicsScene::Simulate. Without a default world there is nothing to do.
    if (_default) _default->Step(fixedDeltaTime);
}

void PhysicsModule::SceneLoaded(Scene&) {
    for (auto& slot : _scenes) {
        // Worlds tied to an engine scene are kept even when empty, because ReleaseScene ends them.
        if (slot.world && !slot.ownedByScene && slot.world->ProxyCount() == 0) {
            slot.world.reset();
            // Raising the generation together with the reset is what turns outstanding handles
            // invalid. The slot itself stays, so the indices of later slots do not shift.
            ++slot.generation;
        }
    }
    // Must follow the loop above, so that adoptions pointing at a world just released are dropped
    // along with those of destroyed objects.
    std::erase_if(_adoptions, [&](const Adoption& a) { return !Object::Resolve(a.object) || !_scenes[a.index].world; });
}

void PhysicsModule::SetGravity(const glm::vec3& gravity) {
    _gravity = gravity;
    ForEachWorld([&](internal::PhysicsWorld& w) { w.SetGravity(gravity); });
}

// An invalid layer collides with nothing. Reading one row is enough because IgnoreLayerCollision
// keeps the matrix symmetric.
bool PhysicsModule::LayersCollide(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (_collides[layerA] & (1u << layerB)) != 0;
}

void PhysicsModule::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Error("Layer collision {} / {}: layers are 0..31", layerA, layerB);
        return;
    }
    // Both directions are written: ignoring 5 and 8 clears bit 8 in row 5 and bit 5 in row 8.
    // Setting only one would make the answer depend on argument order.
    auto set = [&](int a, int b) {
        if (ignore) {
            _collides[a] &= ~(1u << b);
        } else {
            _collides[a] |= 1u << b;
        }
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Existing worlds are told to refresh their filters after both rows are final.
    ForEachWorld([](internal::PhysicsWorld& w) { w.RefreshFilters(); });
}

const std::string& PhysicsModule::LayerName(int layer) const {
    // The function returns a reference, so the empty name for an invalid layer needs static
    // storage.
    static const std::string kNone;
    return ValidLayer(layer) ? _layerNames[layer] : kNone;
}

int PhysicsModule::LayerByName(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 3,
    // the first one left unnamed by default. When two layers share a name, the lowest number wins.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i) {
        if (_layerNames[i] == name) return i;
    }
    return -1;
}

void PhysicsModule::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Error("Layer {} cannot be named '{}': layers are 0..31", layer, name);
        return;
    }
    _layerNames[layer] = std::move(name);
}

internal::PhysicsWorld& PhysicsModule::DefaultWorld() {
    if (!_default) _default = std::make_unique<internal::PhysicsWorld>(*this, "Default");
    return *_default;
}

void PhysicsModule::ReleaseScene(const PhysicsScene& scene) {
    // The default world cannot be released. A stale handle fails Resolve, so releasing the same
    // scene twice does nothing the second time.
    if (scene._index == 0 || !Resolve(scene)) return;
    SceneSlot& slot = _scenes[scene._index];
    slot.world.reset();
    ++slot.generation;
    // Objects adopted by this world fall back to an ancestor's adoption or to the default world at
    // their next lookup.
    std::erase_if(_adoptions, [&](const Adoption& a) { return a.index == scene._index; });
}

internal::PhysicsWorld* PhysicsModule::AdoptingWorld(const GameObject& object) const {
    if (const Scene* home = object.scene()) {
        // The scene's own physics world takes precedence over adoptions. Index 0 stands for the
        // default world and is skipped, and the generation check rejects a handle whose world was
        // released.
        const PhysicsScene own = home->GetPhysicsScene();
        if (own._index != 0 && own._index < _scenes.size() && _scenes[own._index].world &&
            _scenes[own._index].generation == own._generation)
            return _scenes[own._index].world.get();
    }
    if (_adoptions.empty()) return nullptr;
    // Walks from the object to the root, so the nearest adopted ancestor decides.
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        ObjectHandle handle = t->gameObject()->Handle();
        for (const Adoption& a : _adoptions) {
            if (a.object == handle && _scenes[a.index].world) return _scenes[a.index].world.get();
        }
    }
    return nullptr;
}

internal::PhysicsWorld& PhysicsModule::WorldFor(const GameObject& object) {
    internal::PhysicsWorld* adopting = AdoptingWorld(object);
    return adopting ? *adopting : DefaultWorld();
}

// Asks AdoptingWorld rather than WorldFor, so the question does not build the default world.
bool PhysicsModule::InHandSteppedWorld(const GameObject& object) const { return AdoptingWorld(object) != nullptr; }

internal::PhysicsWorld* PhysicsModule::Resolve(const PhysicsScene& scene) {
    // Generation 0 is the value of a default-constructed handle and never resolves. Index 0 with
    // any other generation builds the default world if needed.
    if (scene._generation == 0 || scene._index >= _scenes.size()) return nullptr;
    if (scene._index == 0) return &DefaultWorld();
    SceneSlot& slot = _scenes[scene._index];
    return slot.world && slot.generation == scene._generation ? slot.world.get() : nullptr;
}

PhysicsScene PhysicsModule::CreateScene(std::string name, bool ownedByScene) {
    SceneSlot slot;
    slot.world = std::make_unique<internal::PhysicsWorld>(*this, std::move(name));
    slot.ownedByScene = ownedByScene;
    _scenes.push_back(std::move(slot));
    // New worlds are appended, never placed in a released slot, so the first one made gets index 1
    // and generation 1.
    return PhysicsScene(static_cast<uint32_t>(_scenes.size() - 1), _scenes.back().generation);
}

void PhysicsModule::MoveToScene(GameObject& object, const PhysicsScene& scene) {
    internal::PhysicsWorld* target = Resolve(scene);
    if (!target) {
        Log::Error("'{}' cannot move into a physics scene that no longer exists", object.Path());
        return;
    }
    ObjectHandle handle = object.Handle();
    // Keeps at most one adoption per object, and clears out entries of destroyed objects on the
    // way.
    std::erase_if(_adoptions, [&](const Adoption& a) { return a.object == handle || !Object::Resolve(a.object); });
    // Recorded before anything registers, because WorldFor reads it below. Moving to the default
    // world only removes the old entry.
    if (scene._index != 0) _adoptions.push_back({handle, scene._index});
    // Bodies leave first so colliders re-register against bodies already in the new world.
    auto bodies = object.GetComponentsInChildren<Rigidbody>(true);
    auto colliders = object.GetComponentsInChildren<Collider>(true);
    // Components already in the target stay registered. The others must leave their old world
    // first, since the loops below register only those with no world.
    for (Collider* c : colliders) {
        if (c->_world && c->_world != target) c->_world->Unregister(*c);
    }
    for (Rigidbody* rb : bodies) {
        if (rb->_world && rb->_world != target) rb->_world->Unregister(*rb);
    }
    for (Rigidbody* rb : bodies) {
        // Inactive or disabled components are left without a world; a body picks its world through
        // WorldFor in OnEnable.
        if (!rb->_world && rb->isActiveAndEnabled()) WorldFor(*rb->gameObject()).Register(*rb);
    }
    for (Collider* c : colliders) {
        if (!c->_world && c->isActiveAndEnabled()) WorldFor(*c->gameObject()).Register(*c);
    }
}

}  // namespace engine
