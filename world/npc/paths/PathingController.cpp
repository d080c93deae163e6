/*
 * Answers which point of a path comes next, and picks, reverses and measures distance to points.
 * The index overloads serve walkers that keep their own index, while the others work on
 * CurrentIndex and the controller's own direction.
 */
#include "world/npc/paths/PathingController.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(PathingController);

void PathingController::SetPathpoints(std::vector<Pathpoint*> points) {
    _pathpoints.clear();
    for (Pathpoint* point : points) _pathpoints.emplace_back(point);
}

Pathpoint* PathingController::CurrentPathpoint(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return _pathpoints[static_cast<size_t>(index)].Get();
}

// Passes _reversing by reference, so a turn at either end is remembered for the next call.
int PathingController::GetNextPathpoint(int currentIndex) { return GetNextPathpoint(currentIndex, _reversing); }

int PathingController::GetNextPathpoint(int currentIndex, bool& reversing) {
    const int n = Count();
    if (n == 0) return 0;
    const int last = n - 1;
    // An out-of-range index is pulled onto the path first: 7 on a path of three points counts as
    // 2.
    const int i = std::clamp(currentIndex, 0, last);
    switch (_pathType) {
        case PathTypes::Loop:
        case PathTypes::Reset: return (i + 1) % n;
        case PathTypes::Finish:
            if (i < last) return i + 1;
            PathComplete.Raise();
            return i;
        case PathTypes::Reverse:
            // A single point has nowhere to turn to.
            if (n < 2) return 0;
            // The direction flips before the step is taken, so an end point is not repeated: three
            // points give 0, 1, 2, 1, 0, 1.
            if (i == last && !reversing) reversing = true;
            else if (i == 0 && reversing) reversing = false;
            return reversing ? i - 1 : i + 1;
    }
    return i;
}

void PathingController::RandomizeStart() { CurrentIndex = Count() < 2 ? 0 : engine::Random::Range(0, Count() - 1); }

// The upper bound is exclusive, so unlike RandomizeStart this can also pick the last point.
void PathingController::SetRandomWaypoint() { CurrentIndex = Count() < 1 ? 0 : engine::Random::Range(0, Count()); }

// Since CurrentIndex is kept, it names another point afterwards: index 0 of four points becomes
// the former last one. A second call restores the order.
void PathingController::Reverse() {
    std::reverse(_pathpoints.begin(), _pathpoints.end());
    _reversed = !_reversed;
}

void PathingController::ResetReversed() {
    if (!_reversed) return;
    std::reverse(_pathpoints.begin(), _pathpoints.end());
    _reversed = false;
}

bool PathingController::InRangeOfPathpoint(int index, const glm::vec3& position) const {
    Pathpoint* point = CurrentPathpoint(index);
    return point && glm::distance(point->transform()->position(), position) <= _desiredDistance;
}

bool PathingController::InRangeOfPathpoint() const { return InRangeOfPathpoint(CurrentIndex, transform()->position()); }

// Each call draws a new value, so callers keep the result for the length of one look.
float PathingController::GetLookDuration() const { return engine::Random::Range(_lookDuration.x, _lookDuration.y); }

int PathingController::GetPathpointIndex(const Pathpoint* point) const {
    for (size_t i = 0; i < _pathpoints.size(); ++i) {
        if (point && _pathpoints[i].Get() == point) return static_cast<int>(i);
    }
    return -1;
}

bool PathingController::IsFinalPathpointAndResetType(int index) const {
    return _pathType == PathTypes::Reset && Count() > 0 && index == Count() - 1;
}

}  // namespace game
