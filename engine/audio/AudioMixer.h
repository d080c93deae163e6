#pragma once

#include "engine/content/Asset.h"
#include "engine/content/AssetRef.h"

#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup;
class AudioMixerSnapshot;

/// The mixer layout as content authors it: its groups ("music", "sfx") and the snapshots of
/// them, found by asset name.
class AudioMixer : public Asset {
public:
    AudioMixerGroup* FindGroup(std::string_view groupName) const;
    AudioMixerSnapshot* FindSnapshot(std::string_view snapshotName) const;
    const std::vector<AssetRef<AudioMixerGroup>>& groups() const { return _groups; }
    const std::vector<AssetRef<AudioMixerSnapshot>>& snapshots() const { return _snapshots; }

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("_groups", _groups);
        f("_snapshots", _snapshots);
    }

private:
    std::vector<AssetRef<AudioMixerGroup>> _groups;
    std::vector<AssetRef<AudioMixerSnapshot>> _snapshots;
};

}  // namespace engine
