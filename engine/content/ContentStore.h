#pragma once

#include "engine/content/RemoteContentOperation.h"
#include "engine/routines/AsyncOperation.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Asset;
class ContentBuilder;
class GameObject;
class Scene;
class Transform;
namespace detail {
class RemoteContent;
}

/// A content request in flight: completes during a later frame, or at once on WaitForCompletion.
template <class T>
class ContentOperation : public AsyncOperation {
public:
    bool IsDone() const override { return _done; }
    std::string Error() const override { return _error; }
    const T& Result() const { return _result; }
    /// Finishes the request now (the platform's synchronous wait).
    const T& WaitForCompletion() {
        if (!_done && _work) Complete();
        return _result;
    }

private:
    friend class ContentStore;
    void Complete() {
        auto work = std::move(_work);
        _work = nullptr;
        if (work) work(*this);
        _done = true;
    }
    std::function<void(ContentOperation&)> _work;
    T _result{};
    bool _done = false;
    std::string _error;
};

using AssetOperation = ContentOperation<Asset*>;
using AssetsOperation = ContentOperation<std::vector<Asset*>>;
using InstantiateOperation = ContentOperation<GameObject*>;

/// Stands in for the addressable-content loader over content/: assets by key and by label (in
/// key order), prefabs instantiated by key, scenes by name from build.json. A folder whose
/// build.json names a "base" folder (relative to it) builds on that content: the base's assets,
/// prefabs and scene files serve where the folder has none of that key or name; the build
/// list is the folder's own. It owns every
/// loaded asset. Errors name the file, the object path and the field; the item fails to load
/// and the game goes on.
///
/// Story scripts (content/stories/*.story) load as StoryAssets keyed "stories/<name>".
///
/// Remote content comes from a content server (see ContentCatalog for its catalogue) into the
/// cache in the data directory (see ContentCache); once initialised or downloaded, cached
/// assets load by key and label like local ones (a local key wins). Shipped content is all
/// local: with no server URL there is nothing to download and no request is made.
class ContentStore {
public:
    /// The files of content/stories/ that hold story scripts.
    static constexpr const char* kStoryExtension = ".story";

    explicit ContentStore(std::filesystem::path root);
    virtual ~ContentStore();

    static ContentStore& Instance();
    const std::filesystem::path& Root() const { return _root; }
    /// A file by its path under the content root (a picture, "sprites/hud/knob.png"): the
    /// folder's own, else its base's; the folder's own path when neither has it.
    std::filesystem::path FilePath(const std::filesystem::path& relative) const;

    // Assets
    Asset* LoadAsset(std::string_view key);
    template <class T>
    T* LoadAsset(std::string_view key) {
        return dynamic_cast<T*>(LoadAsset(key));
    }
    std::vector<Asset*> LoadAssetsWithLabel(std::string_view label);
    template <class T>
    std::vector<T*> LoadAssetsWithLabel(std::string_view label) {
        std::vector<T*> out;
        for (Asset* a : LoadAssetsWithLabel(label)) {
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        }
        return out;
    }
    std::shared_ptr<AssetOperation> LoadAssetAsync(std::string_view key);
    std::shared_ptr<AssetsOperation> LoadAssetsAsync(std::string_view label);
    bool HasAsset(std::string_view key) const;
    std::vector<std::string> KeysWithLabel(std::string_view label) const;
    /// An asset made by code rather than read from a file (tests, run-time data); the store owns it.
    template <class T>
    T* CreateAsset(std::string name, std::vector<std::string> labels = {}) {
        auto asset = std::make_unique<T>();
        T* raw = asset.get();
        Adopt(std::move(asset), std::move(name), std::move(labels));
        return raw;
    }
    /// The same with its fields read from a document as an asset file's are (links resolved,
    /// errors logged naming the asset), before its load hook runs: for assets whose load hook
    /// reads their fields (a quest watches its objectives' flags as it loads).
    template <class T>
    T* CreateAsset(std::string name, std::vector<std::string> labels, const nlohmann::json& fields) {
        auto asset = std::make_unique<T>();
        T* raw = asset.get();
        Adopt(std::move(asset), std::move(name), std::move(labels), &fields);
        return raw;
    }
    /// The keys of every asset the store can load (files and cached bundles, then those made
    /// at run time), in key order: for content checks over all content.
    std::vector<std::string> AllAssetKeys() const;
    /// Writes the given fields (content names and values) into a loaded asset's own file,
    /// keeping the rest of it; for developer tools that record what a server assigned. False
    /// (logged) for an asset made at run time or when the file cannot be written.
    bool SaveAssetFields(const Asset& asset, const nlohmann::json& fields);
    /// Unloads an asset (its OnUnload runs); references to it read as null afterwards.
    void Release(Asset* asset);
    void ReleaseAll();

    // Prefabs
    bool HasPrefab(std::string_view key) const;
    /// The keys of every prefab, in key order: for content checks over all prefabs.
    std::vector<std::string> AllPrefabKeys() const;
    /// Builds the prefab's objects (under the parent, or at the active scene's root), resolves
    /// their links and wakes them. Null, with a logged error, when the prefab is unknown.
    GameObject* Instantiate(std::string_view key, Transform* parent = nullptr);
    std::shared_ptr<InstantiateOperation> InstantiateAsync(std::string_view key, Transform* parent = nullptr);
    /// Builds objects from a document written as a prefab's or a scene's objects are (one node
    /// or a list of them, prefab instances with overrides included) under the parent or at the
    /// active scene's root, resolves their links (paths from the scene's roots) and wakes them.
    /// `source` names the document in errors. The roots come back in order.
    std::vector<GameObject*> InstantiateDocument(const nlohmann::json& nodes, Transform* parent = nullptr,
                                                 const std::string& source = "document");

    // Scenes
    bool HasScene(std::string_view name) const;
    int BuildIndexOf(std::string_view name) const;
    std::string SceneNameAt(int buildIndex) const;
    int SceneCount() const;
    /// Builds a scene's objects into it and resolves their links, without waking them; the
    /// roots come back in authored order.
    std::vector<GameObject*> BuildScene(Scene& scene);
    using InspectRoots = std::function<void(const std::vector<GameObject*>& roots)>;
    /// Builds a scene of the build list aside, linked but never woken, hands its roots to
    /// `look` and destroys them again: content checks read scenes this way without playing
    /// them. False (logged) for a scene that is not in the build list.
    bool InspectScene(std::string_view name, const InspectRoots& look);
    /// The same for one prefab, built aside on its own. False (logged) for an unknown key.
    bool InspectPrefab(std::string_view key, const InspectRoots& look);

    // Remote content
    /// The content server's root URL (a setting); empty, the default, for none.
    void SetContentServerUrl(std::string url);
    const std::string& ContentServerUrl() const;
    std::filesystem::path CacheDirectory() const;
    /// Makes the cached bundles' assets loadable; done at once.
    std::shared_ptr<InitializeOperation> InitializeAsync();
    /// The bytes of the label's remote bundles not yet cached (fetches the catalogue once).
    std::shared_ptr<DownloadSizeOperation> GetDownloadSizeAsync(std::string_view label);
    /// The same, waited for.
    virtual int64_t GetDownloadSize(std::string_view label) const;
    /// Fetches the server's catalogue and reports its name when its version differs from
    /// the cached one (nothing is updated: the cache takes a catalogue when a download ends).
    std::shared_ptr<CatalogUpdateOperation> CheckForCatalogUpdates();
    /// Fetches the label's uncached bundles into the cache, each checked against the
    /// catalogue's size and SHA-256; a failed one keeps nothing and fails the download.
    /// Offline, it succeeds when the cache already holds everything of the label.
    std::shared_ptr<DownloadOperation> DownloadDependenciesAsync(std::string_view label);
    /// True when the device lacks nothing of the label that it knows of: every bundle of the
    /// label in the last catalogue a download completed with is cached. Before any catalogue
    /// was received the label's content is what shipped, so nothing is missing; nor is it
    /// without a content server. Asks no server.
    bool HasLabelOnDevice(std::string_view label) const;

    /// The parsed document of a prefab, or null when there is none (or it is not valid JSON).
    const nlohmann::json* PrefabDocument(std::string_view key, std::filesystem::path* file = nullptr) const;

    /// Completes async requests made before this frame.
    void Pump();

    /// Loads every asset, prefab and scene document and reports each problem; used by the
    /// content check. Returns the number of errors found.
    int Validate();

private:
    struct AssetEntry {
        std::filesystem::path file;
        std::string key;
        std::string name;
        std::string type;
        std::vector<std::string> labels;
        nlohmann::json document;
        Asset* loaded = nullptr;
        bool failed = false;
    };

    void Index() const;
    void IndexAssets() const;
    /// An underlay folder (the base's) gives way silently to keys the folder already has.
    void IndexAssetFolder(const std::filesystem::path& dir, bool underlay = false) const;
    /// Every story script under the folder becomes a StoryAsset keyed "stories/<name>".
    void IndexStoryFolder(const std::filesystem::path& dir, bool underlay = false) const;
    void IndexPrefabFolder(const std::filesystem::path& dir, bool underlay) const;
    /// The scene's file: the folder's own, else the base's.
    std::filesystem::path SceneFile(const std::string& name) const;
    /// Indexes a folder of asset files after the shipped ones (a cached bundle).
    void AddAssetFolder(const std::filesystem::path& dir);
    void IndexPrefabs() const;
    void IndexBuild() const;
    Asset* LoadEntry(AssetEntry& entry);
    void Adopt(std::unique_ptr<Asset> asset, std::string name, std::vector<std::string> labels,
               const nlohmann::json* fields = nullptr);
    /// The first pass of every build (objects and fields, wake held back), then the links.
    std::vector<GameObject*> BuildLinked(const std::function<void(ContentBuilder&, std::vector<GameObject*>&)>& build);
    /// Shows roots built aside to `look`, then destroys them.
    void Inspect(const std::vector<GameObject*>& roots, const InspectRoots& look);
    template <class T>
    std::shared_ptr<ContentOperation<T>> Defer(std::function<void(ContentOperation<T>&)> work);

    std::filesystem::path _root;
    /// The content this folder builds on (build.json's "base"), or empty.
    mutable std::filesystem::path _base;
    mutable bool _indexed = false;
    mutable std::map<std::string, AssetEntry, std::less<>> _assets;
    mutable std::map<std::string, std::filesystem::path, std::less<>> _prefabs;
    mutable std::map<std::string, nlohmann::json, std::less<>> _prefabDocuments;
    mutable std::vector<std::string> _build;
    std::vector<std::unique_ptr<Asset>> _owned;
    std::vector<std::function<void()>> _pendingWork;
    std::unique_ptr<detail::RemoteContent> _remote;
};

}  // namespace engine
