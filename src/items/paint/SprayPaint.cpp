#include "items/paint/SprayPaint.h"

#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBarWidget.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace arena {

namespace {

constexpr size_t kHitCapacity = 32;  // colliders one cast meets in the arena, with room to spare

}  // namespace

// ---- set-up ---------------------------------------------------------------------------------------

void SprayPaint::OnCreate() {
    mStuffHandler = scene().FindObjectOfType<StuffHandler>();
    audioSource = GetComponent<AudioSource>();

    loadBar = StuffObject::LoadBar(scene());
    if (SceneObject *part = sprayPaintObj.Get()) part->SetActive(false);

    ProgressBarWidget *bar = nullptr;
    if (SceneObject *display = StuffObject::ShowInHud(scene(), sprayLevelPrefab, bar)) {
        sprayLevel = *display;
        sprayBar = bar;
    }
    m_hits.reserve(kHitCapacity);
}

void SprayPaint::OnDestroy() {
    if (SceneObject *display = sprayLevel.Get(); display && !display->destroyPending()) scene().Destroy(*display);
}

// ---- spraying -------------------------------------------------------------------------------------

bool SprayPaint::spraying() const {
    const SceneObject *part = sprayPaintObj.Get();
    return part && part->activeInHierarchy() && sprayAmount > 0.0f;
}

void SprayPaint::OnTouchDownCall(const Finger &finger) {
    if (sprayAmount <= 0.0f) return;
    // The nozzle sprays in the frame it comes on, before the first held frame moves the can: settled
    // here first, so a new stroke does not begin with a dab where the last one ended.
    Settle(finger);
    if (SceneObject *part = sprayPaintObj.Get()) part->SetActive(true);
    if (ParticleSystem *spray = sprayParticles.Get()) spray->Play();
    if (AudioSource *source = audioSource.Get()) source->Play();
}

void SprayPaint::Settle(const Finger &finger) {
    Camera *cam = Camera::main(scene());
    if (!cam) {
        Log::WarningOnce("SprayPaint|camera", DescribeForLog() + ": no main camera to find the surface under the finger");
        return;
    }
    const Ray ray = cam->ScreenPointToRay(finger.lastScreenPosition);
    PhysicsWorld::Of(scene()).SphereCastAll(ray, kCastRadius, Mathf::Infinity, hitLayerMask, m_hits);
    if (m_hits.empty()) return;
    const auto nearest = std::min_element(m_hits.begin(), m_hits.end(),
                                          [](const RaycastHit &a, const RaycastHit &b) { return a.distance < b.distance; });
    // A surface the sphere already overlaps at the camera has no point to settle on.
    if (nearest->distance > 0.0f) transform().SetPosition(nearest->point);
}

void SprayPaint::OnTouchCall(const Finger &finger) {
    if (!spraying()) return;
    Settle(finger);

    // Used whether or not the cast found a surface. Half a frame's use of slack: a thousand float
    // subtractions of 0.001 from 1 can leave a few millionths, which must not buy a frame more.
    const float use = paintComsuption * (Time::deltaTime / kReferenceFrame);
    sprayAmount -= use;
    if (sprayAmount <= use * 0.5f) {
        sprayAmount = 0.0f;
        StopSpraying();
    }
    if (ProgressBarWidget *bar = sprayBar.Get()) bar->SetFraction(sprayAmount, true);
}

void SprayPaint::OnTouchUpCall(const Finger &) { StopSpraying(); }

void SprayPaint::StopSpraying() {
    if (AudioSource *source = audioSource.Get()) source->Stop();
    if (ParticleSystem *spray = sprayParticles.Get()) spray->Stop();
    if (SceneObject *part = sprayPaintObj.Get()) part->SetActive(false);
}

// ---- refill ---------------------------------------------------------------------------------------

void SprayPaint::Update() {
    if (sprayAmount > 0.0f) return;
    currLoadTime += Time::deltaTime;
    Image *bar = loadBar.Get();
    if (bar) bar->fillAmount = sprayLoadTime > 0.0f ? currLoadTime / sprayLoadTime : 1.0f;
    if (currLoadTime < sprayLoadTime) return;
    if (bar) bar->fillAmount = 0.0f;
    sprayAmount = 1.0f;
    currLoadTime = 0.0f;
    if (ProgressBarWidget *widget = sprayBar.Get()) widget->SetFraction(1.0f, true);
}

// ---- data -----------------------------------------------------------------------------------------

void SprayPaint::Describe(TypeInfo<SprayPaint> &t) {
    t.Field("paintComsuption", &SprayPaint::paintComsuption)
        .Field("sprayLoadTime", &SprayPaint::sprayLoadTime)
        .Field("hitLayerMask", &SprayPaint::hitLayerMask)
        .Field("sprayPaintObj", &SprayPaint::sprayPaintObj)
        .Field("sprayParticles", &SprayPaint::sprayParticles)
        .Field("sprayLevelPrefab", &SprayPaint::sprayLevelPrefab)
        .Field("mStuffHandler", &SprayPaint::mStuffHandler)
        .Field("sprayLevel", &SprayPaint::sprayLevel)
        .Field("sprayBar", &SprayPaint::sprayBar)
        .Field("sprayAmount", &SprayPaint::sprayAmount)
        .Field("currLoadTime", &SprayPaint::currLoadTime)
        .Field("loadBar", &SprayPaint::loadBar)
        .Field("audioSource", &SprayPaint::audioSource)
        .Message("OnTouchDownCall", &SprayPaint::OnTouchDownCall)
        .Message("OnTouchCall", &SprayPaint::OnTouchCall)
        .Message("OnTouchUpCall", &SprayPaint::OnTouchUpCall)
        .Check([](const SprayPaint &can, ValidateContext &ctx) {
            if (!StuffObject::OfRoot(can.gameObject()))
                ctx.Fault("", "a spray can must be part of an item: its root object needs a StuffObject");
            if (!can.sprayPaintObj) ctx.Fault("sprayPaintObj", "name the spraying part (the nozzle with its brush)");
            if (!can.sprayLevelPrefab)
                ctx.Fault("sprayLevelPrefab", "the can needs its paint display: name a template (ui/items/...) "
                                              "holding a ProgressBarWidget");
            else if (const SceneObject *display = can.sprayLevelPrefab.prototype();
                     !display->GetComponentInChildren<ProgressBarWidget>(true))
                ctx.Fault("sprayLevelPrefab", "the paint display \"" + can.sprayLevelPrefab.name +
                                                  "\" has no ProgressBarWidget to show the paint left");
            if (can.hitLayerMask.value == 0u)
                ctx.Fault("hitLayerMask", "names no layer: the can would never settle on a surface");
            if (can.paintComsuption <= 0.0f || can.paintComsuption > 1.0f)
                ctx.Fault("paintComsuption", "must be above 0 and at most 1 (a whole can a frame)");
            if (can.sprayLoadTime < 0.0f) ctx.Fault("sprayLoadTime", "must not be negative");
        });
}

ARENA_DESCRIBED(SprayPaint)

}  // namespace arena
