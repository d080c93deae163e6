/*
 * Checks that a key made at run time gets a fresh, well-formed id each time it is generated, and
 * that a check over the content reports blank ids and ids shared between scenes.
 */
#include "core/save/UniqueKey.h"
#include "core/save/UniqueKeyCheck.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/util/Guid.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <regex>

using namespace engine;

namespace game {
namespace {

class UniqueKeyTest : public testsupport::GameStateTest {};

TEST_F(UniqueKeyTest, AnObjectPlacedAtRunTimeTakesAFreshLowerCaseGuid) {
    auto* key = GameObject::Create("Spawned Chest")->AddComponent<UniqueKey>();
    key->GenerateRuntimePlacedKey();
    // Held as a separate string so that the second generation cannot change the value being
    // compared.
    std::string first = key->Id();
    key->GenerateRuntimePlacedKey();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    EXPECT_NE(key->Id(), first);
}

TEST_F(UniqueKeyTest, TheContentCheckReportsBlankIdsAndIdsRepeatedInAnyScene) {
    auto problems = UniqueKeyCheck::Run(Engine().content());
    // The whole list is compared, so order and wording matter. A repeat is reported on the later
    // object and names the earlier one that holds the same id.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "The UniqueKey of 'Shed/Shelf' in scene 'Meadow' has no Id",
                            "The UniqueKey of 'Crane' in scene 'Harbor' repeats the Id "
                            "'11111111-1111-4111-8111-111111111111' of 'Gate' in scene 'Meadow'",
                            "The UniqueKey of 'Chest C' in scene 'Harbor' repeats the Id "
                            "'5f0c2a4e-0000-4000-8000-00000000c0de' of 'Chest A' in scene 'Meadow'",
                        }));
    EXPECT_EQ(FindObjectOfType<UniqueKey>(true), nullptr);  // nothing built is left behind
}

}  // namespace
}  // namespace game
