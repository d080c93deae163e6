/*
 * Builds a small scene from JSON, plays its two-second timeline in quarter-second frames and
 * checks what each hook did to the scene. Play fires the hooks at time 0 itself, later frames move
 * the playhead and fire what it reaches, and both reaching the end and calling Stop raise Stopped.
 * The effects are read from their targets: the lines kept by Cue, the camera's priority, the
 * prop's active flag and the animator's trigger.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "support/ContentSnippet.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace timelinetest {

class Cue : public Component {
public:
    // Static, so tests can read it without finding the component; the fixture constructor clears
    // it because it outlives a single test.
    static inline std::vector<std::string> said;
    void Say(std::string what) { said.push_back(what); }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Say", &Cue::Say);
    }
};
ENGINE_COMPONENT(Cue);

namespace {

// Frames of 1/4 s keep the times exact.
constexpr float kDt = 0.25f;

/// An intro of 2 s: "one" at 0, a camera cut at 0.5, a prop shown at 1, a trigger and "two" at
/// 1.5 (authored out of order).
class TimelinePlayerTest : public testsupport::EngineTest {
protected:
    TimelinePlayerTest() {
        Cue::said.clear();
        // Makes the call list of one hook: a single call of Say on the Cue component of the object
        // "Cues", with the text as its only argument.
        auto say = [](const char* what) {
            return nlohmann::json::array({{{"target", "Cues:Cue"}, {"method", "Say"}, {"args", {what}}}});
        };
        testsupport::BuildFromJson(nlohmann::json::array({
            {{"name", "Cues"}, {"components", {{{"type", "Cue"}}}}},
            {{"name", "Shot"}, {"components", {{{"type", "VirtualCamera"}, {"_priority", 0}}}}},
            {{"name", "Prop"}, {"active", false}},
            {{"name", "Actor"}, {"components", {{{"type", "Animator"}}}}},
            {{"name", "Intro"},
             {"components",
              {{{"type", "TimelinePlayer"}, {"_duration", 2.0},
                {"_hooks", {{{"time", 1.5}, {"call", say("two")}},
                            {{"time", 1.5}, {"kind", "AnimatorTrigger"}, {"animator", "Actor:Animator"}, {"trigger", "Wave"}},
                            {{"time", 0.0}, {"call", say("one")}},
                            {{"time", 0.5}, {"kind", "Camera"}, {"camera", "Shot:VirtualCamera"}, {"priority", 100}},
                            {{"time", 1.0}, {"kind", "Activation"}, {"target", "Prop"}, {"active", true}}}}}}}}}));
        intro = FindObjectOfType<TimelinePlayer>();
        stopped = intro->Stopped.Subscribe([this](TimelinePlayer*) { ++stops; });
        trigger = FindObjectOfType<Animator>();
        // One frame passes before any test plays the timeline, so nothing in the tests depends on
        // the scene's first frame.
        Step(1, kDt);
    }
    VirtualCamera* Shot() { return FindObjectOfType<VirtualCamera>(); }
    // Prop starts inactive and is picked by its place among the root objects. Index 2 relies on it
    // being third in the JSON above.
    bool PropShown() { return trigger->gameObject()->scene()->GetRootGameObjects().at(2)->activeSelf(); }

    TimelinePlayer* intro = nullptr;
    Animator* trigger = nullptr;
    Subscription stopped;
    int stops = 0;
};

// Steps from hook to hook and looks on both sides of each time, so that a hook firing too early
// fails as well as one that never fires.
TEST_F(TimelinePlayerTest, ItsHooksFireInTimeOrderOnGameTimeAndItsEndIsReportedOnce) {
    intro->Play();
    EXPECT_EQ(Cue::said, (std::vector<std::string>{"one"})) << "a hook at 0 fires as the play starts";
    EXPECT_TRUE(intro->IsPlaying());
    // The playhead is at 0.25 here, before the camera cut; the next frame lands on 0.5, and a hook
    // at exactly the playhead's time counts as reached.
    Step(1, kDt);
    EXPECT_EQ(Shot()->priority(), 0);
    Step(1, kDt);
    EXPECT_EQ(Shot()->priority(), 100);
    EXPECT_FALSE(PropShown());
    Step(2, kDt);
    EXPECT_TRUE(PropShown());
    EXPECT_FALSE(trigger->IsTriggerSet("Wave"));
    Step(2, kDt);
    EXPECT_EQ(Cue::said, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(trigger->IsTriggerSet("Wave"));
    EXPECT_EQ(stops, 0);
    Step(2, kDt);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(intro->HasStarted());
    // Another second after the end must neither repeat a hook nor report the end again.
    Step(4, kDt);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(Cue::said.size(), 2u);
}

TEST_F(TimelinePlayerTest, APauseHoldsThePlayheadAStopReportsTheEndAndAPlayStartsOver) {
    intro->Play();
    Step(2, kDt);
    intro->Pause();
    // Eight frames are two seconds, enough to finish the timeline if the pause did not hold it at
    // 0.5.
    Step(8, kDt);
    EXPECT_DOUBLE_EQ(intro->time(), 0.5);
    EXPECT_FALSE(PropShown());
    intro->Resume();
    Step(2, kDt);
    EXPECT_TRUE(PropShown());
    intro->Stop();
    EXPECT_EQ(stops, 1);
    intro->Stop();
    EXPECT_EQ(stops, 1) << "stopping a stopped play reports nothing";
    intro->Play();
    EXPECT_EQ(Cue::said, (std::vector<std::string>{"one", "one"}));
    Step(8, kDt);
    // The first play was stopped at 1.0, before "two" at 1.5, so the word appears only once, from
    // the second play.
    EXPECT_EQ(Cue::said, (std::vector<std::string>{"one", "one", "two"}));
    EXPECT_EQ(stops, 2);
}

TEST_F(TimelinePlayerTest, AHookThatStartsThePlayAgainCutsTheRestOfThisPlay) {
    intro->Play();
    // Relies on the fixture's own Stopped callback running first: it raises stops to 1, which this
    // one then sees. The condition limits the replay to the first end.
    auto again = intro->Stopped.Subscribe([this](TimelinePlayer* t) {
        if (stops == 1) t->Play();
    });
    Step(8, kDt);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(intro->IsPlaying()) << "played again from its Stopped";
    // The last "one" comes from the new play's hook at 0, fired inside the frame that ended the
    // old one.
    EXPECT_EQ(Cue::said, (std::vector<std::string>{"one", "two", "one"}));
}

}  // namespace
}  // namespace timelinetest
