/*
 * Builds scene objects from JSON written in a test and turns builder errors into test failures, so
 * a badly written snippet can't pass unnoticed.
 */
#include "support/ContentSnippet.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/serialization/internal/TypeRegistry.h"

namespace testsupport {

namespace {

constexpr const char* kSource = "test snippet";

}  // namespace

engine::GameObject* BuildFromJson(const nlohmann::json& snippet, engine::Transform* parent) {
    // Capturing has to start before the build. Only errors whose text begins with the source name
    // given to the builder count against the snippet; other log lines are ignored.
    engine::LogCapture log;
    std::vector<engine::GameObject*> roots = engine::ContentStore::Instance().InstantiateDocument(snippet, parent, kSource);
    // A snippet the builder finds fault with is a mistake of the test, not a case it tests.
    for (const auto& line : log.Lines()) {
        if (line.level >= spdlog::level::err && line.text.starts_with(kSource))
            ADD_FAILURE() << line.text << "\nin " << snippet.dump();
    }
    if (roots.empty()) {
        ADD_FAILURE() << "the snippet built nothing: " << snippet.dump();
        return nullptr;
    }
    return roots.front();
}

std::string TypeName(std::type_index type) {
    const engine::TypeInfo* info = engine::TypeRegistry::Of(type);
    if (!info) {
        ADD_FAILURE() << type.name() << " is not registered (ENGINE_COMPONENT)";
        return {};
    }
    return info->name;
}

}  // namespace testsupport
