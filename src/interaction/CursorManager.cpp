#include "interaction/CursorManager.h"

#include "interaction/MarkerBehaviour.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

namespace arena {

CursorManager *CursorManager::instance = nullptr;

namespace {
constexpr const char *kContainerName = "EffectContainer";
}

void CursorManager::RemoveMarker(SceneObject &marker) {
    std::erase_if(activeMarkers, [&](const Ref<SceneObject> &m) { return m.Get() == &marker; });
    scene().Destroy(marker);
}

void CursorManager::OnCreate() {
    if (!instance) instance = this;
    SceneObject *container = scene().Find(kContainerName);
    if (!container) container = &scene().CreateObject(kContainerName);
    effectContainer = &container->transform();
}

void CursorManager::Start() {
    if (hideMouseCursor) Input::SetCursorVisible(false);
    limitMarkers = markerLimit > 0;
}

void CursorManager::Update() {
    // A marker something else destroyed is no longer live and holds no place under the cap.
    std::erase_if(activeMarkers, [](const Ref<SceneObject> &m) { return !m || m->destroyPending(); });
    if (limitMarkers && static_cast<int>(activeMarkers.size()) >= markerLimit) {
        if (destroyOldestMarker) {
            SceneObject *oldest = activeMarkers.front().Get();
            activeMarkers.erase(activeMarkers.begin());
            scene().Destroy(*oldest);
        }
    } else if (Input::GetButtonDown("Fire1")) {
        // A finger (or a window that reports no hover) brings the pointer here only now: follow it
        // first, or the marker would land where the previous press was.
        FollowPointer();
        CreateMarker();
        return;
    }
    FollowPointer();
}

void CursorManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CursorManager::CreateMarker() {
    const Vector3 at = transform().position();
    const Quaternion turn = transform().rotation();
    Transform *container = effectContainer.Get();
    if (clickMarker) {
        SceneObject &marker = scene().Instantiate(clickMarker, at, turn, container);
        activeMarkers.emplace_back(marker);
        marker.name += "." + std::to_string(activeMarkers.size());
    }
    if (clickAudio) {
        if (AudioSource *source = GetComponent<AudioSource>())
            source->PlayOneShot(clickAudio);
        else
            Log::WarningOnce(DescribeForLog() + "|no source", DescribeForLog() + ": clickAudio needs an AudioSource on this object");
    }
    if (clickEffect) scene().Instantiate(clickEffect, at, turn, container);
}

void CursorManager::FollowPointer() {
    Camera *cam = Camera::main(scene());
    if (!cam) return;
    const Vector3 pointer = Input::mousePosition();
    RaycastHit hit;
    const LayerMask mask{LayerMask::DefaultRaycastLayers().value & ~seeThrough.value};
    const Ray full = cam->ScreenPointToRay({pointer.x, pointer.y});
    const Ray ray(full.GetPoint(std::max(nearSkip, 0.0f)), full.direction);
    if (!PhysicsWorld::Of(scene()).Raycast(ray, hit, Mathf::Infinity, mask))
        return;
    Vector3 p = transform().position();
    switch (axisPair) {
        case AxisPair::XY: p.x = hit.point.x; p.y = hit.point.y; break;
        case AxisPair::YZ: p.y = hit.point.y; p.z = hit.point.z; break;
        case AxisPair::XZ: p.x = hit.point.x; p.z = hit.point.z; break;
    }
    transform().SetPosition(p);
}

void CursorManager::Describe(TypeInfo<CursorManager> &t) {
    t.Field("clickAudio", &CursorManager::clickAudio)
        .Field("clickMarker", &CursorManager::clickMarker)
        .Field("clickEffect", &CursorManager::clickEffect)
        .Field("markerLimit", &CursorManager::markerLimit)
        .Field("limitMarkers", &CursorManager::limitMarkers)
        .Field("activeMarkers", &CursorManager::activeMarkers)
        .Field("destroyOldestMarker", &CursorManager::destroyOldestMarker)
        .Field("hideMouseCursor", &CursorManager::hideMouseCursor)
        .Field("axisPair", &CursorManager::axisPair)
        .Field("seeThrough", &CursorManager::seeThrough)
        .Field("nearSkip", &CursorManager::nearSkip)
        .Field("effectContainer", &CursorManager::effectContainer)
        .Check([](const CursorManager &c, ValidateContext &ctx) {
            const SceneObject *marker = c.clickMarker.prototype();
            if (!marker) {
                ctx.Fault("clickMarker", "names no marker template; name one (\"clickMarker\": { \"template\": ... })");
                return;
            }
            if (!marker->GetComponent<MarkerBehaviour>())
                ctx.Warn("clickMarker", "template " + c.clickMarker.name +
                                            " has no MarkerBehaviour, so its markers never go; add one to its root");
            if (c.clickAudio && !c.GetComponent<AudioSource>())
                ctx.Fault("clickAudio", "plays through this object's own AudioSource; add one beside the CursorManager");
        });
}

ARENA_DESCRIBED(CursorManager)

}  // namespace arena
