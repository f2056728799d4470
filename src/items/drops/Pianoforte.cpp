#include "items/drops/Pianoforte.h"

#include "items/drops/DropWait.h"
#include "impact/DisableTimer.h"
#include "interaction/MoveOnGround.h"
#include "interaction/StuffObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"

#include <string>

namespace arena {

namespace {

void Freeze(RigidBody &body) {
    body.SetVelocity(Vector3::zero);
    body.SetAngularVelocity(Vector3::zero);
    body.isKinematic = true;
}

void SetColliderEnabled(SceneObject &obj, bool on) {
    if (Collider *c = obj.GetComponent<Collider>()) c->SetEnabled(on);
}

}  // namespace

// ---- set-up ---------------------------------------------------------------------------------------

void Pianoforte::OnCreate() {
    mStuffObject = StuffObject::OfRoot(gameObject());
    loadBar = StuffObject::LoadBar(scene());
    for (Piano &piano : pianos) {
        Transform *body = piano.root_parts.Get();
        if (!body) continue;
        piano.root_pos = body->localPosition();
        piano.root_rot = body->localEulerAngles();
        const size_t n = static_cast<size_t>(body->childCount());
        piano.parts_rb.assign(n, {});
        piano.parts_colliders.assign(n, {});
        piano.init_pos.assign(n, Vector3::zero);
        piano.init_rot.assign(n, Vector3::zero);
        for (size_t j = 0; j < n; ++j) {
            SceneObject &part = body->GetChild(static_cast<int>(j))->gameObject();
            RigidBody *rb = part.GetComponent<RigidBody>();
            piano.parts_rb[j] = rb;
            piano.parts_colliders[j] = part.GetComponent<MeshCollider>();
            const Transform &pose = rb ? rb->transform() : part.transform();
            piano.init_pos[j] = pose.localPosition();
            piano.init_rot[j] = pose.localEulerAngles();
        }
    }
}

// ---- the wait -------------------------------------------------------------------------------------

void Pianoforte::Update() { AdvanceDropWait(drop_ready, currWaitTime, waitTime, Time::deltaTime, loadBar.Get()); }

// ---- messages -------------------------------------------------------------------------------------

void Pianoforte::OnTouchDownCall(const Finger &) {
    if (drop_ready) PickUp();
}

void Pianoforte::OnTouchUpCall(const Finger &) {
    if (drop_ready && isFluctuating) Drop();
}

void Pianoforte::CollisionMessage(SceneObject *obj) {
    if (!obj) return;
    SetColliderEnabled(*obj, false);
    if (RigidBody *body = obj->GetComponent<RigidBody>()) Freeze(*body);
    for (Piano &piano : pianos) {
        if (piano.root_parts.Get() != &obj->transform()) continue;
        for (Ref<MeshCollider> &c : piano.parts_colliders)
            if (MeshCollider *collider = c.Get()) collider->SetEnabled(true);
        for (Ref<RigidBody> &rb : piano.parts_rb)
            if (RigidBody *part = rb.Get()) part->isKinematic = false;
        return;
    }
}

// ---- pick-up and drop -----------------------------------------------------------------------------

void Pianoforte::PickUp() {
    if (pianos.empty()) return;
    if (currentIdx < 0 || currentIdx >= static_cast<int>(pianos.size())) currentIdx = 0;
    Piano &piano = pianos[static_cast<size_t>(currentIdx)];
    Transform *body = piano.root_parts.Get();
    MoveOnGround *carrier = moveOnGround.Get();
    if (!body || !carrier) {
        Log::WarningOnce(DescribeForLog() + "|pickup", DescribeForLog() + ": a piano needs its body and the ground follower that carries it");
        return;
    }
    SceneObject &obj = body->gameObject();
    body->SetParent(&carrier->transform(), true);
    if (DisableTimer *timer = obj.GetComponent<DisableTimer>()) timer->SetEnabled(false);
    if (RigidBody *rb = obj.GetComponent<RigidBody>()) Freeze(*rb);
    SetColliderEnabled(obj, false);
    body->SetLocalPosition(piano.root_pos);
    body->SetLocalEulerAngles(piano.root_rot);
    for (size_t i = 0; i < piano.parts_rb.size(); ++i) {
        RigidBody *part = piano.parts_rb[i].Get();
        if (!part) continue;
        Freeze(*part);
        if (MeshCollider *c = piano.parts_colliders[i].Get()) c->SetEnabled(false);
        part->transform().SetLocalPosition(piano.init_pos[i]);
        part->transform().SetLocalEulerAngles(piano.init_rot[i]);
    }
    obj.SetActive(true);
    isFluctuating = true;
    carrier->SetEnabled(true);
}

void Pianoforte::Drop() {
    if (MoveOnGround *carrier = moveOnGround.Get()) carrier->SetEnabled(false);
    drop_ready = false;
    isFluctuating = false;
    Piano &piano = pianos[static_cast<size_t>(currentIdx)];
    if (Transform *body = piano.root_parts.Get()) {
        SceneObject &obj = body->gameObject();
        if (RigidBody *rb = obj.GetComponent<RigidBody>()) rb->isKinematic = false;
        SetColliderEnabled(obj, true);
        body->SetParent(&transform(), true);
        // Enabling restarts its countdown, so every drop lies for the whole time before it hides.
        if (DisableTimer *timer = obj.GetComponent<DisableTimer>()) timer->SetEnabled(true);
    }
    currentIdx = (currentIdx + 1) % static_cast<int>(pianos.size());
}

// ---- data -----------------------------------------------------------------------------------------

void Piano::Describe(TypeInfo<Piano> &t) {
    t.Field("root_parts", &Piano::root_parts)
        .Field("root_pos", &Piano::root_pos)
        .Field("root_rot", &Piano::root_rot)
        .Field("parts_rb", &Piano::parts_rb)
        .Field("parts_colliders", &Piano::parts_colliders)
        .Field("init_pos", &Piano::init_pos)
        .Field("init_rot", &Piano::init_rot);
}

ARENA_DESCRIBED(Piano)

void Pianoforte::Describe(TypeInfo<Pianoforte> &t) {
    t.Field("pianos", &Pianoforte::pianos)
        .Field("waitTime", &Pianoforte::waitTime)
        .Field("moveOnGround", &Pianoforte::moveOnGround)
        .Field("mStuffObject", &Pianoforte::mStuffObject)
        .Field("currentIdx", &Pianoforte::currentIdx)
        .Field("loadBar", &Pianoforte::loadBar)
        .Field("drop_ready", &Pianoforte::drop_ready)
        .Field("isFluctuating", &Pianoforte::isFluctuating)
        .Field("currWaitTime", &Pianoforte::currWaitTime)
        .Message("OnTouchDownCall", &Pianoforte::OnTouchDownCall)
        .Message("OnTouchUpCall", &Pianoforte::OnTouchUpCall)
        .Message("CollisionMessage", &Pianoforte::CollisionMessage)
        .Check([](const Pianoforte &p, ValidateContext &ctx) {
            if (p.pianos.empty()) ctx.Fault("pianos", "the piano drop needs at least one piano");
            if (!p.moveOnGround) ctx.Fault("moveOnGround", "names the ground follower that carries the hanging piano");
            if (!(p.waitTime > 0.0f)) ctx.Fault("waitTime", "must be above 0 s");
            for (size_t i = 0; i < p.pianos.size(); ++i) {
                const std::string field = "pianos[" + std::to_string(i) + "].root_parts";
                const Transform *body = p.pianos[i].root_parts.Get();
                if (!body) {
                    ctx.Fault(field, "names the piano's body");
                    continue;
                }
                const SceneObject &obj = body->gameObject();
                if (!obj.GetComponent<RigidBody>()) ctx.Fault(field, obj.path() + " needs a RigidBody: the piano falls whole on it");
                if (!obj.GetComponent<Collider>()) ctx.Fault(field, obj.path() + " needs a collider: its first impact breaks the piano");
                if (!obj.GetComponent<DisableTimer>()) ctx.Fault(field, obj.path() + " needs a DisableTimer to hide a dropped piano");
                if (body->childCount() == 0) ctx.Fault(field, obj.path() + " has no parts (its direct children) to break into");
                if (const MoveOnGround *carrier = p.moveOnGround.Get(); carrier && body->parent() != &carrier->transform())
                    ctx.Fault(field, obj.path() + " must start as a child of the ground follower's object: its pose there is re-applied at every pick-up");
                for (int j = 0; j < body->childCount(); ++j) {
                    const SceneObject &part = body->GetChild(j)->gameObject();
                    if (!part.GetComponent<RigidBody>())
                        ctx.Fault(field, "part " + part.path() + " needs its own RigidBody to tumble on its own");
                    if (!part.GetComponent<MeshCollider>())
                        ctx.Fault(field, "part " + part.path() + " needs a MeshCollider");
                }
            }
        });
}

ARENA_DESCRIBED(Pianoforte)

}  // namespace arena
