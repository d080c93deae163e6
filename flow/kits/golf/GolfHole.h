#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"

namespace game {

class GolfBall;

/// A hole: a ball rolling into it slowly enough sinks, for good, and scores.
class GolfHole : public engine::Component {
public:
    static constexpr const char* kBallTag = "Golf Ball";
    /// Faster balls roll over the hole.
    static constexpr float kMaxSinkingSpeed = 2.0f;
    static constexpr float kSinkDepth = 0.1f;
    static constexpr float kSinkTime = 0.2f;

    /// A ball sank that was not its golfer's own shot.
    static inline engine::Event<GolfBall*> BallInHole;
    /// A golfer sank its own shot.
    static inline engine::Event<GolfBall*> GolferBallInHole;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Sink(GolfBall& ball);
};

}  // namespace game
