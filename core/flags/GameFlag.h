#pragma once

#include "core/flags/GameFlagData.h"
#include "engine/content/Asset.h"
#include "engine/events/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// A typed piece of progress held as an authored asset under its asset name, bound at start
/// to one stored record. Every write rewrites the record's text and raises the change events.
class GameFlag : public engine::Asset {
public:
    /// Where a saved text that does not read as the flag's kind is kept, under this prefix and
    /// the flag's name (".1", ".2", ... for later ones): the bind rewrites the record in normal
    /// form, and the original must not be lost. Never inside the save itself.
    static constexpr const char* kUnreadablePrefix = "GameFlagDatas.unreadable.";

    /// Raised after every write, also when the value did not change.
    engine::Event<> Changed;
    engine::Event<GameFlag*> FlagChanged;

    /// The bound record; null until bound.
    const std::shared_ptr<game::GameFlagData>& GameFlagData() const { return _gameFlagData; }

    /// Sets the value from a stored text.
    virtual void SetFromData(const std::string& text) = 0;
    /// Sets the kind's reset value.
    virtual void Reset() = 0;

    /// Raises Changed, then FlagChanged with this flag.
    void SendChanged();
    /// Binds the record and sets the value from its text; only the flag manager calls it.
    void Bind(std::shared_ptr<game::GameFlagData> record);

    /// The text of a value written while no record was bound, if any; a record made for this
    /// flag at bind starts from it so the write is not lost.
    const std::optional<std::string>& UnboundText() const { return _unboundText; }

protected:
    /// Whether a stored text reads as a value of this kind (an empty text is no value at all,
    /// and reads); kinds whose SetFromData keeps the value for other texts say which.
    virtual bool ReadsAsValue(const std::string&) const { return true; }
    /// Stores the text in the bound record, or keeps it aside (and says so) when unbound.
    void StoreText(std::string text);
    void ForgetUnboundText() { _unboundText.reset(); }

private:
    std::shared_ptr<game::GameFlagData> _gameFlagData;
    std::optional<std::string> _unboundText;

    void KeepUnreadable(const std::string& text) const;
};

}  // namespace game
