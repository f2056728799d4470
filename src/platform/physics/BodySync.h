#pragma once

class btCollisionWorld;

namespace arena {

class RigidBody;

/// Carries poses and motion between a body's transform and Bullet around each step:
/// - before it, a pose code gave the transform (or MovePosition) goes to Bullet, collected forces are
///   applied, and the velocity contacts will be judged by is kept;
/// - after it, the simulated pose goes into the transform (world pose kept, scale untouched).
/// A body whose pose or velocity turns NaN, or that runs faster than PhysicsWorld::kMaxSpeed, is stopped
/// where it last was sound and reported once.
class BodySync {
public:
    static void BeforeStep(RigidBody &b);
    static void AfterStep(RigidBody &b, btCollisionWorld &world);

private:
    static void WriteBack(RigidBody &b);
    static void StopRunaway(RigidBody &b, const char *what);
    static void MoveTriggers(RigidBody &b, btCollisionWorld &world);
};

}  // namespace arena
