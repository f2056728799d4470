#pragma once

namespace arena {

/// Registers the puppet's component types scene data may name (Puppet, PuppetBehaviour, MuscleHitRelay,
/// PuppetDebugKeys, DummySkin); safe to call more than once.
///
/// The dummy itself is data: data/templates/dummy/dummy.json, placed as
/// `{ "template": "dummy/dummy", "name": "Dummy", "position": [0, 0, 4], "rotation": [0, 180, 0] }`. It holds
/// - Dummy/CharacterModel (tag "PuppetModel", layer 2): the carrier RigidBody (frozen rotation, a low box at
///   the feet), the Animator (layer 0 Idle/Walk on "Walk" plus GetUpFront/GetUpBack/Attack; 1 actions;
///   2 Slide; 3 empty; 4 RageBegin), the bones Hips/Spine/Chest/Head, .../ArmL/ArmLowL/HandL/SpawnHandL
///   (and R), Hips/LegL/LegLowL/FootL (and R), and DummyMesh (tag "DummyMesh": SkinnedMeshRenderer + DummySkin);
/// - Dummy/Puppet: the Puppet and its PuppetBehaviour, and the 13 muscle objects on layer 8 (RigidBody,
///   collider, ConfigurableJoint to the parent muscle, MuscleHitRelay), named as their bones.
void RegisterPuppetComponents();

}  // namespace arena
