#pragma once

#include "platform/audio/NullMixer.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"  // AddComponent<T> needs T's description
#include "platform/math/Vector3.h"
#include "support/LogCapture.h"

#include <cstdint>
#include <string>

namespace arena {

class AudioSource;
class Camera;
class GameManager;
class RigidBody;

/// A scene driven the way the game drives it, at a fixed 1/60 s frame, with a known random seed,
/// so a test that runs N frames sees the same game time and the same dice every run. It is also the kit
/// every small arena is built from: the camera, the managers, the shared audio source on a null mixer,
/// the ground and boxes, or a shipped scene loaded whole.
class TestScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kStep = 0.02f;  // a frame of exactly one physics step

    /// Seeds Random and empties the HookTrace list, so nothing of an earlier test shows through.
    explicit TestScene(std::uint32_t seed = 1);
    /// Takes the null mixer back out if it is still the current one.
    ~TestScene();
    TestScene(const TestScene &) = delete;
    TestScene &operator=(const TestScene &) = delete;

    Scene &scene() { return m_scene; }
    /// Runs `frames` frames of kFrame each.
    void RunFrames(int frames);
    /// Runs as many frames as `seconds` of game time round to (the headless runner's rule); returns that count.
    int RunSeconds(float seconds);
    /// Runs `steps` frames of kStep each: the fastest way through long physics runs.
    void Steps(int steps);

    /// A new active object at the origin, under `parent` if given.
    SceneObject &Create(std::string name, SceneObject *parent = nullptr);
    /// A new active object carrying one component of type T.
    template <class T>
    T &CreateWith(std::string name, SceneObject *parent = nullptr) {
        return Create(std::move(name), parent).AddComponent<T>();
    }

    // ---- the kit ----
    // - Each piece is a new object under the names the game looks for, made when called: call them in
    //   the order the arena wants its objects to start.
    // - Loading a shipped scene registers every component type first, as the game does.

    /// "Main Camera", tagged MainCamera, at `position` (world space, m) looking down +z.
    Camera &MainCamera(const Vector3 &position);
    /// "Ground": a static box `extent` m square and 1 m thick on `layer`, its top at y = 0.
    SceneObject &Ground(float extent, int layer);
    /// "Managers", carrying the game controller.
    GameManager &Managers();
    /// Makes this scene's null mixer the current one until the scene goes (or another is set).
    NullMixer &UseNullMixer();
    NullMixer &mixer() { return m_mixer; }
    const NullMixer &mixer() const { return m_mixer; }
    /// "AudioSource", tagged AudioSource: the source the game's one-shot sounds play through, silent until
    /// asked (no play on awake), on the null mixer (made current here).
    AudioSource &SharedAudioSource();
    /// A box collider of `size` (m) at `position` on `layer` without a body: a wall, a prop, a part to hit.
    SceneObject &StaticBox(std::string name, const Vector3 &position, const Vector3 &size, int layer = 0,
                           SceneObject *parent = nullptr);
    /// "Box": a dynamic cube of `mass` kg and edge `size` m at `position`, moving at `velocity` (m/s).
    RigidBody &Box(float mass, float size, const Vector3 &position, const Vector3 &velocity = Vector3::zero);
    /// Loads the shipped scene `sceneName` from data/ into this scene; every fault fails the test.
    /// False when the scene did not load.
    bool LoadShipped(const std::string &sceneName);

private:
    NullMixer m_mixer;  // before the scene, so the scene's sources never outlive it
    bool m_mixerInUse = false;
    Scene m_scene;
};

}  // namespace arena
