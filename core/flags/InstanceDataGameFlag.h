#pragma once

#include "core/flags/InstanceDataMap.h"
#include "core/flags/TypedGameFlag.h"
#include "engine/Log.h"
#include "engine/serialization/JsonSerializer.h"

#include <memory>
#include <string>
#include <string_view>

namespace game {

/// A flag holding a map from instance id to an InstanceData<T> record, stored as the records'
/// compact JSON texts joined by "|". The map is absent (null) until bound or set.
template <class I, class T>
class InstanceDataGameFlag : public TypedGameFlag<std::shared_ptr<InstanceDataMap<I>>> {
public:
    using Map = InstanceDataMap<I>;

    /// Splits at "|" (empty pieces dropped) and reads each piece as a record. A piece that is
    /// not a record, or an id given twice, is logged and leaves flag and record unchanged.
    void SetFromData(const std::string& text) override {
        auto map = std::make_shared<Map>();
        std::string problem;
        if (!ReadPieces(text, *map, problem)) {
            engine::Log::Error("Failed to parse data for flag " + this->name() + ": " + text);
            engine::Log::Error(problem);
            return;
        }
        this->Set(std::move(map));
    }

    void Reset() override { this->Set(std::make_shared<Map>()); }

    /// The data stored for the instance: true with it when there is an entry, else false with
    /// T's default.
    bool GetData(const std::string& instanceId, T& data) {
        if (!this->Value()) Reset();
        if (I* entry = this->Value()->Find(instanceId)) {
            data = entry->Data;
            return true;
        }
        data = T{};
        return false;
    }

    /// Stores the data for the instance and writes the flag (record text and change events).
    void SetData(const std::string& instanceId, T data) {
        if (!this->Value()) Reset();
        std::shared_ptr<Map> map = this->Value();
        I* entry = map->Find(instanceId);
        if (!entry) {
            I record;
            record.InstanceID = instanceId;
            map->Add(std::move(record));
            entry = map->Find(instanceId);
        }
        entry->Data = std::move(data);
        this->Set(std::move(map));
    }

protected:
    std::string SerializeValue() const override {
        std::string text;
        if (!this->Value()) return text;
        for (const I& entry : *this->Value()) {
            if (!text.empty()) text += '|';
            text += engine::ToJson(entry);
        }
        return text;
    }

private:
    static bool ReadPieces(std::string_view text, Map& map, std::string& problem) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('|', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view piece = text.substr(start, end - start);
            start = end + 1;
            if (piece.empty()) continue;
            I record;
            if (!engine::FromJson(piece, record, &problem)) return false;
            std::string id = record.InstanceID;
            if (!map.Add(std::move(record))) {
                problem = "the instance id '" + id + "' is given twice";
                return false;
            }
        }
        return true;
    }
};

}  // namespace game
