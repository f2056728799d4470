#include "platform/puppet/PuppetDump.h"

#include "platform/core/Scene.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"

#include <nlohmann/json.hpp>

namespace arena {

nlohmann::json DumpPuppet(Scene &scene) {
    PuppetBehaviour *b = scene.FindObjectOfType<PuppetBehaviour>();
    if (!b) return nullptr;
    Puppet *p = b->puppet.Get();
    // An unset reference falls back to a search upward from the behaviour's object.
    if (!p) p = b->gameObject().GetComponentInParent<Puppet>();
    nlohmann::json out;
    out["state"] = static_cast<int>(b->state);
    out["pinWeight"] = p ? p->MeanPinWeight() : 0.0f;
    out["alive"] = p ? p->isAlive() : true;
    // The count is tested before `muscles[0]` is read; without a root body the hips read zero.
    const Vector3 hips = p && p->muscleCount() > 0 && p->muscles[0].rigidbody.Get() ? p->muscles[0].rigidbody->transform().position()
                                                                                    : Vector3::zero;
    out["hips"] = {hips.x, hips.y, hips.z};
    return out;
}

}  // namespace arena
