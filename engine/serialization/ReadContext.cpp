/*
 * Turns textual paths into objects once a load has created them, and builds the messages for reads
 * that fail. Reference fields queue closures in the link table; ResolveAll runs them, and each one
 * looks up its path through FindObject on a context it has copied.
 */
#include "engine/serialization/ReadContext.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/util/LogExcerpt.h"

namespace engine {

void LinkTable::ResolveAll() {
    // Resolving may register more (a nested record's links); take them in rounds.
    while (!_pending.empty()) {
        // Swapping empties the queue first, so a closure that calls Add grows a different vector
        // from the one being iterated.
        std::vector<std::function<void()>> batch;
        batch.swap(_pending);
        for (auto& resolve : batch) resolve();
    }
}

void ReadContext::Error(std::string_view field, std::string_view message) {
    ++errors;
    std::string where = file.empty() ? std::string("(data)") : file;
    if (std::string path = ObjectPath(); !path.empty()) where += ": " + path;
    std::string what = component.empty() ? std::string(field) : component + "." + std::string(field);
    Log::Error("{}: {}: {}", where, LogExcerpt(what), LogExcerpt(message));
}

std::string ReadContext::ObjectPath() const {
    if (!objectPath.empty() || !holder) return objectPath;
    return holder->Path();
}

namespace {

// "Level/Door" picks roots named "Level" and asks each for "Door". Root names may repeat: when one
// lacks the rest of the path, the search moves to the next.
GameObject* FindFromRoots(const Scene* scene, std::string_view path) {
    if (!scene) return nullptr;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : scene->GetRootGameObjects()) {
        if (root->name() != rootName) continue;
        Transform* t = root->transform()->Find(slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1));
        if (t) return t->gameObject();
    }
    return nullptr;
}

}  // namespace

// The prefix decides first: "/A" uses rootScene even when scopeRoot is set, "./A" uses holder, and
// a plain "A" uses scopeRoot before scopeScene.
GameObject* ReadContext::FindObject(std::string_view path) const {
    if (!path.empty() && path.front() == kScenePathPrefix) return FindFromRoots(rootScene, path.substr(1));
    if (path.starts_with("./") || path == ".") {
        if (!holder) return nullptr;
        Transform* t = holder->transform()->Find(path.size() > 2 ? path.substr(2) : std::string_view());
        return t ? t->gameObject() : nullptr;
    }
    if (scopeRoot) {
        Transform* t = scopeRoot->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    return FindFromRoots(scopeScene, path);
}

bool ReadContext::LeavesUnchecked(std::string_view path) const {
    return rootPathsUnchecked && !path.empty() && path.front() == kScenePathPrefix;
}

}  // namespace engine
