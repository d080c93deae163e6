/*
 * Compiles a story's text on load and logs each error reported.
 */
#include "engine/narrative/StoryAsset.h"

#include "engine/Log.h"
#include "engine/serialization/Register.h"
#include "engine/util/LogExcerpt.h"

namespace engine::narrative {

ENGINE_ASSET(StoryAsset);

void StoryAsset::OnLoad() {
    _errors.clear();
    // Without a source file, the asset's key names the script in messages.
    _script = StoryScript::Compile(_source, _sourceFile.empty() ? Key() : _sourceFile, _errors);
    for (const std::string& error : _errors) Log::Error("{}", LogExcerpt(error));
}

}  // namespace engine::narrative
