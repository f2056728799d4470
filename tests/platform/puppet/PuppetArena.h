#pragma once

#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "support/TestScene.h"

#include <cstdint>
#include <string>

namespace arena {

class RigidBody;

/// The shipped puppet demo scene (thick ground, the dummy template at (0, 0, 4) facing the camera), loaded
/// into a TestScene; fails the test when the data has faults.
class PuppetArena {
public:
    explicit PuppetArena(std::uint32_t seed = 1, const std::string &sceneName = "puppet-demo");

    Scene &scene() { return m_test.scene(); }
    TestScene &test() { return m_test; }
    Puppet &puppet() { return *m_puppet; }
    PuppetBehaviour &behaviour() { return *m_behaviour; }
    bool loaded() const { return m_puppet && m_behaviour; }

    /// One physics step per frame (a 0.02 s frame): the fastest way through long runs.
    void Steps(int steps) { m_test.Steps(steps); }
    /// A dynamic box of `mass` kg and edge `size` m at `position`, moving at `velocity`.
    RigidBody &Box(float mass, float size, const Vector3 &position, const Vector3 &velocity = Vector3::zero) {
        return m_test.Box(mass, size, position, velocity);
    }
    /// Index of the muscle called `name` (fails the test when missing).
    int Muscle(const std::string &name);
    /// Steps until `done()` holds or `maxSteps` ran out; the steps taken, or -1 when it never held.
    template <class Fn>
    int StepUntil(Fn &&done, int maxSteps) {
        for (int i = 0; i < maxSteps; ++i) {
            if (done()) return i;
            Steps(1);
        }
        return done() ? maxSteps : -1;
    }
    /// Steps until the ragdoll has lain still (its centre of mass slower than 0.2 m/s for 0.2 s);
    /// the game time it first lay still, or -1 when it did not within `maxSteps`.
    double StepUntilResting(int maxSteps);

    static void RegisterComponents();

private:
    TestScene m_test;
    Puppet *m_puppet = nullptr;
    PuppetBehaviour *m_behaviour = nullptr;
};

}  // namespace arena
