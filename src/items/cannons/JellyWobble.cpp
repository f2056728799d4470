#include "items/cannons/JellyWobble.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collision.h"

#include <algorithm>
#include <cmath>

namespace arena {

namespace {
constexpr float kMaxSquash = 0.45f;  // beyond this a cube reads as a pancake
constexpr float kStill = 0.004f;     // a wobble this small is not seen
}  // namespace

void JellyWobble::OnEnable() {
    // A pooled piece comes out again as a cube, not frozen mid-squash.
    wobble = 0.0f;
    time = 0.0f;
    if (Transform *b = body.Get()) b->SetLocalScale(Vector3::one);
}

void JellyWobble::OnCollision(const Collision &collision) {
    const float speed = collision.relativeVelocity.magnitude();
    if (speed < minSpeed) return;
    wobble = std::min(kMaxSquash, amplitude + perSpeed * (speed - minSpeed));
    time = 0.0f;
}

void JellyWobble::Update() {
    Transform *b = body.Get();
    if (!b || wobble <= 0.0f) return;
    time += Time::deltaTime;
    const float size = wobble * std::exp(-damping * time);
    if (size < kStill) {
        wobble = 0.0f;
        b->SetLocalScale(Vector3::one);
        return;
    }
    // Squashed flat and wide, then stretched tall and thin, keeping roughly its volume.
    const float s = size * std::cos(2.0f * Mathf::PI * frequency * time);
    const float across = 1.0f / std::sqrt(std::max(0.2f, 1.0f - s));
    b->SetLocalScale({across, 1.0f - s, across});
}

void JellyWobble::Describe(TypeInfo<JellyWobble> &t) {
    t.Field("body", &JellyWobble::body)
        .Field("minSpeed", &JellyWobble::minSpeed)
        .Field("amplitude", &JellyWobble::amplitude)
        .Field("perSpeed", &JellyWobble::perSpeed)
        .Field("frequency", &JellyWobble::frequency)
        .Field("damping", &JellyWobble::damping)
        .Field("wobble", &JellyWobble::wobble)
        .Field("time", &JellyWobble::time)
        .Check([](const JellyWobble &self, ValidateContext &ctx) {
            if (!self.body) ctx.Fault("body", "names nothing to wobble");
            if (self.damping <= 0.0f) ctx.Fault("damping", "must be above 0, or the jelly wobbles for ever");
        });
}

ARENA_DESCRIBED(JellyWobble)

}  // namespace arena
