#include "game/ArenaBounds.h"

#include "dummy/Character.h"
#include "interaction/StuffObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"

#include <cmath>

namespace arena {

namespace {

void StopBody(RigidBody *body) {
    if (!body) return;
    body->SetVelocity(Vector3::zero);
    body->SetAngularVelocity(Vector3::zero);
}

/// Where an object really is: its body's place when the body sits on its first child.
Vector3 BodyPosition(const SceneObject &o) {
    if (o.GetComponent<RigidBody>() || o.transform().childCount() == 0) return o.transform().position();
    return o.transform().GetChild(0)->position();
}

}  // namespace

bool ArenaBounds::Inside(const Vector3 &p, const Vector3 &center, const Vector3 &size) {
    // NaN fails every comparison, so a body blown to nowhere counts as outside.
    return std::fabs(p.x - center.x) <= size.x * 0.5f && std::fabs(p.y - center.y) <= size.y * 0.5f &&
           std::fabs(p.z - center.z) <= size.z * 0.5f;
}

bool ArenaBounds::DummyInside(const Character &dummy) const {
    const Transform *model = dummy.CharacterModel.Get();
    if (model && !Inside(model->position(), dummyBoxCenter, dummyBoxSize)) return false;
    // Every body: a foot pushed down through the ground is as lost as a dummy over the fence.
    if (const Puppet *p = dummy.puppetController())
        for (const Muscle &m : p->muscles)
            if (const RigidBody *body = m.rigidbody.Get(); body && !Inside(body->worldCenterOfMass(), dummyBoxCenter, dummyBoxSize))
                return false;
    return model != nullptr;
}

void ArenaBounds::RecoverDummy(Character &dummy) {
    Puppet *p = dummy.puppetController();
    const Transform *target = dummy.targetPoint.Get();
    const Vector3 place = target ? target->position() : Vector3::zero;
    const Quaternion facing = Quaternion::Euler(0.0f, dummy.targetAngleY, 0.0f);
    if (p) {
        p->Teleport(place, facing, true);
        for (Muscle &m : p->muscles) StopBody(m.rigidbody.Get());
        // One kinematic frame puts every body back on its bone: a ragdoll that had flown far from its
        // model would otherwise come back as far from it.
        if (m_snapFrames == 0) m_modeBefore = static_cast<int>(p->mode);
        p->mode = Puppet::Mode::Kinematic;
        m_snapFrames = 2;
    } else if (Transform *model = dummy.CharacterModel.Get()) {
        model->SetPositionAndRotation(place, facing);
    }
    StopBody(dummy.rb.Get());
    if (PuppetBehaviour *behaviour = dummy.puppet.Get(); behaviour && behaviour->state != PuppetBehaviour::State::Normal)
        behaviour->SetState(PuppetBehaviour::State::Normal);
    if (recoverEffect) scene().Instantiate(recoverEffect, place, Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    ++dummyRecoveries;
    m_failedGetUps = 0;
}

void ArenaBounds::RecoverSceneDummy() {
    if (Character *dummy = Character::instance) RecoverDummy(*dummy);
}

void ArenaBounds::Start() {
    m_propPoses.clear();
    for (const Ref<SceneObject> &ref : props) {
        const SceneObject *prop = ref.Get();
        m_propPoses.push_back(prop ? Pose{prop->transform().position(), prop->transform().rotation()} : Pose{});
    }
}

void ArenaBounds::Update() {
    if (m_snapFrames > 0 && --m_snapFrames == 0)
        if (Character *dummy = Character::instance)
            if (Puppet *p = dummy->puppetController()) p->mode = static_cast<Puppet::Mode>(m_modeBefore);
    if (Character *dummy = Character::instance; dummy && (!DummyInside(*dummy) || Wedged(*dummy))) RecoverDummy(*dummy);
    CheckItems();
    CheckProps();
}

bool ArenaBounds::Wedged(const Character &dummy) {
    using State = PuppetBehaviour::State;
    const State state = dummy.PuppetState();
    if (state == State::Normal) m_failedGetUps = 0;
    else if (m_lastState == State::GetUp && state == State::Unpinned) ++m_failedGetUps;
    m_lastState = state;
    if (m_failedGetUps < stuckGetUps || stuckGetUps <= 0) return false;
    // Out on the open floor it is only a player keeping it down.
    const Puppet *p = dummy.puppetController();
    const RigidBody *hips = p && !p->muscles.empty() ? p->muscles.front().rigidbody.Get() : nullptr;
    if (!hips) return false;
    const Vector3 at = hips->worldCenterOfMass();
    return std::fabs(at.x - openFloorCenter.x) > openFloorSize.x * 0.5f || std::fabs(at.z - openFloorCenter.z) > openFloorSize.z * 0.5f;
}

void ArenaBounds::CheckItems() {
    Scene &s = scene();
    for (Transform *root : s.roots()) {
        SceneObject &o = root->gameObject();
        const StuffObject *settings = o.activeSelf() && !o.destroyPending() ? StuffObject::OfRoot(o) : nullptr;
        if (!settings) continue;
        // A live copy of a self-managed item stays where it was made; only what it lets fly moves.
        const Vector3 at = settings->SelfManaged ? root->position() : BodyPosition(o);
        if (!Inside(at, arenaBoxCenter, arenaBoxSize)) s.Destroy(o);
        else PutAwayLoosePieces(*root);
    }
}

void ArenaBounds::PutAwayLoosePieces(Transform &parent) {
    // What an item lets fly on bodies of its own (a launcher's rounds, a charge, the pieces of something
    // broken) stays under the item while the item itself stays put. Such a piece is put away, not
    // destroyed: the item may own it in a pool and fire it again.
    for (int i = 0; i < parent.childCount(); ++i) {
        Transform *child = parent.GetChild(i);
        SceneObject &o = child->gameObject();
        if (!o.activeSelf() || o.destroyPending()) continue;
        if (const RigidBody *body = o.GetComponent<RigidBody>(); body && !body->isKinematic &&
                                                                 !Inside(child->position(), arenaBoxCenter, arenaBoxSize)) {
            o.SetActive(false);
            continue;
        }
        PutAwayLoosePieces(*child);
    }
}

void ArenaBounds::CheckProps() {
    for (size_t i = 0; i < props.size() && i < m_propPoses.size(); ++i) {
        SceneObject *prop = props[i].Get();
        if (!prop || Inside(prop->transform().position(), arenaBoxCenter, arenaBoxSize)) continue;
        prop->transform().SetPositionAndRotation(m_propPoses[i].position, m_propPoses[i].rotation);
        StopBody(prop->GetComponent<RigidBody>());
    }
}

void ArenaBounds::Describe(TypeInfo<ArenaBounds> &t) {
    t.Field("dummyBoxCenter", &ArenaBounds::dummyBoxCenter)
        .Field("dummyBoxSize", &ArenaBounds::dummyBoxSize)
        .Field("arenaBoxCenter", &ArenaBounds::arenaBoxCenter)
        .Field("arenaBoxSize", &ArenaBounds::arenaBoxSize)
        .Field("openFloorCenter", &ArenaBounds::openFloorCenter)
        .Field("openFloorSize", &ArenaBounds::openFloorSize)
        .Field("stuckGetUps", &ArenaBounds::stuckGetUps)
        .Field("props", &ArenaBounds::props)
        .Field("recoverEffect", &ArenaBounds::recoverEffect)
        .Field("dummyRecoveries", &ArenaBounds::dummyRecoveries)
        .Method("RecoverDummy", &ArenaBounds::RecoverSceneDummy)
        .Check([](const ArenaBounds &b, ValidateContext &ctx) {
            auto positive = [](const Vector3 &v) { return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f; };
            if (!positive(b.dummyBoxSize)) ctx.Fault("dummyBoxSize", "needs a size above 0 on every axis");
            if (!positive(b.arenaBoxSize)) ctx.Fault("arenaBoxSize", "needs a size above 0 on every axis");
            for (size_t i = 0; i < b.props.size(); ++i)
                if (!b.props[i]) ctx.Fault("props[" + std::to_string(i) + "]", "names no object");
        });
}

ARENA_DESCRIBED(ArenaBounds)

}  // namespace arena
