/*
 * Forwards static nav-mesh calls to the current NavigationModule, and does nothing or returns a
 * fallback when there is none. The spatial queries go through Ready, so EnsureBuilt runs before
 * the backend is asked; the area table and build calls skip that step. Those queries also reset
 * their output first, so a failed one does not leave an earlier result behind.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavigationModule.h"

#include <cmath>

namespace engine {

namespace {

NavigationModule* Ready() {
    NavigationModule* nav = NavigationModule::Current();
    if (nav) nav->EnsureBuilt();
    return nav;
}

int MaskOf(const NavMeshBackend& backend, NavPolyRef poly) {
    int area = backend.AreaOf(poly);
    // Area 3 gives 1 << 3 = 8. A negative area gives an empty mask, as shifting by a negative
    // count is undefined.
    return area >= 0 ? 1 << area : 0;
}

}  // namespace

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    NavigationModule* nav = Ready();
    // Written as a negation so that NaN is refused along with negative distances; 0 is allowed.
    if (!nav || !(maxDistance >= 0.0f)) return false;
    NavMeshBackend& backend = nav->Backend();
    const NavQueryFilter filter = nav->Filter(areaMask);
    // A finite distance becomes the half size of a search box; an infinite one goes to the query
    // that is defined to search the whole mesh.
    NavPoint point = std::isinf(maxDistance) ? backend.FindNearestWithin(source, maxDistance, filter)
                                             : backend.FindNearest(source, glm::vec3(maxDistance), filter);
    if (!point) return false;
    float distance = glm::distance(point.position, source);
    // The box reaches farther at its corners than maxDistance: with a limit of 1, a point offset
    // by (0.9, 0.9, 0) lies in the box but is about 1.27 away.
    if (distance > maxDistance) return false;
    hit.position = point.position;
    hit.distance = distance;
    hit.mask = MaskOf(backend, point.poly);
    hit.hit = true;
    return true;
}

bool NavMesh::FindClosestEdge(const glm::vec3& source, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    NavigationModule* nav = Ready();
    if (!nav) return false;
    NavMeshBackend& backend = nav->Backend();
    const NavQueryFilter filter = nav->Filter(areaMask);
    NavPoint from = backend.FindNearestWithin(source, kNoDistanceLimit, filter);
    NavEdge edge;
    if (!from || !backend.FindClosestEdge(from, filter, edge)) return false;
    hit.position = edge.position;
    hit.normal = edge.normal;
    // Measured again from source, because edge.distance starts at the mesh point, which may lie
    // far from source. Height is left out.
    hit.distance = glm::distance(glm::vec2(source.x, source.z), glm::vec2(edge.position.x, edge.position.z));
    hit.mask = MaskOf(backend, from.poly);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path) {
    path = NavMeshPath{};
    NavigationModule* nav = Ready();
    if (!nav) return false;
    NavMeshBackend& backend = nav->Backend();
    NavQueryFilter filter = nav->Filter(areaMask);
    // Both ends must have mesh within 1 unit across and 2 units up or down, or there is no path.
    const glm::vec3 kReach(1.0f, 2.0f, 1.0f);
    NavPoint start = backend.FindNearest(source, kReach, filter);
    NavPoint goal = backend.FindNearest(target, kReach, filter);
    if (!start || !goal) return false;
    std::vector<NavPolyRef> corridor;
    glm::vec3 end;
    path.status = backend.FindPath(start, goal, filter, corridor, end);
    // Every other status returns true, so a caller who must reach the target itself has to look at
    // path.status too.
    if (path.status == NavMeshPathStatus::PathInvalid) return false;
    // StraightPath leaves out its starting point, so it is added here as the first corner.
    path.corners.push_back(start.position);
    std::vector<glm::vec3> corners;
    backend.StraightPath(start.position, end, corridor, corners);
    path.corners.insert(path.corners.end(), corners.begin(), corners.end());
    return true;
}

int NavMesh::GetAreaFromName(std::string_view name) {
    NavigationModule* nav = NavigationModule::Current();
    return nav ? nav->AreaFromName(name) : -1;
}

void NavMesh::SetAreaName(int area, std::string name) {
    if (NavigationModule* nav = NavigationModule::Current()) nav->SetAreaName(area, std::move(name));
}

float NavMesh::GetAreaCost(int area) {
    NavigationModule* nav = NavigationModule::Current();
    return nav ? nav->AreaCost(area) : 1.0f;
}

void NavMesh::SetAreaCost(int area, float cost) {
    if (NavigationModule* nav = NavigationModule::Current()) nav->SetAreaCost(area, cost);
}

void NavMesh::Build() {
    if (NavigationModule* nav = NavigationModule::Current()) nav->Build();
}

void NavMesh::RebuildRegion(const Bounds& region) {
    if (NavigationModule* nav = NavigationModule::Current()) nav->RebuildRegion(region);
}

void NavMesh::SetBackend(std::unique_ptr<NavMeshBackend> backend) {
    // The module takes ownership; without a module the backend is destroyed on return.
    if (NavigationModule* nav = NavigationModule::Current()) nav->SetBackend(std::move(backend));
}

}  // namespace engine
