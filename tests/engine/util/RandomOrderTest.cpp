/*
 * Checks that shuffling is a stable sort by one key per item. Scripted keys pin the exact order,
 * ties included, while the default keys, which follow the seed of Random, must give a repeatable
 * permutation.
 */
#include "engine/util/Random.h"
#include "engine/util/RandomOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::RandomOrder;

namespace {

/// Hands out the given keys in turn.
RandomOrder::KeySource Keys(std::vector<float> keys) {
    // The counter sits behind a shared pointer, so copies of the returned function draw from one
    // sequence. The index wraps at the number of keys, which therefore must not be zero.
    auto next = std::make_shared<size_t>(0);
    return [keys = std::move(keys), next] { return keys[(*next)++ % keys.size()]; };
}

TEST(RandomOrderTest, ItemsAreSortedByTheirKeysAndEqualKeysKeepTheirOrder) {
    const std::vector<std::string> items{"a", "b", "c", "d", "e"};
    struct Case {
        std::vector<float> keys;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {{0.9f, 0.1f, 0.5f, 0.3f, 0.7f}, {"b", "d", "c", "e", "a"}},
        {{1.0f, 0.0f, 1.0f, 0.0f, 0.5f}, {"b", "d", "e", "a", "c"}},  // both ends drawn, ties stay in order
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) EXPECT_EQ(RandomOrder::Shuffle(items, Keys(c.keys)), c.order);
}

TEST(RandomOrderTest, TheDefaultKeysShuffleEveryItemExactlyOnceAndRepeatAfterASeed) {
    std::vector<int> items(50);
    for (int i = 0; i < 50; ++i) items[i] = i;
    engine::Random::Seed(42);
    std::vector<int> first = RandomOrder::Shuffle(items);
    engine::Random::Seed(42);
    EXPECT_EQ(RandomOrder::Shuffle(items), first);
    EXPECT_NE(first, items);
    // The items began in ascending order, so sorting the shuffled copy must give them back; a lost
    // or doubled item would show here.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, items);
}

}  // namespace
