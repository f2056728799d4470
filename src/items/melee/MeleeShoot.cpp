#include "items/melee/MeleeShoot.h"

#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "impact/RigidbodyHit.h"
#include "impact/SceneLookups.h"
#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"

#include <algorithm>

namespace arena {

namespace {

constexpr size_t kHitCapacity = 32;  // colliders one cast meets in the arena, with room to spare

Vector3 ScreenPoint(const Finger &finger) { return {finger.lastScreenPosition.x, finger.lastScreenPosition.y, 0.0f}; }

}  // namespace

// ---- set-up ---------------------------------------------------------------------------------------

void MeleeShoot::OnCreate() {
    mCharacter = FindSceneCharacter(scene());
    // The scene is searched when no instance is set yet; SwipeSwing looks at the instance once
    // more if this finds nothing.
    mStuffHandler = StuffHandler::instance ? StuffHandler::instance : scene().FindObjectOfType<StuffHandler>();
    mStuffObject = StuffObject::OfRoot(gameObject());
    audioSource = FindSharedAudioSource(scene());
    // Poses start hidden; Swing shows one and AnimationMessage hides it again.
    GraphicsOnOff(false);
    m_hits.reserve(kHitCapacity);
    m_sphere.reserve(kHitCapacity);
}

// Hits already armed still land after the weapon is gone, and effects get kEffectLinger seconds to
// run out.
void MeleeShoot::OnDestroy() { m_pool.Release(scene(), kEffectLinger); }

// ---- messages -------------------------------------------------------------------------------------

void MeleeShoot::OnTouchDownCall(const Finger &finger) { touchDownPos = ScreenPoint(finger); }

void MeleeShoot::OnTapCall(const Finger &finger) { Throw(ScreenPoint(finger)); }

void MeleeShoot::OnSwipeEndCall(const Finger &finger) { SwipeSwing(finger); }

// The name picks the pose, not currentMeleeObj, which Swing has already moved on. A name no pose
// carries is ignored.
void MeleeShoot::AnimationMessage(const std::string &name) {
    if (MeleeObject *pose = FindMeleeObject(name))
        if (SceneObject *shown = pose->graphic.Get()) shown->SetActive(false);
}

// ---- swings ---------------------------------------------------------------------------------------

void MeleeShoot::Throw(Vector3 pos) {
    Camera *cam = Camera::main(scene());
    if (!cam) {
        Log::WarningOnce("MeleeShoot|camera", DescribeForLog() + ": no main camera to swing from");
        return;
    }
    const Ray ray = cam->ScreenPointToRay({pos.x, pos.y});
    PhysicsWorld &physics = PhysicsWorld::Of(scene());
    physics.RaycastAll(ray, kRange, hitlayerMask, m_hits);
    // With nothing under the finger there is no swing, and the next tap uses the same pose.
    if (m_hits.empty()) return;
    const RaycastHit nearest =
        *std::min_element(m_hits.begin(), m_hits.end(),
                          [](const RaycastHit &a, const RaycastHit &b) { return a.distance < b.distance; });

    // Starts as the body that was hit, if it has one; a muscle found directly or by the wider cast
    // replaces it with the muscle's own. A surface with neither leaves it null.
    RigidBody *body = nearest.rigidbody;
    Vector3 point = nearest.point;
    MuscleHitRelay *relay = RelayOf(nearest);
    if (!relay) {
        // A tap just beside the dummy still lands on the muscle nearest the ray.
        physics.SphereCastAll(ray, kTapRadius, kRange, hitlayerMask, m_sphere);
        // The first result with a relay is taken, and its contact point replaces the ray's, so the
        // weapon shows at the muscle and not at what the ray met.
        for (const RaycastHit &h : m_sphere)
            if ((relay = RelayOf(h))) {
                point = h.point;
                break;
            }
    }
    if (relay) body = relay->gameObject().GetComponent<RigidBody>();

    if (body) {
        LandHit(*body, point, ray.direction, kTapHitDelay);
    } else {
        // With no body to push, the first sound and effect play at once, without a delayed hit,
        // damage or coins.
        if (AudioSource *source = audioSource.Get(); source && !hitSounds.empty() && hitSounds.front())
            source->PlayOneShot(hitSounds.front());
        if (!hitParticles.empty()) m_pool.effects().Spawn(scene(), hitParticles.front(), nearest.point, Quaternion::identity);
    }
    Place(point, ray.direction);
    Swing();
}

// Only a muscle counts here: a sweep that meets none ends without a swing, while a tap swings at
// whatever it hits.
void MeleeShoot::SwipeSwing(const Finger &finger) {
    StuffHandler *router = mStuffHandler.Get();
    if (!router) router = StuffHandler::instance;
    if (!router) return;
    const Vector3 start = router->GetPlanePoint(touchDownPos);
    const Vector3 end = router->GetPlanePoint(ScreenPoint(finger));
    const Vector3 sweep = end - start;
    // A zero sweep has no direction for the cast, nor for LookRotation in Place.
    if (sweep.sqrMagnitude() == 0.0f) return;

    PhysicsWorld::Of(scene()).SphereCastAll(Ray(start, sweep), kSwipeRadius, kRange, hitlayerMask, m_sphere);
    const RaycastHit *found = nullptr;
    MuscleHitRelay *relay = nullptr;
    for (const RaycastHit &h : m_sphere)
        if ((relay = RelayOf(h))) {
            found = &h;
            break;
        }
    if (!found) return;

    // A sweep that starts already touching the collider reports no point of its own.
    const bool startedInside = found->point.x == 0.0f && found->point.y == 0.0f && found->point.z == 0.0f;
    // With a reported point of (0, 0, 0) the weapon goes to the hit object's position; otherwise a
    // dummy standing at x = 5 would be struck while the weapon showed at the world origin.
    const Vector3 point = startedInside && found->transform ? found->transform->position() : found->point;
    Place(point, sweep);
    // The whole sweep, not its direction: a longer swipe hits harder.
    if (RigidBody *body = relay->gameObject().GetComponent<RigidBody>()) LandHit(*body, point, sweep, kSwipeHitDelay);
    Swing();
}

void MeleeShoot::LandHit(RigidBody &body, const Vector3 &point, const Vector3 &direction, float delay) {
    // The sound is drawn before the effect, so a seeded run repeats both.
    const AudioClipHandle sound =
        hitSounds.empty() ? nullptr : hitSounds[static_cast<size_t>(Random::Range(0, static_cast<int>(hitSounds.size())))];
    const Template *effect = hitParticles.empty()
                                 ? nullptr
                                 : &hitParticles[static_cast<size_t>(Random::Range(0, static_cast<int>(hitParticles.size())))];

    RigidbodyHit &hit = m_pool.Take(scene(), point);
    hit.xForce = xForce;
    hit.zForce = zForce;
    hit.Hit(delay, force, unpin, direction, &body, sound, effect ? *effect : Template{}, collisionPrefab);

    // Straight through the setter, not the dummy's guard: a swing costs health in any puppet state.
    const StuffObject *settings = mStuffObject.Get();
    if (Character *dummy = mCharacter.Get(); dummy && settings) dummy->SetHealth(dummy->health() - settings->damage);
    if (GameManager *game = GameManager::instance; game && settings) game->AddCoins(settings->gain_coins);
}

void MeleeShoot::Place(const Vector3 &point, const Vector3 &direction) {
    if (meleeObjects.empty()) return;
    // The index can be set from data, so it is brought into range before use: with 3 poses a 5
    // becomes 2 and a -1 becomes 0.
    currentMeleeObj = std::clamp(currentMeleeObj, 0, static_cast<int>(meleeObjects.size()) - 1);
    Transform *anchor = meleeObjects[static_cast<size_t>(currentMeleeObj)].obj.Get();
    if (!anchor) return;
    const Vector3 &offset = meleeObjects[static_cast<size_t>(currentMeleeObj)].offsetPos;
    // Turned first, because the offsets run along the anchor's own axes. An offsetPos of (0.2, 0,
    // -0.5) puts the anchor 0.5 back from the impact along the swing and 0.2 to its right.
    anchor->SetPositionAndRotation(point, Quaternion::LookRotation(direction));
    anchor->SetPosition(anchor->position() + anchor->forward() * offset.z);
    anchor->SetPosition(anchor->position() + anchor->right() * offset.x);
    anchor->SetPosition(anchor->position() + anchor->up() * offset.y);
}

void MeleeShoot::Swing() {
    if (meleeObjects.empty()) return;
    currentMeleeObj = std::clamp(currentMeleeObj, 0, static_cast<int>(meleeObjects.size()) - 1);
    MeleeObject &pose = meleeObjects[static_cast<size_t>(currentMeleeObj)];
    if (SceneObject *shown = pose.graphic.Get()) shown->SetActive(true);
    if (Animation *anim = pose.anim.Get()) {
        // Again from the start, also when the last swing of this pose is still playing.
        anim->Stop();
        anim->Play();
    }
    if (Timer *trail = pose.trailTimer.Get()) trail->StartTimer();
    // On to the next pose, wrapping round: with 3 poses the order is 0, 1, 2, 0. This comes last,
    // so that Place and Swing have worked on the same one.
    currentMeleeObj = (currentMeleeObj + 1) % static_cast<int>(meleeObjects.size());
}

// ---- poses ----------------------------------------------------------------------------------------

void MeleeShoot::GraphicsOnOff(bool onOff) {
    for (MeleeObject &pose : meleeObjects)
        if (SceneObject *shown = pose.graphic.Get()) shown->SetActive(onOff);
}

MeleeObject *MeleeShoot::FindMeleeObject(const std::string &mo_name) {
    // The first match wins, so a second pose with the same name would not be found.
    for (MeleeObject &pose : meleeObjects)
        if (pose.objName == mo_name) return &pose;
    return nullptr;
}

// The relay is what marks a collider as a dummy muscle; null stands for a hit on something else.
MuscleHitRelay *MeleeShoot::RelayOf(const RaycastHit &hit) {
    return hit.collider ? hit.collider->gameObject().GetComponent<MuscleHitRelay>() : nullptr;
}

// ---- data -----------------------------------------------------------------------------------------

void MeleeShoot::Describe(TypeInfo<MeleeShoot> &t) {
    // AnimationMessage is bound both as a message and as a method, so it can be reached either
    // way; Throw and GraphicsOnOff are bound as methods only.
    t.Field("force", &MeleeShoot::force)
        .Field("unpin", &MeleeShoot::unpin)
        .Field("xForce", &MeleeShoot::xForce)
        .Field("zForce", &MeleeShoot::zForce)
        .Field("hitlayerMask", &MeleeShoot::hitlayerMask)
        .Field("meleeObjects", &MeleeShoot::meleeObjects)
        .Field("hitSounds", &MeleeShoot::hitSounds)
        .Field("hitParticles", &MeleeShoot::hitParticles)
        .Field("collisionPrefab", &MeleeShoot::collisionPrefab)
        .Field("currentMeleeObj", &MeleeShoot::currentMeleeObj)
        .Field("mCharacter", &MeleeShoot::mCharacter)
        .Field("mStuffHandler", &MeleeShoot::mStuffHandler)
        .Field("audioSource", &MeleeShoot::audioSource)
        .Field("touchDownPos", &MeleeShoot::touchDownPos)
        .Field("mStuffObject", &MeleeShoot::mStuffObject)
        .Message("OnTouchDownCall", &MeleeShoot::OnTouchDownCall)
        .Message("OnTapCall", &MeleeShoot::OnTapCall)
        .Message("OnSwipeEndCall", &MeleeShoot::OnSwipeEndCall)
        .Message("AnimationMessage", &MeleeShoot::AnimationMessage)
        .Method("Throw", &MeleeShoot::Throw)
        .Method("GraphicsOnOff", &MeleeShoot::GraphicsOnOff)
        .Method("AnimationMessage", &MeleeShoot::AnimationMessage)
        .Check([](const MeleeShoot &weapon, ValidateContext &ctx) {
            if (!StuffObject::OfRoot(weapon.gameObject()))
                ctx.Fault("", "a melee weapon must be part of an item: its root object needs a StuffObject");
            if (weapon.meleeObjects.empty()) ctx.Fault("meleeObjects", "the weapon needs at least one pose to swing");
            if (weapon.hitSounds.empty()) ctx.Fault("hitSounds", "the weapon needs at least one hit sound");
            if (weapon.hitParticles.empty()) ctx.Fault("hitParticles", "the weapon needs at least one hit effect");
            for (size_t i = 0; i < weapon.meleeObjects.size(); ++i) {
                const MeleeObject &pose = weapon.meleeObjects[i];
                const std::string field = "meleeObjects[" + std::to_string(i) + "]";
                if (!pose.obj) ctx.Fault(field + ".obj", "the pose needs its anchor");
                if (!pose.graphic) ctx.Fault(field + ".graphic", "the pose needs the weapon it shows");
            }
            // With 3 poses, 0 to 2 pass. For an empty list only a negative index is reported here,
            // as the lack of poses has its own fault above.
            if (weapon.currentMeleeObj < 0 ||
                (!weapon.meleeObjects.empty() && weapon.currentMeleeObj >= static_cast<int>(weapon.meleeObjects.size())))
                ctx.Fault("currentMeleeObj", "must name one of the poses (0 to their count - 1)");
        });
}

ARENA_DESCRIBED(MeleeShoot)

}  // namespace arena
