#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeDescriptor.h"

namespace arena {

Component::~Component() {
    // The scene's routines for this component must go before it does; m_object is null if it never
    // got an owner.
    if (m_object) m_object->scene().StopRoutines(*this);
}

Transform &Component::transform() const { return gameObject().transform(); }
Scene &Component::scene() const { return gameObject().scene(); }
const std::string &Component::typeName() const { return type().name; }

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyPending && m_object->activeInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const { return m_object->CompareTag(tag); }

std::string Component::DescribeForLog() const { return m_object->path() + " " + typeName(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The flag is already stored, but no hook runs here while the object is inactive or before
    // OnCreate.
    if (!m_object->activeInHierarchy() || !m_created) return;
    Scene &s = scene();
    if (enabled && !m_enabledCalled) {
        // Set before the hook, so a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        m_enabledCalled = true;
        s.Guard(*this, "OnEnable", [&] { OnEnable(); });
        if (!m_started) s.QueueStart(*this);
    } else if (!enabled && m_enabledCalled) {
        m_enabledCalled = false;
        s.Guard(*this, "OnDisable", [&] { OnDisable(); });
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.Valid()) return 0;
    if (!m_object->activeInHierarchy()) {
        Log::WarningOnce(DescribeForLog() + "|StartRoutine",
                         DescribeForLog() + ": a routine cannot start while the object is inactive");
        return 0;
    }
    return scene().AddRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { scene().StopRoutine(*this, id); }
void Component::StopAllRoutines() { scene().StopRoutines(*this); }

}  // namespace arena
