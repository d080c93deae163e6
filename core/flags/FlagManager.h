#pragma once

#include "core/flags/GameFlag.h"
#include "core/flags/GameFlagData.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedList.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

/// Keeps every game flag (the assets labelled "default"), finds them by name, binds them to
/// the save's records and resets them. Lives on the persistent game root; its own static
/// Instance keeps the first copy.
class FlagManager : public engine::Component {
public:
    static inline engine::Ref<FlagManager> Instance;

    /// Raised for every flag at every bind, with the record it is bound to (found or created).
    static inline engine::Event<std::shared_ptr<GameFlagData>> NewFlagAdded;
    /// Raised once a bind has gone through every flag.
    static inline engine::Event<> BindComplete;

    /// True once the flags are loaded (the first frame after the manager wakes).
    bool Inited() const { return _inited; }

    /// The flag whose blank-free asset name equals the name with its blanks removed; logs
    /// "Flag not found " with the name as given and returns null when there is none.
    GameFlag* Get(std::string_view name) const;
    /// Sets the flag of exactly this name from a stored text; blanks are not removed.
    void Set(std::string_view name, const std::string& text) const;
    /// Modify on the integer flag of exactly this name; anything else is ignored silently.
    void Modify(std::string_view name, int32_t amount) const;

    /// Binds every flag to its record in the list (changed in place: missing records are
    /// appended). Waits for the flags to load first; when they are loaded the whole bind runs
    /// inside this call. The returned routine is done once BindComplete has been raised.
    engine::Routine Bind(engine::SharedList<GameFlagData> records);
    /// Every flag takes its reset value; the records stay bound.
    void Reset();

    /// Every flag in load order.
    std::vector<GameFlag*> AllFlags() const;

    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Set", &FlagManager::SetFromAuthoredCall);
        m("Modify", &FlagManager::ModifyFromAuthoredCall);
    }

    void Awake() override;
    void Start() override;

private:
    engine::Routine BindRoutine(engine::SharedList<GameFlagData> records);
    void BindAll(engine::SharedList<GameFlagData>& records);
    /// Logs, once a bind, the records that bind to nothing and are kept as they are: later
    /// records of a name and records without one.
    static void ReportOddRecords(const std::map<std::string_view, size_t>& repeated, size_t nameless);
    void LoadFlags();
    GameFlag* FindExact(std::string_view name) const;
    void SetFromAuthoredCall(std::string name, std::string text) { Set(name, text); }
    void ModifyFromAuthoredCall(std::string name, int32_t amount) { Modify(name, amount); }

    std::vector<engine::Ref<GameFlag>> _allFlags;
    std::unordered_map<std::string, engine::Ref<GameFlag>> _flagsByName;
    std::shared_ptr<engine::AssetsOperation> _flagLoad;
    bool _inited = false;
};

}  // namespace game
