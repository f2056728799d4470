#include "items/cannons/JellyCannon.h"

#include "impact/CollisionEffect.h"
#include "impact/DisableTimer.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/RigidBody.h"

#include <string>

namespace arena {

void JellyCannon::OnCreate() {
    audioSource = GetComponent<AudioSource>();
    jellySets.clear();
    initPoint = Vector3::zero;
    currJellySet = 0;
    // The router makes the live copy at the origin, in the dummy; the cannon's model is held in view
    // instead, and the pieces wait hidden with it.
    if (Camera *cam = Camera::main(scene())) {
        const Transform &view = cam->transform();
        transform().SetPositionAndRotation(view.position(), Quaternion::LookRotation(view.forward()));
    }
    std::vector<const Template *> usable;
    for (const Template &t : jellyPrefabs)
        if (t) usable.push_back(&t);
    // A load fault already names these; a cannon built in spite of them simply fires nothing.
    if (usable.empty() || columns < 1 || rows < 1 || sheets < 1 || maxSets < 1) return;
    const size_t perSet = static_cast<size_t>(columns) * static_cast<size_t>(rows) * static_cast<size_t>(sheets);
    const Vector3 at = transform().position();
    jellySets.resize(static_cast<size_t>(maxSets));
    for (JellySet &set : jellySets) {
        set.reserve(perSet);
        for (size_t k = 0; k < perSet; ++k) {
            const Template &picked = *usable[static_cast<size_t>(Random::Range(0, static_cast<int>(usable.size())))];
            SceneObject &copy = scene().Instantiate(picked, at, Quaternion::identity);
            copy.transform().SetParent(&transform(), true);
            copy.SetActive(false);
            set.emplace_back(copy);
        }
    }
}

void JellyCannon::OnDestroy() {
    // A piece that something re-parented (a grab, a sticking hit) is still the cannon's and goes with it.
    for (const JellySet &set : jellySets)
        for (const Ref<SceneObject> &ref : set)
            if (SceneObject *piece = ref.Get(); piece && !piece->destroyPending() && !piece->transform().IsChildOf(transform()))
                scene().Destroy(*piece);
}

void JellyCannon::OnTapCall(const Finger &finger) {
    if (AudioSource *source = audioSource.Get(); source && shootSound) source->PlayOneShot(shootSound);
    Camera *cam = Camera::main(scene());
    if (!cam || jellySets.empty()) return;
    const Ray ray = cam->ScreenPointToRay(finger.lastScreenPosition);
    const Vector3 c = cam->transform().position();
    initPoint = {c.x - 0.5f * offsetX * static_cast<float>(columns) + camOffset.x,
                 c.y - 0.5f * offsetY * static_cast<float>(rows) + camOffset.y,
                 c.z - 0.5f * offsetZ * static_cast<float>(sheets) + camOffset.z};
    const Vector3 force = ray.direction * throwForce;

    if (currJellySet < 0 || currJellySet >= static_cast<int>(jellySets.size())) currJellySet = 0;
    const JellySet &set = jellySets[static_cast<size_t>(currJellySet)];
    size_t k = 0;
    Vector3 p = initPoint;
    for (int col = 0; col < columns; ++col) {
        for (int row = 0; row < rows; ++row) {
            for (int sheet = 0; sheet < sheets; ++sheet) {
                // A piece the arena took away leaves a hole in the block; the rest still fly.
                if (k < set.size())
                    if (SceneObject *piece = set[k].Get(); piece && !piece->destroyPending()) Launch(*piece, p, force);
                p.z += offsetZ + Random::Range(minRndOffset, maxRndOffset);
                ++k;
            }
            p.y += offsetY + Random::Range(minRndOffset, maxRndOffset);
            p.z = initPoint.z;
        }
        p.x += offsetX + Random::Range(minRndOffset, maxRndOffset);
        p.y = initPoint.y;
    }
    currJellySet = (currJellySet + 1) % static_cast<int>(jellySets.size());
}

void JellyCannon::Launch(SceneObject &piece, const Vector3 &at, const Vector3 &force) {
    Transform &t = piece.transform();
    // One that something carried off is the cannon's again.
    if (t.parent() != &transform()) t.SetParent(&transform(), true);
    t.SetPositionAndRotation(at, Quaternion::identity);
    piece.SetActive(true);
    if (DisableTimer *timer = piece.GetComponent<DisableTimer>()) timer->ReseTimer();
    if (CollisionEffect *effect = piece.GetComponent<CollisionEffect>()) effect->oneTimeDamage = false;
    if (RigidBody *body = piece.GetComponent<RigidBody>()) {
        body->SetVelocity(Vector3::zero);
        body->AddForce(force, ForceMode::Force);
    }
}

void JellyCannon::Describe(TypeInfo<JellyCannon> &t) {
    t.Field("throwForce", &JellyCannon::throwForce)
        .Field("jellyPrefabs", &JellyCannon::jellyPrefabs)
        .Field("shootSound", &JellyCannon::shootSound)
        .Field("columns", &JellyCannon::columns)
        .Field("rows", &JellyCannon::rows)
        .Field("sheets", &JellyCannon::sheets)
        .Field("maxSets", &JellyCannon::maxSets)
        .Field("camOffset", &JellyCannon::camOffset)
        .Field("offsetY", &JellyCannon::offsetY)
        .Field("offsetX", &JellyCannon::offsetX)
        .Field("offsetZ", &JellyCannon::offsetZ)
        .Field("minRndOffset", &JellyCannon::minRndOffset)
        .Field("maxRndOffset", &JellyCannon::maxRndOffset)
        .Field("initPoint", &JellyCannon::initPoint)
        .Field("audioSource", &JellyCannon::audioSource)
        .Field("jellySets", &JellyCannon::jellySets)
        .Field("currJellySet", &JellyCannon::currJellySet)
        .Message("OnTapCall", &JellyCannon::OnTapCall)
        .Check([](const JellyCannon &self, ValidateContext &ctx) {
            if (self.jellyPrefabs.empty()) ctx.Fault("jellyPrefabs", "lists no piece; the cannon would fire nothing");
            if (self.columns < 1) ctx.Fault("columns", "must be at least 1");
            if (self.rows < 1) ctx.Fault("rows", "must be at least 1");
            if (self.sheets < 1) ctx.Fault("sheets", "must be at least 1");
            if (self.maxSets < 1) ctx.Fault("maxSets", "must be at least 1");
            if (!self.shootSound) ctx.Fault("shootSound", "must be set");
            if (self.minRndOffset > self.maxRndOffset) ctx.Fault("minRndOffset", "is above maxRndOffset");
            for (size_t i = 0; i < self.jellyPrefabs.size(); ++i) {
                const std::string field = "jellyPrefabs[" + std::to_string(i) + "]";
                const SceneObject *proto = self.jellyPrefabs[i].prototype();
                if (!proto) {
                    ctx.Fault(field, "names no template");
                    continue;
                }
                const std::string name = "\"" + self.jellyPrefabs[i].name + "\"";
                if (!proto->GetComponent<RigidBody>()) ctx.Fault(field, name + " has no RigidBody on its root; it could not be launched");
                if (!proto->GetComponent<CollisionEffect>()) ctx.Fault(field, name + " has no CollisionEffect on its root; it would never hurt");
                if (!proto->GetComponent<DisableTimer>()) ctx.Fault(field, name + " has no DisableTimer on its root; it would never be put away");
            }
        });
}

ARENA_DESCRIBED(JellyCannon)

}  // namespace arena
