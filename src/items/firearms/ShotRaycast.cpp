#include "items/firearms/ShotRaycast.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "impact/RigidbodyHit.h"
#include "impact/SceneLookups.h"
#include "interaction/StuffObject.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBarWidget.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace arena {

namespace {

constexpr size_t kHitCapacity = 32;  // colliders one ray meets in the arena, with room to spare

}  // namespace

// ---- set-up ---------------------------------------------------------------------------------------

void ShotRaycast::OnCreate() {
    mCharacter = FindSceneCharacter(scene());
    mStuffObject = StuffObject::OfRoot(gameObject());
    audioSource = GetComponent<AudioSource>();

    loadBar = StuffObject::LoadBar(scene());
    currMag = magSize;
    if (Image *bar = loadBar.Get()) bar->fillAmount = 0.0f;

    ProgressBarWidget *bar = nullptr;
    if (SceneObject *display = StuffObject::ShowInHud(scene(), magHUDPrefab, bar)) {
        magHUD = *display;
        magBar = bar;
    }
    m_hits.reserve(kHitCapacity);
    HoldAtCamera();
}

void ShotRaycast::HoldAtCamera() {
    // The router makes the copy at the origin; until the first shot the gun is held where shots leave from.
    Camera *cam = Camera::main(scene());
    if (!cam) return;
    const Transform &view = cam->transform();
    transform().SetRotation(Quaternion::LookRotation(view.forward()));
    transform().SetPosition(view.position() + view.forward() * zOffset);
}

void ShotRaycast::OnDestroy() {
    if (SceneObject *display = magHUD.Get(); display && !display->destroyPending()) scene().Destroy(*display);
    m_pool.Release(scene(), kEffectLinger);
}

// ---- reload ---------------------------------------------------------------------------------------

void ShotRaycast::Update() {
    // Only an empty magazine reloads; one with a single shot left stays as it is. With magLoadTime
    // 1.5 the bar stands at 0.5 after 0.75 s. A magLoadTime of 0 skips the division and refills on
    // the first frame.
    if (currMag > 0) return;
    currMagLoadTime += Time::deltaTime;
    Image *bar = loadBar.Get();
    if (bar) bar->fillAmount = magLoadTime > 0.0f ? currMagLoadTime / magLoadTime : 1.0f;
    if (currMagLoadTime < magLoadTime) return;
    if (bar) bar->fillAmount = 0.0f;
    currMagLoadTime = 0.0f;
    currMag = magSize;
    if (ProgressBarWidget *widget = magBar.Get()) widget->SetFraction(1.0f, true);
}

// ---- firing ---------------------------------------------------------------------------------------

void ShotRaycast::OnTouchCall(const Finger &finger) {
    // The timer moves only when this message arrives, not in Update. With fireRate 0.1 and frames
    // of 0.04 s it goes 0.06, 0.02, -0.02, so a held finger fires every third frame, 0.12 s apart.
    fireTimer -= Time::deltaTime;
    if (fireTimer > 0.0f) return;
    Shot(finger);
    // Set, not topped up: held fire comes every fireRate rounded up to whole frames.
    fireTimer = fireRate;
}

// A new touch need not wait out fireRate, so separate taps can fire faster than a held finger.
void ShotRaycast::OnTouchUpCall(const Finger &) { fireTimer = 0.0f; }

void ShotRaycast::Shot(const Finger &finger) {
    if (currMag < 1) return;
    Camera *cam = Camera::main(scene());
    if (!cam) {
        Log::WarningOnce("ShotRaycast|camera", DescribeForLog() + ": no main camera to shoot from");
        return;
    }
    const Vector3 origin = cam->transform().position();
    transform().SetPosition(origin);
    const Ray aim = cam->ScreenPointToRay(finger.lastScreenPosition);

    // Each pellet is a ray of its own with its own spread: one ray at the shotgun's width missed a dummy
    // it was aimed at as often as not; eight scattered round the aim hit it as a shotgun should.
    const int rays = std::max(1, pellets);
    bool struck = false;
    for (int pellet = 0; pellet < rays; ++pellet) {
        // Three draws in this order, so a seeded run repeats its spread.
        const float dx = Random::Range(-spread, spread);
        const float dy = Random::Range(-spread, spread);
        const float dz = Random::Range(-spread, spread);
        const Vector3 direction = (aim.direction + Vector3(dx, dy, dz)).normalized();
        if (pellet == 0) {
            // The muzzle point only places the effect; the shot itself leaves from the camera.
            transform().SetRotation(Quaternion::LookRotation(direction));
            transform().SetPosition(origin + transform().forward() * zOffset);
        }
        PhysicsWorld::Of(scene()).RaycastAll(Ray(origin, direction), kRange, layerMask, m_hits);
        if (m_hits.empty()) continue;
        std::sort(m_hits.begin(), m_hits.end(),
                  [](const RaycastHit &a, const RaycastHit &b) { return a.distance < b.distance; });
        struck |= HitNearest(direction, 1.0f / static_cast<float>(rays));
    }

    // A shot costs health and pays once, however many of its pellets land.
    const StuffObject *settings = mStuffObject.Get();
    if (struck && settings) {
        // Straight through the setter: a shot costs health whatever the puppet is doing.
        if (Character *dummy = mCharacter.Get()) dummy->SetHealth(dummy->health() - settings->damage);
        if (GameManager *game = GameManager::instance) game->AddCoins(settings->gain_coins);
    }

    currMag = std::max(0, currMag - 1);
    ShowMagazine();
    if (AudioSource *source = audioSource.Get(); source && shotSound) source->PlayOneShot(shotSound);
    if (shotParticles)
        m_pool.effects().Spawn(scene(), shotParticles, transform().position(),
                               Quaternion::LookRotation(transform().forward()));
}

bool ShotRaycast::HitNearest(const Vector3 &direction, float forceShare) {
    const RaycastHit &nearest = m_hits.front();
    MuscleHitRelay *muscle = nearest.collider ? nearest.collider->gameObject().GetComponent<MuscleHitRelay>() : nullptr;
    RigidBody *body = muscle ? muscle->gameObject().GetComponent<RigidBody>() : nullptr;
    if (!body) return false;

    RigidbodyHit &hit = m_pool.Take(scene(), nearest.point);
    hit.xForce = xForce;
    hit.zForce = zForce;
    hit.hitForce = hitForce * forceShare;
    hit.unpin = unpin * forceShare;
    hit.hitDirection = direction;
    hit.hitRigidbody = body;
    hit.hitSound = nullptr;
    hit.hitParticles = Template{};
    hit.collisionPrefab = Template{};
    hit.hitDelay = kHitDelay;
    hit.isHit = true;
    return true;
}

void ShotRaycast::ShowMagazine() {
    ProgressBarWidget *widget = magBar.Get();
    if (!widget || magSize < 1) return;
    // With magSize 12 and 9 shots left this is 1/12 × 9 = 0.75.
    widget->SetFraction(1.0f / static_cast<float>(magSize) * static_cast<float>(currMag), true);
}

// ---- data -----------------------------------------------------------------------------------------

void ShotRaycast::Describe(TypeInfo<ShotRaycast> &t) {
    t.Field("fireRate", &ShotRaycast::fireRate)
        .Field("hitForce", &ShotRaycast::hitForce)
        .Field("unpin", &ShotRaycast::unpin)
        .Field("xForce", &ShotRaycast::xForce)
        .Field("zForce", &ShotRaycast::zForce)
        .Field("spread", &ShotRaycast::spread)
        .Field("pellets", &ShotRaycast::pellets)
        .Field("magSize", &ShotRaycast::magSize)
        .Field("magLoadTime", &ShotRaycast::magLoadTime)
        .Field("zOffset", &ShotRaycast::zOffset)
        .Field("layerMask", &ShotRaycast::layerMask)
        .Field("shotSound", &ShotRaycast::shotSound)
        .Field("magHUDPrefab", &ShotRaycast::magHUDPrefab)
        .Field("shotParticles", &ShotRaycast::shotParticles)
        .Field("hitParticles", &ShotRaycast::hitParticles)
        .Field("hitSounds", &ShotRaycast::hitSounds)
        .Unused("no shot plays these sounds")
        .Field("currMag", &ShotRaycast::currMag)
        .Field("fireTimer", &ShotRaycast::fireTimer)
        .Field("audioSource", &ShotRaycast::audioSource)
        .Field("magHUD", &ShotRaycast::magHUD)
        .Field("magBar", &ShotRaycast::magBar)
        .Field("loadBar", &ShotRaycast::loadBar)
        .Field("currMagLoadTime", &ShotRaycast::currMagLoadTime)
        .Field("mCharacter", &ShotRaycast::mCharacter)
        .Field("mStuffObject", &ShotRaycast::mStuffObject)
        .Message("OnTouchCall", &ShotRaycast::OnTouchCall)
        .Message("OnTouchUpCall", &ShotRaycast::OnTouchUpCall)
        .Check([](const ShotRaycast &gun, ValidateContext &ctx) {
            if (!StuffObject::OfRoot(gun.gameObject()))
                ctx.Fault("", "a gun must be part of an item: its root object needs a StuffObject");
            if (!gun.magHUDPrefab)
                ctx.Fault("magHUDPrefab", "the gun needs its magazine display: name a template (ui/items/...) "
                                          "holding a ProgressBarWidget");
            else if (const SceneObject *display = gun.magHUDPrefab.prototype();
                     !display->GetComponentInChildren<ProgressBarWidget>(true))
                ctx.Fault("magHUDPrefab", "the magazine display \"" + gun.magHUDPrefab.name +
                                              "\" has no ProgressBarWidget to show the shots left");
            if (!gun.shotParticles)
                ctx.Fault("shotParticles", "the gun needs its muzzle effect: name an effect template");
            if (gun.magSize < 1) ctx.Fault("magSize", "a magazine holds at least one shot");
            if (gun.fireRate < 0.0f) ctx.Fault("fireRate", "must not be negative");
            if (gun.magLoadTime < 0.0f) ctx.Fault("magLoadTime", "must not be negative");
        });
}

ARENA_DESCRIBED(ShotRaycast)

}  // namespace arena
