/*
 * Finds content files under a root folder, with an optional base folder behind it, and makes
 * assets and game objects from them. The first query runs Index, which fills the maps that later
 * calls search. LoadEntry makes an asset when it is first asked for and keeps it in _owned until
 * Release or ReleaseAll. Prefabs and scenes go through BuildLinked, which builds objects asleep
 * and then joins their links; waking is a separate, later step. Deferred loads wait in
 * _pendingWork for Pump, and remote content is left to _remote, which calls back into
 * AddAssetFolder.
 */
#include "engine/content/ContentStore.h"

#include "engine/Log.h"
#include "engine/content/Asset.h"
#include "engine/content/LazyAssetRef.h"
#include "engine/content/internal/ContentBuilder.h"
#include "engine/content/internal/RemoteContent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonWriter.h"
#include "engine/serialization/FieldCodec.h"
#include "engine/serialization/internal/TypeRegistry.h"
#include "engine/util/LogExcerpt.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Logs its own failures, so callers can skip the file without a further message.
std::optional<nlohmann::json> ReadDocument(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot be read", file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto document = JsonDocument::Parse(text.str(), error);
    if (!document) Log::Error("{}: not valid JSON {}", file.string(), LogExcerpt(error));
    return document;
}

// The text under key, left as it is when the key is missing; false (logged) when the key
// holds something else.
bool ReadEntryText(const nlohmann::json& document, const char* key, std::string& text, const std::filesystem::path& file) {
    auto it = document.find(key);
    if (it == document.end()) return true;
    if (it->is_string()) {
        text = it->get<std::string>();
        return true;
    }
    Log::Error("{}: {}: expected a text, found {}; the asset is left out", file.string(), key, detail::JsonTypeName(*it));
    return false;
}

// "zones/Zone2.json" becomes "zones/Zone2". generic_string uses forward slashes on every platform,
// so keys written in content match everywhere.
std::string KeyOf(const std::filesystem::path& relative) {
    std::filesystem::path p = relative;
    p.replace_extension();
    return p.generic_string();
}

}  // namespace

namespace detail {

Asset* LoadAssetForField(const std::string& key, ReadContext& ctx, std::string_view field) {
    ContentStore& store = ctx.content ? *ctx.content : ContentStore::Instance();
    // Asking first tells an unknown key apart from an asset that exists but fails, and reports it
    // with the field's place in the content.
    if (!store.HasAsset(key)) {
        ctx.Error(field, "no asset with key '" + key + "'");
        return nullptr;
    }
    Asset* asset = store.LoadAsset(key);
    if (!asset) ctx.Error(field, "asset '" + key + "' failed to load");
    return asset;
}

// Checks that the key exists without loading the asset, so a bad key is reported while the asset
// itself stays unloaded.
bool HasAssetForField(const std::string& key, ReadContext& ctx, std::string_view field) {
    ContentStore& store = ctx.content ? *ctx.content : ContentStore::Instance();
    if (store.HasAsset(key)) return true;
    ctx.Error(field, "no asset with key '" + key + "'");
    return false;
}

Asset* LoadAssetOnFirstUse(const std::string& key) {
    ContentStore& store = ContentStore::Instance();
    // The local variable keeps the operation alive: the queue holds just a weak pointer to it.
    auto operation = store.LoadAssetAsync(key);
    Asset* asset = operation->WaitForCompletion();
    if (!asset) Log::Error("The asset '{}' asked for on first use did not load", key);
    return asset;
}

void ReportWrongAssetKind(const std::string& key, const Asset& asset) {
    Log::Error("The asset '{}' asked for on first use is a {}, not the kind expected", key, asset.TypeName());
}

void WriteKey(JsonWriter& w, const std::string& key) { w.String(key); }
void WriteNull(JsonWriter& w) { w.Null(); }

Component* FindComponentByTypeName(GameObject& object, std::string_view typeName) {
    // A registered type is matched by its isInstance test; a name the registry does not know is
    // compared with each component's own type name. Components waiting to be destroyed are passed
    // over, so a replacement added beside one is found.
    const TypeInfo* type = TypeRegistry::Find(typeName);
    for (const auto& c : object.Components()) {
        if (c->IsDestroyPending()) continue;
        if (type ? type->isInstance(*c) : c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

Component* FindComponentWhere(GameObject& object, bool (*matches)(const Component&)) {
    for (const auto& c : object.Components()) {
        if (!c->IsDestroyPending() && matches(*c)) return c.get();
    }
    return nullptr;
}

}  // namespace detail

// The callback captures this, so the store must stay at one address for as long as _remote can
// call it.
ContentStore::ContentStore(std::filesystem::path root)
    : _root(std::move(root)),
      _remote(std::make_unique<detail::RemoteContent>([this](const std::filesystem::path& dir) { AddAssetFolder(dir); })) {}

// Releasing here lets OnUnload run while the store's members still exist.
ContentStore::~ContentStore() { ReleaseAll(); }

ContentStore& ContentStore::Instance() { return Engine::Current().content(); }

void ContentStore::Index() const {
    if (_indexed) return;
    _indexed = true;
    // Runs first because it finds _base, which the two steps after it read.
    IndexBuild();
    IndexAssets();
    IndexPrefabs();
}

// Order decides who wins: a key already taken is kept, so the root's files come before the base's,
// and the base merely fills the gaps.
void ContentStore::IndexAssets() const {
    IndexAssetFolder(_root / "assets");
    if (!_base.empty()) IndexAssetFolder(_base / "assets", true);
    IndexStoryFolder(_root / "stories");
    if (!_base.empty()) IndexStoryFolder(_base / "stories", true);
}

// A story file has no fields of its own, so an asset document is made up around its text and
// LoadEntry can treat it like the others. With dir as the stories folder, a script "Smith" in its
// subfolder "town" gets the key "stories/town/Smith".
void ContentStore::IndexStoryFolder(const std::filesystem::path& dir, bool underlay) const {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == kStoryExtension) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the same file win a doubled key on every
    // machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            Log::Error("{}: cannot be read", file.string());
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        AssetEntry entry;
        entry.file = file;
        entry.key = "stories/" + KeyOf(std::filesystem::relative(file, dir));
        entry.name = file.stem().string();
        entry.type = "StoryAsset";
        // The script compiles as the asset loads; its errors name this file and the line.
        entry.document = {{"Source", text.str()}, {"SourceFile", file.string()}};
        if (_assets.count(entry.key)) {
            // A base file hidden by the root's is expected, and so is meeting the same file twice;
            // neither is logged.
            if (underlay || _assets[entry.key].file == file) continue;
            Log::Error("{}: asset key '{}' is already used by {}; this one is left out", file.string(), entry.key,
                       _assets[entry.key].file.string());
            continue;
        }
        std::string key = entry.key;
        _assets.emplace(std::move(key), std::move(entry));
    }
}

void ContentStore::AddAssetFolder(const std::filesystem::path& dir) {
    // The local folders must claim their keys first, or an added folder could take one of them.
    Index();
    IndexAssetFolder(dir);
}

// A file's path gives its key and its stem gives its name, unless the document holds "key" or
// "name". A bad file is logged and skipped, and the rest are still indexed.
void ContentStore::IndexAssetFolder(const std::filesystem::path& dir, bool underlay) const {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto document = ReadDocument(file);
        if (!document) continue;
        if (!document->is_object()) {
            Log::Error("{}: an asset file must hold a JSON object", file.string());
            continue;
        }
        AssetEntry entry;
        entry.file = file;
        entry.key = KeyOf(std::filesystem::relative(file, dir));
        entry.name = file.stem().string();
        if (!ReadEntryText(*document, "key", entry.key, file) || !ReadEntryText(*document, "name", entry.name, file) ||
            !ReadEntryText(*document, "type", entry.type, file)) {
            continue;
        }
        // Labels that are not a list, and list items that are not texts, are passed over without
        // an error.
        if (auto labels = document->find("labels"); labels != document->end() && labels->is_array()) {
            for (const auto& l : *labels) {
                if (l.is_string()) entry.labels.push_back(l.get<std::string>());
            }
        }
        // Moved only now, because everything above still reads from the document.
        entry.document = std::move(*document);
        if (auto existing = _assets.find(entry.key); existing != _assets.end() && existing->second.file == file) {
            // The same file indexed again (a bundle downloaded anew): the new text serves
            // unless the asset is already loaded.
            if (!existing->second.loaded) existing->second = std::move(entry);
            continue;
        }
        if (_assets.count(entry.key)) {
            if (underlay) continue;  // the folder's own asset of that key stands in for the base's
            Log::Error("{}: asset key '{}' is already used by {}; this one is left out", file.string(), entry.key,
                       _assets[entry.key].file.string());
            continue;
        }
        // The key is copied out first, since moving the entry takes its key string along.
        std::string key = entry.key;
        _assets.emplace(std::move(key), std::move(entry));
    }
}

void ContentStore::IndexPrefabs() const {
    IndexPrefabFolder(_root / "prefabs", false);
    if (!_base.empty()) IndexPrefabFolder(_base / "prefabs", true);
}

// A prefab's key is its file stem without the folder: "ui/Button.json" is "Button", so subfolders
// do not keep equal names apart. Only the path is stored here; PrefabDocument reads the text when
// it is first needed.
void ContentStore::IndexPrefabFolder(const std::filesystem::path& dir, bool underlay) const {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return;
    for (auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string key = entry.path().stem().string();
        if (_prefabs.count(key)) {
            if (underlay) continue;
            Log::Error("{}: prefab key '{}' is already used by {}", entry.path().string(), key, _prefabs[key].string());
            continue;
        }
        _prefabs[key] = entry.path();
    }
}

void ContentStore::IndexBuild() const {
    std::filesystem::path file = _root / "build.json";
    std::error_code ec;
    // A missing build.json is allowed and leaves the build list empty and no base folder.
    if (!std::filesystem::exists(file, ec)) return;
    auto document = ReadDocument(file);
    if (!document) return;
    if (auto base = document->find("base"); base != document->end() && base->is_string()) {
        // The base is given relative to the root.
        _base = std::filesystem::weakly_canonical(_root / base->get<std::string>(), ec);
        if (ec || !std::filesystem::is_directory(_base, ec)) {
            Log::Error("{}: the base content folder '{}' does not exist", file.string(), base->get<std::string>());
            // An empty _base is how the other methods tell that there is no base, so a bad path
            // must not stay in it. The scenes below are still read.
            _base.clear();
        }
    }
    auto scenes = document->find("scenes");
    if (scenes == document->end() || !scenes->is_array()) {
        Log::Error("{}: expected a \"scenes\" list", file.string());
        return;
    }
    for (const auto& s : *scenes) {
        if (s.is_string()) _build.push_back(s.get<std::string>());
    }
}

std::filesystem::path ContentStore::FilePath(const std::filesystem::path& relative) const {
    Index();
    std::filesystem::path own = _root / relative;
    std::error_code ec;
    // The base is used only when the file is missing here and present there. When it is in
    // neither, the root's path is returned, so a later error names the folder where the file was
    // first looked for.
    if (_base.empty() || std::filesystem::exists(own, ec) || !std::filesystem::exists(_base / relative, ec)) return own;
    return _base / relative;
}

std::filesystem::path ContentStore::SceneFile(const std::string& name) const {
    return FilePath(std::filesystem::path("scenes") / (name + ".json"));
}

bool ContentStore::HasAsset(std::string_view key) const {
    Index();
    auto it = _assets.find(key);
    if (it != _assets.end()) return true;
    // Assets handed to Adopt have no file entry and are found only in _owned.
    return std::any_of(_owned.begin(), _owned.end(), [&](const auto& a) { return a->Key() == key; });
}

// A file entry comes before an adopted asset of the same key. An unknown key is logged and gives
// null.
Asset* ContentStore::LoadAsset(std::string_view key) {
    Index();
    auto it = _assets.find(key);
    if (it != _assets.end()) return LoadEntry(it->second);
    for (const auto& a : _owned) {
        if (a->Key() == key) return a.get();
    }
    Log::Error("No asset with key '{}'", key);
    return nullptr;
}

Asset* ContentStore::LoadEntry(AssetEntry& entry) {
    if (entry.loaded) return entry.loaded;
    // An unknown type is remembered, so asking again does not log the same error again.
    if (entry.failed) return nullptr;
    const TypeInfo* type = TypeRegistry::FindAsset(entry.type);
    if (!type) {
        Log::Error("{}: unknown asset type '{}'; the asset is left out", entry.file.string(), entry.type);
        entry.failed = true;
        return nullptr;
    }
    std::unique_ptr<Asset> asset = type->createAsset();
    asset->SetName(entry.name);
    asset->_key = entry.key;
    asset->_labels = entry.labels;
    Asset* raw = asset.get();
    // Registered before its fields are read, so assets that refer to each other in a loop
    // find it instead of loading it again.
    entry.loaded = raw;
    _owned.push_back(std::move(asset));
    // The table lives for this one load: reading the fields collects links, and ResolveAll settles
    // them before OnLoad, which can therefore use them. An asset in a reference loop may be handed
    // to the other one before this point, with its fields still incomplete.
    LinkTable links;
    ReadContext ctx;
    ctx.file = entry.file.string();
    ctx.objectPath = entry.key;
    ctx.content = this;
    ctx.links = &links;
    ContentBuilder builder(*this, links);
    builder.ReadObjectFields(*raw, entry.document, ctx, true);
    links.ResolveAll();
    raw->OnLoad();
    return raw;
}

// Labels of file assets are read from the index, so nothing is loaded to answer this.
std::vector<std::string> ContentStore::KeysWithLabel(std::string_view label) const {
    Index();
    std::vector<std::string> keys;
    for (const auto& [key, entry] : _assets) {
        if (std::find(entry.labels.begin(), entry.labels.end(), label) != entry.labels.end()) keys.push_back(key);
    }
    for (const auto& a : _owned) {
        // A loaded file asset is in both _assets and _owned; the count test keeps it from being
        // added twice.
        if (a->HasLabel(label) && !_assets.count(a->Key())) keys.push_back(a->Key());
    }
    std::sort(keys.begin(), keys.end());
    // unique drops neighbours alone, so the sort must come first. Two adopted assets can share a
    // key.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// Results come in key order, and assets that fail to load are left out.
std::vector<Asset*> ContentStore::LoadAssetsWithLabel(std::string_view label) {
    std::vector<Asset*> out;
    for (const auto& key : KeysWithLabel(label)) {
        if (Asset* a = LoadAsset(key)) out.push_back(a);
    }
    return out;
}

// Takes ownership of an asset made in code. The name serves as key when the asset has none yet.
// With fields null nothing is read, but OnLoad runs in both cases.
void ContentStore::Adopt(std::unique_ptr<Asset> asset, std::string name, std::vector<std::string> labels,
                         const nlohmann::json* fields) {
    asset->SetName(name);
    if (asset->_key.empty()) asset->_key = name;
    asset->_labels = std::move(labels);
    Asset* raw = asset.get();
    // Owned before its fields are read, so a field that refers to this asset's own key can find
    // it.
    _owned.push_back(std::move(asset));
    if (fields) {
        LinkTable links;
        ReadContext ctx;
        ctx.file = "asset made at run time";
        ctx.objectPath = raw->_key;
        ctx.content = this;
        ctx.links = &links;
        ContentBuilder builder(*this, links);
        builder.ReadObjectFields(*raw, *fields, ctx, true);
        links.ResolveAll();
    }
    raw->OnLoad();
}

std::vector<std::string> ContentStore::AllAssetKeys() const {
    Index();
    std::vector<std::string> keys;
    for (const auto& [key, entry] : _assets) keys.push_back(key);
    for (const auto& a : _owned) {
        if (!_assets.count(a->Key())) keys.push_back(a->Key());
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool ContentStore::SaveAssetFields(const Asset& asset, const nlohmann::json& fields) {
    Index();
    auto found = _assets.find(asset.Key());
    // The second test matters when an adopted asset shares its key with a file: saving it would
    // otherwise overwrite another asset's file.
    if (found == _assets.end() || found->second.loaded != &asset) {
        Log::Warn("Cannot save the asset '{}': it was not loaded from a content file", asset.Key());
        return false;
    }
    AssetEntry& entry = found->second;
    // A story's document is made up by IndexStoryFolder, and writing it out would replace the
    // script with JSON.
    if (entry.file.extension() == kStoryExtension) {
        Log::Warn("Cannot save the asset '{}': a story is written as a script, not as fields", asset.Key());
        return false;
    }
    // Edits a copy, so the entry still matches the file if writing fails. Top-level members not in
    // fields, such as "type" and "labels", are kept; a member that is given replaces the old value
    // whole.
    nlohmann::json document = entry.document;
    for (const auto& [name, value] : fields.items()) document[name] = value;
    // A whole new file replaces the old one, so a failed write leaves the old one as it was.
    std::filesystem::path temporary = entry.file;
    temporary += ".tmp";
    {
        // The block closes the stream before the rename, since Windows does not rename a file that
        // is open this way.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document.dump(2) << '\n';
        if (!out.flush()) {
            Log::Error("Cannot save the asset '{}': writing '{}' failed", asset.Key(), temporary.string());
            std::filesystem::remove(temporary);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, entry.file, error);
    if (error) {
        Log::Error("Cannot save the asset '{}' to '{}': {}", asset.Key(), entry.file.string(), error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    // Brought in line with the file, so a later load or save starts from the saved values.
    entry.document = std::move(document);
    return true;
}

// Unloads one asset but keeps its entry, so the next LoadAsset makes it anew from the stored
// document. A pointer the store does not own is ignored.
void ContentStore::Release(Asset* asset) {
    auto it = std::find_if(_owned.begin(), _owned.end(), [&](const auto& a) { return a.get() == asset; });
    if (it == _owned.end()) return;
    asset->OnUnload();
    for (auto& [key, entry] : _assets) {
        // Without this the entry would hand out a pointer to a freed asset.
        if (entry.loaded == asset) entry.loaded = nullptr;
    }
    _owned.erase(it);
}

void ContentStore::ReleaseAll() {
    // All assets hear of the unload before the first is freed, so OnUnload may still use another
    // asset.
    for (auto& a : _owned) a->OnUnload();
    for (auto& [key, entry] : _assets) entry.loaded = nullptr;
    _owned.clear();
}

template <class T>
std::shared_ptr<ContentOperation<T>> ContentStore::Defer(std::function<void(ContentOperation<T>&)> work) {
    auto op = std::make_shared<ContentOperation<T>>();
    op->_work = std::move(work);
    std::weak_ptr<ContentOperation<T>> weak = op;
    // The queue holds a weak pointer, so work whose operation has been dropped by everyone before
    // Pump is not run. The _done test stops Pump from running an operation that was completed
    // earlier.
    _pendingWork.push_back([weak] {
        if (auto o = weak.lock(); o && !o->_done) o->Complete();
    });
    return op;
}

std::shared_ptr<AssetOperation> ContentStore::LoadAssetAsync(std::string_view key) {
    // The key is copied because the caller's view may be gone when the work runs.
    return Defer<Asset*>([this, key = std::string(key)](AssetOperation& op) {
        op._result = LoadAsset(key);
        if (!op._result) op._error = "asset '" + key + "' failed to load";
    });
}

std::shared_ptr<AssetsOperation> ContentStore::LoadAssetsAsync(std::string_view label) {
    // A label that nothing carries gives an empty list and no error.
    return Defer<std::vector<Asset*>>(
        [this, label = std::string(label)](AssetsOperation& op) { op._result = LoadAssetsWithLabel(label); });
}

bool ContentStore::HasPrefab(std::string_view key) const {
    Index();
    return _prefabs.find(key) != _prefabs.end();
}

std::vector<std::string> ContentStore::AllPrefabKeys() const {
    Index();
    std::vector<std::string> keys;
    for (const auto& [key, path] : _prefabs) keys.push_back(key);
    return keys;
}

// Reads a prefab's document once and returns a pointer into the store's cache. A failed read is
// not cached, so the next call tries the file again; file is set even then.
const nlohmann::json* ContentStore::PrefabDocument(std::string_view key, std::filesystem::path* file) const {
    Index();
    auto it = _prefabs.find(key);
    if (it == _prefabs.end()) return nullptr;
    if (file) *file = it->second;
    auto cached = _prefabDocuments.find(key);
    if (cached == _prefabDocuments.end()) {
        auto document = ReadDocument(it->second);
        if (!document) return nullptr;
        cached = _prefabDocuments.emplace(std::string(key), std::move(*document)).first;
    }
    return &cached->second;
}

GameObject* ContentStore::Instantiate(std::string_view key, Transform* parent) {
    if (!HasPrefab(key)) {
        Log::Error("No prefab with key '{}'", key);
        return nullptr;
    }
    Engine& engine = Engine::Current();
    // Objects go to the parent's scene, or to the active one, which must exist when there is no
    // parent.
    Scene& scene = parent ? *parent->gameObject()->scene() : *engine.scenes().GetActiveScene();
    std::vector<GameObject*> roots = BuildLinked([&](ContentBuilder& builder, std::vector<GameObject*>& built) {
        // Under a persistent parent too, "/Path" links reach the scene being played.
        builder.SetRootScene(engine.scenes().GetActiveScene());
        // A one-node document that names the prefab lets BuildNode do the expanding.
        nlohmann::json instance = {{"prefab", std::string(key)}};
        if (GameObject* go = builder.BuildNode(instance, scene, parent, "prefab " + std::string(key), nullptr))
            built.push_back(go);
    });
    if (roots.empty()) return nullptr;
    // Woken only here, once BuildLinked has resolved the links and ended its suspension, so waking
    // code finds its references in place.
    engine.lifecycle().WakeSubtree(roots.front());
    return roots.front();
}

std::vector<GameObject*> ContentStore::InstantiateDocument(const nlohmann::json& nodes, Transform* parent,
                                                           const std::string& source) {
    Engine& engine = Engine::Current();
    Scene& scene = parent ? *parent->gameObject()->scene() : *engine.scenes().GetActiveScene();
    std::vector<GameObject*> roots = BuildLinked([&](ContentBuilder& builder, std::vector<GameObject*>& built) {
        builder.SetRootScene(engine.scenes().GetActiveScene());
        // A single node is treated as a list of one.
        const nlohmann::json list = nodes.is_array() ? nodes : nlohmann::json::array({nodes});
        for (const auto& node : list) {
            if (GameObject* go = builder.BuildNode(node, scene, parent, source, nullptr)) built.push_back(go);
        }
    });
    // Waking one root can run code that destroys another, so the loop holds references that turn
    // null rather than bare pointers.
    std::vector<Ref<GameObject>> order(roots.begin(), roots.end());
    for (auto& root : order) {
        if (GameObject* go = root.Get()) engine.lifecycle().WakeSubtree(go);
    }
    return roots;
}

std::shared_ptr<InstantiateOperation> ContentStore::InstantiateAsync(std::string_view key, Transform* parent) {
    Ref<Transform> parentRef = parent;
    // Tells a parent destroyed in the meantime from none given; both are null later, and the first
    // must not put the object at the top of the active scene.
    bool hadParent = parent != nullptr;
    return Defer<GameObject*>([this, key = std::string(key), parentRef, hadParent](InstantiateOperation& op) {
        if (hadParent && !parentRef) {
            op._error = "the parent of '" + key + "' was destroyed before it was made";
            return;
        }
        op._result = Instantiate(key, parentRef.Get());
        if (!op._result) op._error = "prefab '" + key + "' failed to instantiate";
    });
}

// Goes by the build list, not by whether the scene's file exists.
bool ContentStore::HasScene(std::string_view name) const { return BuildIndexOf(name) >= 0; }

int ContentStore::BuildIndexOf(std::string_view name) const {
    Index();
    auto it = std::find(_build.begin(), _build.end(), name);
    return it == _build.end() ? -1 : static_cast<int>(it - _build.begin());
}

// An index out of range gives an empty text.
std::string ContentStore::SceneNameAt(int buildIndex) const {
    Index();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_build.size())) return {};
    return _build[static_cast<size_t>(buildIndex)];
}

int ContentStore::SceneCount() const {
    Index();
    return static_cast<int>(_build.size());
}

// Returns the roots in file order and still asleep. InspectScene relies on that, because it
// destroys them unwoken. An unreadable or malformed file is logged and gives an empty list.
std::vector<GameObject*> ContentStore::BuildScene(Scene& scene) {
    std::filesystem::path file = SceneFile(scene.name());
    auto document = ReadDocument(file);
    if (!document) return {};
    auto objects = document->find("objects");
    if (!document->is_object() || objects == document->end() || !objects->is_array()) {
        Log::Error("{}: a scene needs an \"objects\" list", file.string());
        return {};
    }
    return BuildLinked([&](ContentBuilder& builder, std::vector<GameObject*>& roots) {
        for (const auto& node : *objects) {
            if (GameObject* go = builder.BuildNode(node, scene, nullptr, file.string(), nullptr)) roots.push_back(go);
        }
    });
}

bool ContentStore::InspectScene(std::string_view name, const InspectRoots& look) {
    if (!HasScene(name)) {
        Log::Error("Scene '{}' is not in the build list", name);
        return false;
    }
    // The scene is a local and its objects are destroyed before it goes, so look must not keep
    // pointers to them.
    Scene aside{std::string(name), BuildIndexOf(name)};
    Inspect(BuildScene(aside), look);
    return true;
}

bool ContentStore::InspectPrefab(std::string_view key, const InspectRoots& look) {
    if (!HasPrefab(key)) {
        Log::Error("No prefab with key '{}'", key);
        return false;
    }
    Scene aside{"prefab " + std::string(key), -1};
    Inspect(BuildLinked([&](ContentBuilder& builder, std::vector<GameObject*>& built) {
                // A prefab on its own has no scene around it for "/Path" links to reach.
                builder.LeaveRootPathsUnchecked();
                nlohmann::json instance = {{"prefab", std::string(key)}};
                if (GameObject* go = builder.BuildNode(instance, aside, nullptr, "prefab " + std::string(key), nullptr))
                    built.push_back(go);
            }),
            look);
    return true;
}

std::vector<GameObject*> ContentStore::BuildLinked(const std::function<void(ContentBuilder&, std::vector<GameObject*>&)>& build) {
    std::vector<GameObject*> roots;
    LinkTable links;
    // Holds back waking until this function returns, so no object runs its own code while the tree
    // is half built.
    Lifecycle::WakeSuspension suspend(Engine::Current().lifecycle());
    ContentBuilder builder(*this, links);
    build(builder, roots);
    // Links are resolved after all nodes exist, so a node can refer to one that comes later in the
    // document.
    links.ResolveAll();
    builder.FinishBuild();
    return roots;
}

void ContentStore::Inspect(const std::vector<GameObject*>& roots, const InspectRoots& look) {
    if (look) look(roots);
    // Never woken, so in none of the lifecycle's lists: they can go at once, whenever this runs.
    Lifecycle& lifecycle = Engine::Current().lifecycle();
    for (GameObject* root : roots) lifecycle.DestroyUnwoken(root);
}

void ContentStore::SetContentServerUrl(std::string url) { _remote->SetServerUrl(std::move(url)); }

const std::string& ContentStore::ContentServerUrl() const { return _remote->ServerUrl(); }

std::filesystem::path ContentStore::CacheDirectory() const { return _remote->CacheDirectory(); }

std::shared_ptr<InitializeOperation> ContentStore::InitializeAsync() { return _remote->Initialize(); }

std::shared_ptr<DownloadSizeOperation> ContentStore::GetDownloadSizeAsync(std::string_view label) {
    return _remote->DownloadSize(std::string(label));
}

int64_t ContentStore::GetDownloadSize(std::string_view label) const {
    // Blocks until the operation that GetDownloadSizeAsync returns has finished.
    return _remote->DownloadSize(std::string(label))->WaitForCompletion();
}

std::shared_ptr<CatalogUpdateOperation> ContentStore::CheckForCatalogUpdates() { return _remote->CheckForCatalogUpdates(); }

std::shared_ptr<DownloadOperation> ContentStore::DownloadDependenciesAsync(std::string_view label) {
    return _remote->DownloadDependencies(std::string(label));
}

bool ContentStore::HasLabelOnDevice(std::string_view label) const { return _remote->HasLabelOnDevice(std::string(label)); }

void ContentStore::Pump() {
    std::vector<std::function<void()>> work;
    // Swapping empties the queue first: work that queues more work adds to the new list, which
    // waits for the next Pump, and the loop's vector does not change under it.
    work.swap(_pendingWork);
    for (auto& w : work) w();
}

// Checks content by using it: loads every indexed asset, then builds each prefab and each listed
// scene and destroys them again. The result counts log lines at error level or above, not files,
// so one scene that logs three errors adds 3. The assets stay loaded afterwards.
int ContentStore::Validate() {
    Index();
    int errors = 0;
    LogCapture capture;
    for (auto& [key, entry] : _assets) LoadEntry(entry);
    for (const auto& [key, path] : _prefabs) {
        const nlohmann::json* document = PrefabDocument(key);
        // ReadDocument has already logged the failure, so it is in the count.
        if (!document) continue;
        const std::string file = path.string();
        Scene aside("validation", -1);
        // With no look function Inspect does nothing but destroy what was built; the errors come
        // from the building itself.
        Inspect(BuildLinked([&](ContentBuilder& builder, std::vector<GameObject*>& roots) {
                    builder.LeaveRootPathsUnchecked();
                    if (GameObject* go = builder.BuildNode(*document, aside, nullptr, file, nullptr, true))
                        roots.push_back(go);
                }),
                nullptr);
    }
    for (const auto& name : _build) InspectScene(name, nullptr);
    for (const auto& line : capture.Lines()) {
        if (line.level >= spdlog::level::err) ++errors;
    }
    return errors;
}

}  // namespace engine
