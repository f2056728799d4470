#include "items/ItemComponents.h"

#include "items/cannons/BlastParticlesHit.h"
#include "items/cannons/JellyCannon.h"
#include "items/cannons/JellyWobble.h"
#include "items/cannons/SonicCannon.h"
#include "items/drops/DropRocks.h"
#include "items/drops/Pianoforte.h"
#include "items/firearms/ShooterRigidbody.h"
#include "items/firearms/ShotRaycast.h"
#include "items/hazards/ElasticBall.h"
#include "items/hazards/ExplodingObject.h"
#include "items/hazards/ExplosionCollider.h"
#include "items/hazards/ExplosionShake.h"
#include "items/hazards/Fuse.h"
#include "items/hazards/Printer.h"
#include "items/melee/MeleeShoot.h"
#include "items/melee/Nunchaku.h"
#include "items/melee/SlapMachine.h"
#include "items/paint/SprayFacing.h"
#include "items/paint/SprayPaint.h"
#include "items/sky/BoltStrike.h"
#include "items/sky/CloudRain.h"
#include "items/sky/OrbitalStrike.h"
#include "items/sky/ParticleZap.h"
#include "items/sky/ShockDrone.h"
#include "items/thrown/BreakOnImpact.h"
#include "items/thrown/C4Explosive.h"
#include "items/thrown/ImpactCameraShake.h"
#include "items/thrown/ThrowRaycast.h"
#include "items/thrown/ThrowRigidbody.h"
#include "items/thrown/Shurikens.h"
#include "items/thrown/ThrowingAttach.h"
#include "items/particles/Biohazard.h"
#include "items/particles/ParticleCells.h"
#include "items/particles/ParticlesAtBone.h"
#include "items/particles/ParticlesAttachPuppet.h"
#include "items/particles/ParticlesSkinEffect.h"
#include "items/particles/ParticlesBoneMask.h"
#include "items/particles/ParticlesDamageGainCoins.h"
#include "items/particles/ParticlesShooter.h"
#include "items/particles/ParticlesUnpin.h"
#include "items/particles/ShotParticles.h"
#include "platform/data/ComponentRegistry.h"

namespace arena {

void RegisterItemComponents() {
    ComponentRegistry::Register<ThrowRigidbody>();
    ComponentRegistry::Register<ThrowRaycast>();
    ComponentRegistry::Register<ThrowingAttach>();
    ComponentRegistry::Register<ImpactCameraShake>();
    ComponentRegistry::Register<BreakOnImpact>();
    ComponentRegistry::Register<ShotRaycast>();
    ComponentRegistry::Register<MeleeShoot>();
    ComponentRegistry::Register<Nunchaku>();
    ComponentRegistry::Register<SlapMachine>();
    ComponentRegistry::Register<DropRocks>();
    ComponentRegistry::Register<Pianoforte>();
    ComponentRegistry::Register<ShooterRigidbody>();
    ComponentRegistry::Register<ShotRigidbody>();
    ComponentRegistry::Register<ExplosionCollider>();
    ComponentRegistry::Register<ExplodingObject>();
    ComponentRegistry::Register<ExplosionShake>();
    ComponentRegistry::Register<Fuse>();
    ComponentRegistry::Register<Printer>();
    ComponentRegistry::Register<ElasticBall>();
    ComponentRegistry::Register<Shurikens>();
    ComponentRegistry::Register<C4Explosive>();
    ComponentRegistry::Register<JellyCannon>();
    ComponentRegistry::Register<SonicCannon>();
    ComponentRegistry::Register<BlastParticlesHit>();
    ComponentRegistry::Register<JellyWobble>();
    ComponentRegistry::Register<ShotParticles>();
    ComponentRegistry::Register<ParticlesDamageGainCoins>();
    ComponentRegistry::Register<ParticlesUnpin>();
    ComponentRegistry::Register<ParticlesAtBone>();
    ComponentRegistry::Register<ParticlesShooter>();
    ComponentRegistry::Register<ParticleCells>();
    ComponentRegistry::Register<ParticlesBoneMask>();
    ComponentRegistry::Register<Biohazard>();
    ComponentRegistry::Register<ParticlesAttachPuppet>();
    ComponentRegistry::Register<ParticlesSkinEffect>();
    ComponentRegistry::Register<SprayPaint>();
    ComponentRegistry::Register<SprayFacing>();
    ComponentRegistry::Register<OrbitalStrike>();
    ComponentRegistry::Register<ShockDrone>();
    ComponentRegistry::Register<CloudRain>();
    ComponentRegistry::Register<BoltStrike>();
    ComponentRegistry::Register<ParticleZap>();
}

}  // namespace arena
