// Compiles each input as a story script and, when it compiles, runs it: every line, taking the
// first choice each time, for a bounded number of steps. A bad script must end in compile
// errors or a story that ends with a logged fault, never in a crash or a sanitizer report.
// Run through scripts/fuzz, seeded with the shipped stories.

#include "engine/Log.h"
#include "engine/narrative/Story.h"
#include "engine/narrative/StoryScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

/// Enough lines and choices to walk a conversation's branches; loops in a script go on forever.
constexpr int kMaxTurns = 200;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetLevel(spdlog::level::critical);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    auto script = engine::narrative::StoryScript::Compile(text, "fuzz.story", errors);
    if (!script) return 0;
    engine::narrative::Story story(script);
    for (int turn = 0; turn < kMaxTurns && !story.HasEnded(); ++turn) {
        if (story.CanContinue()) {
            story.Continue();
        } else if (!story.CurrentChoices().empty()) {
            story.ChooseChoiceIndex(0);
        } else {
            break;
        }
    }
    for (const std::string& name : story.GlobalNames()) (void)story.GetGlobal(name);
    return 0;
}
