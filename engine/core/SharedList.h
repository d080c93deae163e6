#pragma once

#include "engine/serialization/FieldCodec.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

/// A list of shared saved records. The list itself is shared too: copies of a SharedList see
/// the same records, and appending never invalidates a record another owner holds (the flag,
/// the save's list and the upload queue keep the very same objects).
template <class T>
class SharedList {
public:
    using Item = std::shared_ptr<T>;

    SharedList() : _items(std::make_shared<std::vector<Item>>()) {}

    size_t size() const { return _items->size(); }
    bool empty() const { return _items->empty(); }
    const Item& operator[](size_t i) const { return (*_items)[i]; }
    auto begin() const { return _items->begin(); }
    auto end() const { return _items->end(); }

    void Add(Item item) { _items->push_back(std::move(item)); }
    void Clear() { _items->clear(); }
    bool Remove(const Item& item) { return std::erase(*_items, item) > 0; }
    template <class Pred>
    Item Find(Pred pred) const {
        auto it = std::find_if(_items->begin(), _items->end(), pred);
        return it == _items->end() ? nullptr : *it;
    }
    bool Contains(const Item& item) const { return std::find(_items->begin(), _items->end(), item) != _items->end(); }
    /// Whether two lists are the same list object.
    bool SameAs(const SharedList& other) const { return _items == other._items; }
    std::vector<Item>& Items() { return *_items; }
    const std::vector<Item>& Items() const { return *_items; }

    friend void ReadField(const nlohmann::json& j, SharedList& list, ReadContext& ctx, std::string_view field) {
        ReadValue(j, *list._items, ctx, field);
    }
    friend void WriteField(JsonWriter& w, const SharedList& list) { WriteValue(w, *list._items); }

private:
    std::shared_ptr<std::vector<Item>> _items;
};

}  // namespace engine
