/*
 * Keeps the list of enabled virtual cameras and picks the current one by scanning it; OnEnable
 * stamps a camera from a rising counter, and Current uses the stamp to settle equal priorities.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/serialization/Register.h"

#include <algorithm>

namespace engine {

ENGINE_COMPONENT(VirtualCamera);

namespace {

std::vector<VirtualCamera*>& LiveList() {
    static std::vector<VirtualCamera*> live;
    return live;
}

uint64_t g_liveCounter = 0;

}  // namespace

void VirtualCamera::SetPriority(int priority) { _priority = priority; }

void VirtualCamera::UpdateFollow() {
    if (Transform* target = _follow.Get()) transform()->SetPosition(target->position() + _followOffset);
}

void VirtualCamera::OnEnable() {
    // A camera enabled again takes a new, higher stamp and so wins its ties.
    _liveSince = ++g_liveCounter;
    LiveList().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(LiveList(), this); }

const std::vector<VirtualCamera*>& VirtualCamera::Live() { return LiveList(); }

VirtualCamera* VirtualCamera::Current() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : LiveList()) {
        // Priorities 10, 20, 20 with stamps 3, 1, 2 give the third camera.
        if (!best || c->_priority > best->_priority || (c->_priority == best->_priority && c->_liveSince > best->_liveSince))
            best = c;
    }
    return best;
}

}  // namespace engine
