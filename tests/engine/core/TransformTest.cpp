/*
 * Checks that a Transform's world matrix, position, rotation and lossy scale agree with the local
 * values up its parent chain after the hierarchy changes. The fixture builds two trees through
 * Make, Expected recomputes a world matrix from the locals, and ExpectWorld compares the engine's
 * answers with it. The test applies its list of changes to one fixture, so each case starts from
 * the hierarchy the previous one left, and the order of the list matters.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>

using namespace engine;

namespace {

/// A chain root > mid > leaf and a second root, each turned, moved and scaled.
class TransformTest : public testsupport::EngineTest {
protected:
    TransformTest() {
        root = Make("Root", nullptr, {1, 2, 3}, {0, 30, 0}, {2, 2, 2});
        mid = Make("Mid", root, {0, 1, 0}, {10, 0, 20}, {1, 0.5f, 1});
        leaf = Make("Leaf", mid, {3, 0, -1}, {0, 0, 45}, {1, 1, 3});
        other = Make("Other", nullptr, {-5, 0, 0}, {0, -90, 0}, {1, 1, 1});
    }
    static Transform* Make(const std::string& name, Transform* parent, glm::vec3 p, glm::vec3 euler, glm::vec3 s) {
        Transform* t = GameObject::Create(name)->transform();
        // Parented before the locals are set, so the values passed in are relative to the parent.
        if (parent) t->SetParent(parent, false);
        t->SetLocalPosition(p);
        t->SetLocalEulerAngles(euler);
        t->SetLocalScale(s);
        return t;
    }
    /// The world matrix worked out afresh from the locals up the chain.
    static glm::mat4 Expected(const Transform* t) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                          glm::scale(glm::mat4(1.0f), t->localScale());
        // The parent's matrix stands on the left, so a point goes through the local matrix first;
        // a root ends the recursion.
        return t->parent() ? Expected(t->parent()) * local : local;
    }
    static void ExpectWorld(const Transform* t);

public:
    // Public because the change lambdas reach these through a TransformTest reference, and a test
    // class derived from the fixture may not touch protected members that way.
    Transform* root;
    Transform* mid;
    Transform* leaf;
    Transform* other;
};

void TransformTest::ExpectWorld(const Transform* t) {
    glm::mat4 want = Expected(t);
    glm::mat4 got = t->localToWorldMatrix();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-5f) << c << "," << r;
    }
    EXPECT_NEAR(glm::distance(t->position(), glm::vec3(want[3])), 0.0f, 1e-5f);
    glm::quat rotation = t->localRotation();
    glm::vec3 scale = t->localScale();
    for (const Transform* p = t->parent(); p; p = p->parent()) {
        rotation = p->localRotation() * rotation;
        // Multiplied component by component, without regard to rotation: the leaf starts at (1, 1,
        // 3) * (1, 0.5, 1) * (2, 2, 2) = (2, 1, 6).
        scale = p->localScale() * scale;
    }
    // A quaternion and its negation are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(t->rotation(), rotation)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(t->lossyScale(), scale), 0.0f, 1e-5f);
}

TEST_F(TransformTest, WorldPosesReadAfterEveryKindOfChangeAreTheChangedOnes) {
    struct Change {
        const char* name;
        std::function<void(TransformTest&)> apply;
    };
    const Change changes[] = {
        {"the root moves", [](TransformTest& t) { t.root->SetPosition({4, 0, 0}); }},
        {"the middle turns", [](TransformTest& t) { t.mid->SetLocalEulerAngles({0, 0, 70}); }},
        {"the root scales", [](TransformTest& t) { t.root->SetLocalScale({1, 3, 1}); }},
        {"the leaf moves in the world", [](TransformTest& t) { t.leaf->SetPosition({0, 0, 0}); }},
        {"the leaf is re-parented, keeping its pose", [](TransformTest& t) { t.leaf->SetParent(t.other, true); }},
        {"the leaf is re-parented, keeping its locals", [](TransformTest& t) { t.leaf->SetParent(t.mid, false); }},
        {"the middle leaves the root", [](TransformTest& t) { t.mid->SetParent(nullptr, false); }},
        {"the middle joins the other root", [](TransformTest& t) { t.mid->SetParent(t.other, false); }},
        {"the other root turns", [](TransformTest& t) { t.other->Rotate({0, 15, 0}); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A world pose kept from this read and not refreshed by the change shows up as a mismatch
        // below.
        for (const Transform* t : {root, mid, leaf, other}) t->localToWorldMatrix();  // read before
        change.apply(*this);
        for (const Transform* t : {root, mid, leaf, other}) ExpectWorld(t);
    }
}

}  // namespace
