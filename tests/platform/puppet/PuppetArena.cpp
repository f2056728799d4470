#include "PuppetArena.h"
#include "app/HeadlessRunner.h"


#include <gtest/gtest.h>

namespace arena {

void PuppetArena::RegisterComponents() {
    // The dummy's template carries game pieces too (its animation relay, the grab collider, spell sparkles).
    RegisterAllComponents();
}

PuppetArena::PuppetArena(std::uint32_t seed, const std::string &sceneName) : m_test(seed) {
    RegisterComponents();
    if (!m_test.LoadShipped(sceneName)) return;
    m_puppet = scene().FindObjectOfType<Puppet>();
    m_behaviour = scene().FindObjectOfType<PuppetBehaviour>();
    EXPECT_TRUE(m_puppet && m_behaviour) << "the scene has no puppet";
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
