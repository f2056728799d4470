#include "items/sky/OrbitalStrike.h"

#include "game/GameQueries.h"
#include "items/sky/SkyCanvas.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/LightningBolt.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Canvas.h"

namespace arena {

void OrbitalStrike::OnCreate() {
    if (Transform *aim = laser.Get()) aim->SetPosition({0.0f, aim->position().y, 0.0f});
    if (Canvas *canvas = canvasUI.Get()) AttachUiCamera(scene(), *canvas);
}

void OrbitalStrike::Update() {
    if (Transform *aim = laser.Get()) {
        // Per frame on purpose: the stick moves the aim a fixed step each frame, as the strike was tuned.
        const Vector3 at = aim->position();
        const float x = Mathf::Clamp(at.x + Input::GetAxis("Horizontal") * laserMoveSpeed, kMinX, kMaxX);
        const float z = Mathf::Clamp(at.z + Input::GetAxis("Vertical") * laserMoveSpeed, kMinZ, kMaxZ);
        aim->SetPosition({x, at.y, z});
    }
    if (!laserActive) return;
    AimBolt();
    laserTimer -= Time::deltaTime;
    if (laserTimer <= 0.0f) DisableLaser();
}

void OrbitalStrike::AimBolt() {
    LightningBolt *bolt = spell.Get();
    const Transform *aim = laser.Get();
    if (!bolt || !aim) return;
    if (SceneObject *start = bolt->startObject.Get()) start->transform().SetPosition(aim->position());
    const Vector3 down(0.0f, -1.0f, 0.0f);
    RaycastHit hit;
    const bool landed = PhysicsWorld::Of(scene()).Raycast(Ray(aim->position(), down), hit, kReach);
    bolt->SetEndPoint(landed ? hit.point : aim->position() + down * kReach);
}

void OrbitalStrike::ActivateLaser() {
    if (GameQueries::IsGrabEnabled() || laserActive) return;
    laserActive = true;
    laserTimer = laserTime;
    AimBolt();
    if (LightningBolt *bolt = spell.Get()) bolt->Cast();
}

void OrbitalStrike::DisableLaser() {
    laserActive = false;
    if (ParticleSystem *impact = particlesCollision.Get()) impact->Stop();
    if (LightningBolt *bolt = spell.Get()) bolt->Stop();
    if (Transform *aim = laser.Get()) aim->SetPosition({0.0f, aim->position().y, 0.0f});
}

void OrbitalStrike::Describe(TypeInfo<OrbitalStrike> &t) {
    t.Field("spell", &OrbitalStrike::spell)
        .Field("particlesCollision", &OrbitalStrike::particlesCollision)
        .Field("laser", &OrbitalStrike::laser)
        .Field("laserMoveSpeed", &OrbitalStrike::laserMoveSpeed)
        .Field("laserTime", &OrbitalStrike::laserTime)
        .Field("canvasUI", &OrbitalStrike::canvasUI)
        .Field("laserActive", &OrbitalStrike::laserActive)
        .Field("laserTimer", &OrbitalStrike::laserTimer)
        .Method("ActivateLaser", &OrbitalStrike::ActivateLaser)
        .Method("DisableLaser", &OrbitalStrike::DisableLaser)
        .Check([](const OrbitalStrike &s, ValidateContext &ctx) {
            if (!s.laser) ctx.Fault("laser", "name the aiming point the bolt comes down from");
            if (!s.spell) ctx.Fault("spell", "name the LightningBolt of the strike");
            if (s.laserTime <= 0.0f) ctx.Fault("laserTime", "must be above 0: a strike that never lasts");
            if (s.laserMoveSpeed < 0.0f) ctx.Fault("laserMoveSpeed", "must not be negative");
        });
}

ARENA_DESCRIBED(OrbitalStrike)

}  // namespace arena
