#pragma once

#include "engine/util/Random.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A uniform shuffle as the game's content expects it: every item gets a fresh random key from
/// 0 to 1 (both ends possible) and the items are sorted by key, stably, so items with equal
/// keys keep their order.
class RandomOrder {
public:
    using KeySource = std::function<float()>;

    /// The items in random order; keys come from Random::Value unless a source is given.
    template <class T>
    static std::vector<T> Shuffle(std::vector<T> items, const KeySource& keys = Random::Value) {
        std::vector<std::pair<float, size_t>> order;
        order.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) order.emplace_back(keys(), i);
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        out.reserve(items.size());
        for (const auto& [key, index] : order) out.push_back(std::move(items[index]));
        return out;
    }
};

}  // namespace engine
