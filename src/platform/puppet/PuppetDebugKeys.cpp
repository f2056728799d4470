#include "platform/puppet/PuppetDebugKeys.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/puppet/Puppet.h"

namespace arena {

void PuppetDebugKeys::Describe(TypeInfo<PuppetDebugKeys> &t) {
    t.Field("puppet", &PuppetDebugKeys::puppet)
        .Field("hitUnpin", &PuppetDebugKeys::hitUnpin)
        .Field("hitForce", &PuppetDebugKeys::hitForce)
        .Field("pushUnpin", &PuppetDebugKeys::pushUnpin)
        .Field("pushForce", &PuppetDebugKeys::pushForce);
}

void PuppetDebugKeys::Update() {
    const bool hit = Input::GetKeyDown(KeyCode::H), push = Input::GetKeyDown(KeyCode::P);
    const bool kill = Input::GetKeyDown(KeyCode::K), revive = Input::GetKeyDown(KeyCode::R);
    if (!hit && !push && !kill && !revive) return;  // no scene search on the frames nobody presses a key
    Puppet *p = puppet.Get();
    if (!p) p = scene().FindObjectOfType<Puppet>();
    if (!p) return;
    if (hit) HitMuscle(*p, "Spine", hitUnpin, hitForce);
    if (push) HitMuscle(*p, "Hips", pushUnpin, pushForce);
    if (kill) p->Kill();
    if (revive) p->Resurrect();
}

void PuppetDebugKeys::HitMuscle(Puppet &p, const char *name, float unpin, float force) {
    int index = p.FindMuscle(name);
    // An unknown name falls back to the root muscle.
    if (index < 0) index = 0;
    const Transform *model = p.targetRoot.Get();
    const Vector3 facing = model ? model->forward() : Vector3::forward;
    // The point lies 0.1 m in front of the centre of mass and the push runs straight back through
    // it, so it adds no turning.
    const Vector3 at = p.CenterOfMass(index) + facing * 0.1f;
    p.Hit(index, unpin, -facing * force, at);
}

ARENA_DESCRIBED(PuppetDebugKeys)

}  // namespace arena
