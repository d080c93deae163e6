#pragma once

#include "engine/content/Asset.h"
#include "engine/narrative/StoryScript.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::narrative {

/// A story script as content: the store makes one of every file in content/stories/ (key
/// "stories/<name>"), and it compiles when it loads. A script with errors logs each one,
/// naming the file and the line, and has no compiled script: a story made from it has ended
/// before it starts.
class StoryAsset : public Asset {
public:
    /// The compiled script, or null when it did not compile.
    std::shared_ptr<const StoryScript> Script() const { return _script; }
    const std::vector<std::string>& Errors() const { return _errors; }
    const std::string& Text() const { return _source; }

    void OnLoad() override;

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("Source", _source);
        f("SourceFile", _sourceFile);
    }

private:
    std::string _source;
    std::string _sourceFile;
    std::shared_ptr<const StoryScript> _script;
    std::vector<std::string> _errors;
};

}  // namespace engine::narrative
