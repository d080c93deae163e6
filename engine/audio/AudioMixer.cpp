/*
 * Looks up a mixer's groups and snapshots by asset name, with one linear search shared by both
 * lists.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/serialization/Register.h"

namespace engine {

ENGINE_ASSET(AudioMixer);

namespace {
template <class T>
T* FindByName(const std::vector<AssetRef<T>>& list, std::string_view name) {
    for (const auto& ref : list) {
        // Unset references are skipped, and of two assets with the same name the first listed
        // wins.
        if (ref && ref->name() == name) return ref.Get();
    }
    return nullptr;
}
}  // namespace

AudioMixerGroup* AudioMixer::FindGroup(std::string_view groupName) const { return FindByName(_groups, groupName); }

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view snapshotName) const {
    return FindByName(_snapshots, snapshotName);
}

}  // namespace engine
