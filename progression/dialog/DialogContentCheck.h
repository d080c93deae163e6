#pragma once

#include <string>
#include <vector>

namespace engine {
class Asset;
class ContentStore;
}  // namespace engine

namespace game {

/// The rules every conversation script keeps: it declares each global of the globals story
/// with the same kind (so the shared flags reach every conversation), and neither a global
/// nor an "F." tag names a currency, whose earned and spent totals only move when a payout
/// modifies it. An "F." or "R." tag also needs its name and its value or reaction.
class DialogContentCheck {
public:
    /// The key of the story that declares the shared globals.
    static constexpr const char* kGlobalsKey = "stories/Globals";

    /// Over the given assets: the stories among them, against the globals story and the
    /// currencies among them. Each problem names the story, the line and what is wrong.
    static std::vector<std::string> Find(const std::vector<engine::Asset*>& assets);
    /// Over every asset of the content; each problem is also logged as an error.
    static std::vector<std::string> Run(engine::ContentStore& content);
};

}  // namespace game
