/*
 * Checks pickups that raise events when the player touches them, persistent ones whose collected
 * state lives in saved records, and limited items guarded by a game flag. Touches go through real
 * trigger volumes and physics steps, not direct calls. A persistent pickup finds its record by a
 * key built from a UniqueKey's Id and its own object name. CollectionManager::Bind joins the two:
 * it appends missing records to the shared saved list and hides pickups already marked as
 * collected. Tests differ mainly in whether the touch comes before or after that bind.
 */
#include "core/flags/BoolGameFlag.h"
#include "core/save/UniqueKey.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/GameStateFixture.h"
#include "world/pickups/CollectionManager.h"
#include "world/pickups/LimitedItem.h"
#include "world/pickups/PersistentPickup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace game {
namespace {

using Lines = std::vector<std::string>;

/// A shelf with a UniqueKey, the pickups on it, a collection manager and a walker that steps
/// into a pickup and out again.
class PickupTest : public testsupport::GameStateTest {
protected:
    static constexpr float kFixed = 0.02f;
    static constexpr const char* kShelfId = "5f0c2a4e-0000-4000-8000-0000000051e1";

    // The shelf gets its Id here, before any test asks for a key, so pickups placed under it have
    // keys starting with kShelfId.
    PickupTest() {
        shelf = GameObject::Create("Shelf");
        testsupport::SetFields(*shelf->AddComponent<UniqueKey>(), {{"Id", kShelfId}});
        root = testsupport::MakeGameRoot({"CollectionManager"});
        collection = root->GetComponentInChildren<CollectionManager>();
    }

    /// A 1 x 1 x 1 trigger volume at x under the parent, with the component on it.
    template <class T>
    T* Volume(const std::string& name, float x, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent);
        // Callers space boxes 2 apart along x, which leaves one unit free between neighbours: one
        // at 0 ends at 0.5 and the next begins at 1.5.
        go->transform()->SetPosition({x, 1, 0});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({1, 1, 1});
        box->SetIsTrigger(true);
        return go->AddComponent<T>();
    }
    PersistentPickup* OnShelf(const std::string& name, float x) {
        return Volume<PersistentPickup>(name, x, shelf->transform());
    }
    /// A kinematic capsule with the tag that stands on the component's object for a few physics
    /// steps and leaves.
    void Touch(const Component* target, const std::string& tag = "Player") {
        GameObject* walker = GameObject::Create(tag);
        walker->SetTag(tag);
        walker->transform()->SetPosition(target->transform()->position());
        walker->AddComponent<CapsuleCollider>();
        // Kinematic, so gravity does not pull the walker out of the volume during the steps.
        walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Step(3, kFixed);
        // Moving far up and stepping again ends the overlap before the walker is destroyed, so a
        // later Touch is a fresh entry. The last Step lets the destruction go through.
        walker->transform()->SetPosition({0, 100, 0});
        Step(3, kFixed);
        Object::Destroy(walker);
        Step();
    }
    /// The limited item's flag, bound to a saved record when it was taken in an earlier visit.
    BoolGameFlag* KeyTakenFlag(bool takenBefore) {
        auto* flag = MakeFlag<BoolGameFlag>("GoldenKeyTaken");
        testsupport::AddManagers(root, {"FlagManager"});
        auto* flags = FlagManager::Instance.Get();
        Step();
        SharedList<GameFlagData> records;
        if (takenBefore) records.Add(std::make_shared<GameFlagData>(GameFlagData{"", "GoldenKeyTaken", "True"}));
        // Bind is called even when the list is empty, so the flag is bound in both cases. An
        // earlier visit is a record holding the text "True" under the flag's name.
        flags->Bind(records);
        Step();
        return flag;
    }
    static std::shared_ptr<CollectibleData> Record(const std::string& key, bool collected) {
        // The name "old" differs from the pickups' object names, which sets these records apart
        // from ones a bind creates.
        return std::make_shared<CollectibleData>(CollectibleData{key, "old", collected});
    }

    GameObject* root = nullptr;
    GameObject* shelf = nullptr;
    CollectionManager* collection = nullptr;
    // Bind appends to this list itself, so tests read new records from it afterwards, after any
    // they added beforehand.
    SharedList<CollectibleData> saved;
    Lines log;
};

TEST_F(PickupTest, ThePlayersTouchRaisesTheAuthoredListThenTheCodeEventAndLeavesTheObjectAlone) {
    auto* pickup = Volume<Pickup>("Coin", 0);
    pickup->OnPickedUp.AddListener([this] { log.push_back("authored"); });
    auto sub = pickup->PickedUp.Subscribe([this] { log.push_back("code"); });

    // A touch by another tag raises neither event.
    Touch(pickup, "Cat");
    EXPECT_EQ(log, Lines{});
    Touch(pickup);
    EXPECT_EQ(log, (Lines{"authored", "code"}));
    EXPECT_TRUE(pickup->gameObject()->activeSelf());

    pickup->Disable();
    Touch(pickup);
    pickup->Enable();
    Touch(pickup);
    // The first player touch logs two entries, the one while disabled none, and the one after
    // enabling two more: 2 + 0 + 2 = 4.
    EXPECT_EQ(log.size(), 4u) << "a switched-off collider is not touched";

    pickup->gameObject()->SetActive(false);
    // Reset also brings back an object that something else switched off.
    pickup->Reset();
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
}

TEST_F(PickupTest, TheKeyIsTheNearestUniqueKeyAboveThePickupOrAnErrorKeyNamingItsTopObject) {
    GameObject* top = GameObject::Create("Street");
    shelf->transform()->SetParent(top->transform());
    PersistentPickup* sock = OnShelf("Sock", 0);
    EXPECT_EQ(sock->Key(), std::string(kShelfId) + " - Sock");

    // The search for a UniqueKey starts at the pickup's own object, so this one wins over the
    // shelf's.
    testsupport::SetFields(*sock->gameObject()->AddComponent<UniqueKey>(), {{"Id", "own"}});
    EXPECT_EQ(sock->Key(), "own - Sock");

    auto* loose = Volume<PersistentPickup>("Whistle", 0, GameObject::Create("Bin")->transform());
    // Neither Bin nor Street has a UniqueKey, so the error key is used. It names the topmost
    // object, Street, and not the direct parent.
    loose->transform()->parent()->SetParent(top->transform());
    EXPECT_EQ(loose->Key(), "ERROR- Street - Whistle");
    loose->gameObject()->SetName("Horn");
    EXPECT_EQ(loose->Key(), "ERROR- Street - Horn") << "worked out again on every call";
}

TEST_F(PickupTest, BindingAppendsOneUncollectedRecordPerNewKeyOnceAndSharesARepeatedKey) {
    const std::string key = std::string(kShelfId) + " - ";
    OnShelf("Sock", 0);
    OnShelf("Duck", 2);
    OnShelf("Whistle", 4)->gameObject()->SetActive(false);
    PersistentPickup* twin = Volume<PersistentPickup>("Sock", 6, shelf->transform());
    auto otherScene = Record("another zone - Kite", true);
    saved.Add(otherScene);

    collection->Bind(saved);
    // One record was there already, and four pickups add three: Sock, Duck and Whistle. The second
    // Sock has the same key and gets no record of its own.
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[0], otherScene);
    // Starts at 1 because index 0 is the other scene's record, whose key does not begin with the
    // shelf's Id.
    for (size_t i = 1; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i]->Key, key + saved[i]->Name);
        EXPECT_FALSE(saved[i]->Collected);
    }
    EXPECT_EQ(saved[1]->Name, "Sock");
    EXPECT_EQ(saved[3]->Name, "Whistle") << "inactive pickups are bound too";
    EXPECT_EQ(twin->Data(), saved[1]) << "two pickups with one key share its record";

    // Copies the shared pointers, so the comparison below is by identity. A second bind that
    // swapped in equal but new records would fail it.
    std::vector<std::shared_ptr<CollectibleData>> first(saved.begin(), saved.end());
    collection->Bind(saved);
    EXPECT_EQ(std::vector(saved.begin(), saved.end()), first) << "a second bind appends nothing";
    EXPECT_TRUE(otherScene->Collected) << "another scene's record is left alone";
}

TEST_F(PickupTest, ACollectedRecordHidesItsPickupAtTheBindAndTouchingOneMarksItsRecord) {
    PersistentPickup* taken = OnShelf("Sock", 0);
    PersistentPickup* waiting = OnShelf("Duck", 2);
    // The record takes its key from the pickup itself, so the bind is sure to match them. Duck has
    // none yet and gets the appended saved[1].
    saved.Add(Record(taken->Key(), true));

    collection->Bind(saved);
    EXPECT_FALSE(taken->gameObject()->activeSelf());
    EXPECT_TRUE(taken->Collected());
    EXPECT_TRUE(waiting->gameObject()->activeSelf());

    Touch(waiting);
    EXPECT_TRUE(waiting->Collected());
    EXPECT_TRUE(saved[1]->Collected);

    // Undoes both effects of being collected: the object is shown again and the flag in its saved
    // record is cleared.
    taken->Reset();
    EXPECT_TRUE(taken->gameObject()->activeSelf());
    EXPECT_FALSE(saved[0]->Collected);
}

TEST_F(PickupTest, APickupTakenBeforeTheSaveIsBoundIsRecordedCollectedWhenTheBindComes) {
    PersistentPickup* early = OnShelf("Sock", 0);
    PersistentPickup* untouched = OnShelf("Duck", 2);
    // The pickup does not hide itself when touched, so this listener has to. The bind below must
    // then still find the inactive object.
    early->OnPickedUp.AddListener([early] { early->gameObject()->SetActive(false); });  // the authored hide

    Touch(early);
    EXPECT_FALSE(early->Collected()) << "unbound, it has no record yet";
    collection->Bind(saved);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved[0]->Collected) << "the touch reaches the record the bind created";
    EXPECT_FALSE(saved[1]->Collected);
    EXPECT_FALSE(early->gameObject()->activeSelf());
    EXPECT_TRUE(untouched->gameObject()->activeSelf());

    // Clears the record and shows the object. If the bind applied the early touch a second time,
    // Sock would be marked as collected again.
    early->Reset();
    collection->Bind(saved);
    EXPECT_FALSE(saved[0]->Collected) << "recorded once: a later bind does not take it again";
    EXPECT_TRUE(early->gameObject()->activeSelf());
}

TEST_F(PickupTest, ARenamedPickupComesBackUncollectedUnderANewRecordAndTheOldOneStays) {
    PersistentPickup* sock = OnShelf("Sock", 0);
    saved.Add(Record(sock->Key(), true));
    // The object name is part of the key, so renaming after the record was made leaves that record
    // without a pickup. The bind appends a second one for the new key and does not touch the
    // first.
    sock->gameObject()->SetName("Red Sock");

    collection->Bind(saved);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved[0]->Collected);
    EXPECT_EQ(saved[1]->Key, std::string(kShelfId) + " - Red Sock");
    EXPECT_TRUE(sock->gameObject()->activeSelf());
}

TEST_F(PickupTest, ALimitedItemIsTakenOnceByThePlayerWhateverTagItsBaseIsSetTo) {
    BoolGameFlag* seen = KeyTakenFlag(false);
    auto* item = Volume<LimitedItem>("Golden Key", 0);
    // The base's tag is set to Cat on purpose: the item must still ignore Cat and answer to
    // Player.
    testsupport::SetFields(*item, {{"LimitedItemFlag", "GoldenKeyTaken"}, {"TagOverride", true}, {"Tag", "Cat"}});
    item->TriggerEnter.AddListener([this] { log.push_back("taken"); });
    int writes = 0;
    // Subscribed after KeyTakenFlag has bound the flag, so the count covers changes made by the
    // touches alone.
    auto sub = seen->Changed.Subscribe([&] { ++writes; });

    Touch(item, "Cat");
    EXPECT_FALSE(seen->Value());
    Touch(item);
    // The flag is already set by the touch before, so this one must neither write it again nor
    // raise TriggerEnter.
    Touch(item);
    EXPECT_TRUE(seen->Value());
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(log, Lines{"taken"});
    EXPECT_TRUE(item->gameObject()->activeSelf());
}

TEST_F(PickupTest, ALimitedItemTakenInAnEarlierVisitDoesNothing) {
    // Stops the test at once if the saved "True" did not reach the flag, since the item could then
    // still be taken and the rest would prove nothing.
    ASSERT_TRUE(KeyTakenFlag(true)->Value());
    auto* item = Volume<LimitedItem>("Golden Key", 0);
    testsupport::SetFields(*item, {{"LimitedItemFlag", "GoldenKeyTaken"}});
    item->TriggerEnter.AddListener([this] { log.push_back("taken"); });

    Touch(item);
    EXPECT_EQ(log, Lines{});
}

}  // namespace
}  // namespace game
