/*
 * Builds a running puppet scene for the tests and moves it on in fixed 0.02 s ticks. The
 * constructor registers the component types before it loads the scene, records each load fault as
 * a test failure, and then looks up the puppet and its behaviour. Both pointers stay null when
 * loading fails, so a test checks loaded() before it takes either reference.
 */
#include "PuppetArena.h"
#include "app/HeadlessRunner.h"

#include "platform/anim/AnimComponents.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/PuppetComponents.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arena {

void PuppetArena::RegisterComponents() {
    // The dummy's template carries game pieces too (its animation relay, the grab collider, spell sparkles).
    RegisterAllComponents();
}

PuppetArena::PuppetArena(std::uint32_t seed, const std::string &sceneName) : m_test(seed) {
    RegisterComponents();
    LoadFaults faults;
    SceneLoader loader(std::filesystem::path(ARENA_SOURCE_DIR) / "data");
    const bool ok = loader.Load(scene(), sceneName, faults);
    for (const LoadFault &f : faults) ADD_FAILURE() << f.ToString();
    if (!ok) return;
    m_puppet = scene().FindObjectOfType<Puppet>();
    m_behaviour = scene().FindObjectOfType<PuppetBehaviour>();
    EXPECT_TRUE(m_puppet && m_behaviour) << "the scene has no puppet";
}

void PuppetArena::Steps(int steps) {
    for (int i = 0; i < steps; ++i) scene().Tick(0.02f);
}

RigidBody &PuppetArena::Box(float mass, float size, const Vector3 &position, const Vector3 &velocity) {
    SceneObject &o = m_test.Create("Box");
    o.transform().SetPosition(position);
    RigidBody &body = o.AddComponent<RigidBody>();
    body.mass = mass;
    o.AddComponent<BoxCollider>().size = Vector3(size, size, size);
    body.SetVelocity(velocity);
    return body;
}

double PuppetArena::StepUntilResting(int maxSteps) {
    double since = -1.0;
    for (int i = 0; i < maxSteps; ++i) {
        Steps(1);
        // One step at 0.2 m/s or faster clears the start time, so the slow stretch must be
        // unbroken.
        if (m_puppet->Velocity().magnitude() >= 0.2f) since = -1.0;
        else if (since < 0.0) since = scene().time();
        // Returns the start of the stretch, not its end: slow from 4.0 s on, it returns 4.0 at
        // about 4.2 s.
        if (since >= 0.0 && scene().time() - since >= 0.2) return since;
    }
    return -1.0;
}

int PuppetArena::Muscle(const std::string &name) {
    const int i = m_puppet ? m_puppet->FindMuscle(name) : -1;
    EXPECT_GE(i, 0) << "no muscle " << name;
    // Falls back to a valid index, because the failed EXPECT does not stop the caller from using
    // the result.
    return i < 0 ? 0 : i;
}

}  // namespace arena
