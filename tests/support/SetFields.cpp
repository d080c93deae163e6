/*
 * Reads JSON into one object through a ContentBuilder, with a context that names the content store
 * and the active scene, then resolves the links gathered on the way.
 */
#include "support/SetFields.h"

#include "engine/content/internal/ContentBuilder.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace testsupport {

void SetFields(engine::Object& object, const nlohmann::json& fields) {
    engine::LinkTable links;
    engine::ReadContext ctx;
    ctx.file = "test";
    ctx.content = &engine::ContentStore::Instance();
    ctx.links = &links;
    ctx.scopeScene = engine::SceneManager::Instance().GetActiveScene();
    // An object that is no component is read without a holder or path.
    if (auto* c = dynamic_cast<engine::Component*>(&object)) {
        ctx.holder = c->gameObject();
        ctx.objectPath = c->gameObject()->Path();
    }
    engine::ContentBuilder builder(*ctx.content, links);
    builder.ReadObjectFields(object, fields, ctx, true);
    // The table ends with this call, so its links must be resolved before returning.
    links.ResolveAll();
}

}  // namespace testsupport
