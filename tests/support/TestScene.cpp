/*
 * Steps a bare Scene by a fixed frame. Construction resets the shared random state and hook list,
 * so a second TestScene also disturbs one still in use.
 */
#include "support/TestScene.h"

#include "platform/core/Random.h"
#include "support/HookTrace.h"

#include <cmath>

namespace arena {

TestScene::TestScene(std::uint32_t seed) {
    Random::InitState(seed);
    HookTrace::Lines().clear();
}

void TestScene::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) m_scene.Tick(kFrame);
}

int TestScene::RunSeconds(float seconds) {
    // Nearest whole frame: 0.25 s gives 15.
    const int frames = static_cast<int>(std::llround(seconds / kFrame));
    RunFrames(frames);
    return frames;
}

SceneObject &TestScene::Create(std::string name, SceneObject *parent) {
    return m_scene.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
}

}  // namespace arena
