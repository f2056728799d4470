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
    Puppet *p = puppet.Get();
    if (!p) p = scene().FindObjectOfType<Puppet>();
    if (!p) return;
    if (Input::GetKeyDown(KeyCode::H)) HitMuscle(*p, "Spine", hitUnpin, hitForce);
    if (Input::GetKeyDown(KeyCode::P)) HitMuscle(*p, "Hips", pushUnpin, pushForce);
    if (Input::GetKeyDown(KeyCode::K)) p->Kill();
    if (Input::GetKeyDown(KeyCode::R)) p->Resurrect();
}

void PuppetDebugKeys::HitMuscle(Puppet &p, const char *name, float unpin, float force) {
    int index = p.FindMuscle(name);
    if (index < 0) index = 0;
    const Transform *model = p.targetRoot.Get();
    const Vector3 facing = model ? model->forward() : Vector3::forward;
    const Vector3 at = p.CenterOfMass(index) + facing * 0.1f;
    p.Hit(index, unpin, -facing * force, at);
}

ARENA_DESCRIBED(PuppetDebugKeys)

}  // namespace arena
