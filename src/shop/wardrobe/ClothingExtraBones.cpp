#include "shop/wardrobe/ClothingExtraBones.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "shop/wardrobe/DummyBones.h"

#include <algorithm>

namespace arena {

void TargetBone::Describe(TypeInfo<TargetBone> &t) {
    t.Field("boneTag", &TargetBone::boneTag).Field("boneToParent", &TargetBone::boneToParent);
}

void TargetJoint::Describe(TypeInfo<TargetJoint> &t) {
    t.Field("boneTag", &TargetJoint::boneTag).Field("jointToConnect", &TargetJoint::jointToConnect);
}

void ClothingExtraBones::Describe(TypeInfo<ClothingExtraBones> &t) {
    t.Base<SkinnedMeshClothing>()
        .Field("extraBones", &ClothingExtraBones::extraBones)
        .Field("bonesToParent", &ClothingExtraBones::bonesToParent)
        .Field("jointsToConnect", &ClothingExtraBones::jointsToConnect)
        .Field("snapDistance", &ClothingExtraBones::snapDistance)
        .Message("ClothingDestroy", &ClothingExtraBones::ClothingDestroy)
        .Check([](const ClothingExtraBones &c, ValidateContext &ctx) {
            for (size_t i = 0; i < c.bonesToParent.size(); ++i)
                if (c.bonesToParent[i].boneTag.empty() || !c.bonesToParent[i].boneToParent)
                    ctx.Fault("bonesToParent[" + std::to_string(i) + "]", "needs a boneTag and a boneToParent");
            for (size_t i = 0; i < c.jointsToConnect.size(); ++i)
                if (c.jointsToConnect[i].boneTag.empty() || !c.jointsToConnect[i].jointToConnect)
                    ctx.Fault("jointsToConnect[" + std::to_string(i) + "]", "needs a boneTag and a jointToConnect");
            if (!(c.snapDistance > 0.0f)) ctx.Fault("snapDistance", "must be above 0");
        });
}

namespace {

/// The piece's own transform named `name`, outside the dummy (its copy of the skeleton), or null.
Transform *OwnTwin(Transform &root, const std::string &name) {
    Transform *found = nullptr;
    // The copy of the skeleton may already be on its way out (the piece's own start removes it).
    SceneWalk::VisitBelow(root, {.destroyed = true}, [&](SceneObject &o) {
        if (o.name == name) found = &o.transform();
        return found == nullptr;
    });
    return found;
}

/// Carries poses from one frame to another: what sat at `from` sits at `to` the same way.
struct Carry {
    Vector3 fromPosition, toPosition;
    Quaternion turn;  // to * inverse(from)
    Quaternion fromInverse;

    Carry(const Transform &from, const Transform &to)
        : fromPosition(from.position()), toPosition(to.position()), fromInverse(Quaternion::Inverse(from.rotation())) {
        turn = (to.rotation() * fromInverse).normalized();
    }
    void Apply(Transform &t) const {
        const Vector3 p = toPosition + turn * (t.position() - fromPosition);
        t.SetPositionAndRotation(p, (turn * t.rotation()).normalized());
    }
};

}  // namespace

std::vector<std::string> ClothingExtraBones::ExtraBoneNames() const {
    std::vector<std::string> names;
    for (const Ref<Transform> &b : extraBones)
        if (const Transform *t = b.Get()) names.push_back(t->gameObject().name);
    return names;
}

void ClothingExtraBones::AttachClothing() {
    // The piece was made where the dummy's controller stands, which is not where the dummy's body is
    // once it has walked or been pushed. Its own copy of the skeleton says where the loose parts sit on
    // the body: they are carried from that copy's bone onto the dummy's before anything is held.
    RigidBody *anchor = nullptr;
    for (const TargetJoint &tj : jointsToConnect)
        if ((anchor = DummyBones::TaggedBody(scene(), tj.boneTag))) break;
    std::vector<Transform *> loose;
    auto addLoose = [&](Transform *t) {
        if (t && t->gameObject().GetComponent<RigidBody>() && std::find(loose.begin(), loose.end(), t) == loose.end())
            loose.push_back(t);
    };
    for (const Ref<Transform> &b : extraBones) addLoose(b.Get());
    for (const TargetJoint &tj : jointsToConnect)
        if (HingeJoint *j = tj.jointToConnect.Get()) addLoose(&j->transform());
    if (anchor)
        if (Transform *twin = OwnTwin(transform(), anchor->gameObject().name)) {
            const Carry move(*twin, anchor->transform());
            for (const TargetBone &tb : bonesToParent)
                if (Transform *b = tb.boneToParent.Get()) move.Apply(*b);
            // Children first would be carried twice: a body's own move takes its children along.
            for (Transform *t : loose) {
                bool underAnother = false;
                for (Transform *other : loose)
                    if (other != t && t->IsChildOf(*other)) underAnother = true;
                if (!underAnother) move.Apply(*t);
            }
        }

    for (const TargetBone &tb : bonesToParent) {
        Transform *bone = tb.boneToParent.Get();
        Transform *dummyBone = DummyBones::Tagged(scene(), tb.boneTag);
        if (!bone || !dummyBone) continue;
        bone->SetParent(dummyBone, true);
        bone->SetLocalPosition(Vector3::zero);
    }
    // A body below a moving parent is carried with it every step; the loose parts hang in the world.
    for (Transform *t : loose) t->SetParent(nullptr, true);
    for (const TargetJoint &tj : jointsToConnect)
        if (HingeJoint *j = tj.jointToConnect.Get()) j->connectedBody = DummyBones::TaggedBody(scene(), tj.boneTag);

    for (const Ref<Transform> &b : extraBones) Offer(b.Get());
    SkinnedMeshClothing::AttachClothing();

    m_loose.clear();
    if (anchor)
        for (Transform *t : loose) {
            Loose l;
            l.body = t->gameObject().GetComponent<RigidBody>();
            l.anchor = &anchor->transform();
            l.restPosition = anchor->transform().InverseTransformPoint(t->position());
            l.restRotation = Quaternion::Inverse(anchor->transform().rotation()) * t->rotation();
            m_loose.push_back(l);
        }
}

void ClothingExtraBones::FixedUpdate() {
    FollowOrFree();
    if (m_holdSteps > 0) --m_holdSteps;
}

// After the frame's moves too (a dummy brought home in Update), so no frame is drawn with the cloth
// left behind.
void ClothingExtraBones::LateUpdate() { FollowOrFree(); }

void ClothingExtraBones::FollowOrFree() {
    if (m_loose.empty()) return;
    const Transform *anchor = m_loose.front().anchor.Get();
    const RigidBody *held = anchor ? anchor->gameObject().GetComponent<RigidBody>() : nullptr;
    bool strayed = false;
    for (const Loose &l : m_loose) {
        const RigidBody *body = l.body.Get();
        if (body && anchor && (body->transform().position() - anchor->TransformPoint(l.restPosition)).sqrMagnitude() >
                                  snapDistance * snapDistance)
            strayed = true;
    }
    // A body the dummy left far behind has just seen it jump (a teleport, a return to its place), and a
    // held (kinematic) dummy body moves at whatever speed its jumps make. Hinged to it, the cloth would
    // be flung at that speed: for a few steps it rides along rigidly instead, then hangs free again, still.
    if (strayed) m_holdSteps = std::max(m_holdSteps, kHoldSteps);
    if (held && held->isKinematic) m_holdSteps = std::max(m_holdSteps, 1);
    const bool hold = m_holdSteps > 0;
    if (!hold && !m_holding) return;
    for (const Loose &l : m_loose) {
        RigidBody *body = l.body.Get();
        if (!body || !anchor) continue;
        body->isKinematic = hold;
        body->transform().SetPositionAndRotation(anchor->TransformPoint(l.restPosition), anchor->rotation() * l.restRotation);
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
    }
    m_holding = hold;
}

void ClothingExtraBones::ClothingDestroy() {
    for (const TargetBone &tb : bonesToParent)
        if (Transform *b = tb.boneToParent.Get()) scene().Destroy(b->gameObject());
    // The loose parts left the piece's hierarchy; they go with it all the same.
    for (const Loose &l : m_loose)
        if (RigidBody *body = l.body.Get()) scene().Destroy(body->gameObject());
    m_loose.clear();
}

ARENA_DESCRIBED(ClothingExtraBones)

}  // namespace arena
