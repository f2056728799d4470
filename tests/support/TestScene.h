#pragma once

#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"  // AddComponent<T> needs T's description
#include "support/LogCapture.h"

#include <cstdint>
#include <string>

namespace arena {

/// A scene driven the way the game drives it, at a fixed 1/60 s frame, with a known random seed,
/// so a test that runs N frames sees the same game time and the same dice every run.
class TestScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Seeds Random and empties the HookTrace list, so nothing of an earlier test shows through.
    explicit TestScene(std::uint32_t seed = 1);

    Scene &scene() { return m_scene; }
    /// Runs `frames` frames of kFrame each.
    void RunFrames(int frames);
    /// Runs as many frames as `seconds` of game time round to (the headless runner's rule); returns that count.
    int RunSeconds(float seconds);

    /// A new active object at the origin, under `parent` if given.
    SceneObject &Create(std::string name, SceneObject *parent = nullptr);
    /// A new active object carrying one component of type T.
    template <class T>
    T &CreateWith(std::string name, SceneObject *parent = nullptr) {
        return Create(std::move(name), parent).AddComponent<T>();
    }

private:
    Scene m_scene;
};

}  // namespace arena
