#include "impact/Spinner.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void Spinner::Update() { transform().Rotate(Vector3(0.0f, spinRate * Time::deltaTime, 0.0f), Transform::Space::Self); }

void Spinner::Describe(TypeInfo<Spinner> &t) { t.Field("spinRate", &Spinner::spinRate); }

ARENA_DESCRIBED(Spinner)

}  // namespace arena
