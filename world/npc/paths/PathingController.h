#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/serialization/EnumNames.h"
#include "world/npc/paths/Pathpoint.h"

#include <glm/glm.hpp>

#include <vector>

namespace game {

/// An authored path of points and what happens at its ends. Walkers either keep their own
/// index and direction and ask which point comes next, or use the controller's CurrentIndex.
/// An empty path answers index 0 and no point; a Reverse path of one point stays at 0.
class PathingController : public engine::Component {
public:
    enum class PathTypes { Loop = 0, Reverse = 1, Reset = 2, Finish = 3 };

    /// Raised each time a walker asks for the point after the last one of a Finish path.
    engine::Event<> PathComplete;

    const std::vector<engine::Ref<Pathpoint>>& Pathpoints() const { return _pathpoints; }
    void SetPathpoints(std::vector<Pathpoint*> points);
    int Count() const { return static_cast<int>(_pathpoints.size()); }
    PathTypes PathType() const { return _pathType; }
    void SetPathType(PathTypes type) { _pathType = type; }
    bool StopAndLook() const { return _stopAndLook; }
    void SetStopAndLook(bool stop) { _stopAndLook = stop; }

    int CurrentIndex = 0;

    /// The point at the index, or none (empty path, index out of range).
    Pathpoint* CurrentPathpoint(int index) const;
    Pathpoint* CurrentPathpoint() const { return CurrentPathpoint(CurrentIndex); }

    /// The index after currentIndex, turning the controller's own direction on a Reverse path.
    int GetNextPathpoint(int currentIndex);
    /// The same with a walker's own direction, so walkers sharing a path do not turn each other.
    int GetNextPathpoint(int currentIndex, bool& reversing);
    void SetToNextPathpoint() { CurrentIndex = GetNextPathpoint(CurrentIndex); }

    /// Any point but the last (0 with fewer than two).
    void RandomizeStart();
    void SetRandomWaypoint();
    void Reset() { CurrentIndex = 0; }
    /// Turns the point list round in place (CurrentIndex is kept).
    void Reverse();
    void ResetReversed();
    bool Reversed() const { return _reversed; }
    bool Reversing() const { return _reversing; }

    bool InRangeOfWaypoint(const glm::vec3& position) const { return InRangeOfPathpoint(CurrentIndex, position); }
    /// False for an index that is not on the path.
    bool InRangeOfPathpoint(int index, const glm::vec3& position) const;
    bool InRangeOfPathpoint() const;

    float GetLookDuration() const;
    /// The point's index, or -1 when it is not on the path.
    int GetPathpointIndex(const Pathpoint* point) const;
    bool IsFinalPathpointAndResetType(int index) const;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Pathpoints", _pathpoints);
        f("PathType", _pathType);
        f("StopAndLook", _stopAndLook);
        f("_lookDuration", _lookDuration);
        f("_desiredDistance", _desiredDistance);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Reset", &PathingController::Reset);
        m("Reverse", &PathingController::Reverse);
        m("ResetReversed", &PathingController::ResetReversed);
        m("RandomizeStart", &PathingController::RandomizeStart);
        m("SetRandomWaypoint", &PathingController::SetRandomWaypoint);
    }

private:
    std::vector<engine::Ref<Pathpoint>> _pathpoints;
    PathTypes _pathType = PathTypes::Loop;
    bool _stopAndLook = false;
    glm::vec2 _lookDuration{0.0f};
    float _desiredDistance = 0.1f;
    bool _reversing = false;
    bool _reversed = false;
};

}  // namespace game

template <>
inline constexpr auto engine::kEnumNames<game::PathingController::PathTypes> =
    std::array<std::string_view, 4>{"Loop", "Reverse", "Reset", "Finish"};
