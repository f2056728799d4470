#include "support/TestScene.h"

#include "app/HeadlessRunner.h"
#include "game/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/data/SceneLoader.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "support/HookTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace arena {

TestScene::TestScene(std::uint32_t seed) {
    Random::InitState(seed);
    HookTrace::Lines().clear();
}

TestScene::~TestScene() {
    if (m_mixerInUse && &Mixer::Current() == &m_mixer) Mixer::SetCurrent(nullptr);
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

void TestScene::Steps(int steps) {
    for (int i = 0; i < steps; ++i) m_scene.Tick(kStep);
}

SceneObject &TestScene::Create(std::string name, SceneObject *parent) {
    return m_scene.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
}

Camera &TestScene::MainCamera(const Vector3 &position) {
    SceneObject &eye = Create("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().SetPosition(position);
    return eye.AddComponent<Camera>();
}

SceneObject &TestScene::Ground(float extent, int layer) {
    return StaticBox("Ground", {0.0f, -0.5f, 0.0f}, {extent, 1.0f, extent}, layer);
}

GameManager &TestScene::Managers() { return CreateWith<GameManager>("Managers"); }

NullMixer &TestScene::UseNullMixer() {
    Mixer::SetCurrent(&m_mixer);
    m_mixerInUse = true;
    return m_mixer;
}

AudioSource &TestScene::SharedAudioSource() {
    UseNullMixer();
    SceneObject &speaker = Create("AudioSource");
    speaker.tag = "AudioSource";
    AudioSource &source = speaker.AddComponent<AudioSource>();
    source.playOnAwake = false;
    return source;
}

SceneObject &TestScene::StaticBox(std::string name, const Vector3 &position, const Vector3 &size, int layer,
                                  SceneObject *parent) {
    SceneObject &box = Create(std::move(name), parent);
    box.layer = layer;
    box.transform().SetPosition(position);
    box.AddComponent<BoxCollider>().size = size;
    return box;
}

RigidBody &TestScene::Box(float mass, float size, const Vector3 &position, const Vector3 &velocity) {
    SceneObject &o = Create("Box");
    o.transform().SetPosition(position);
    RigidBody &body = o.AddComponent<RigidBody>();
    body.mass = mass;
    o.AddComponent<BoxCollider>().size = Vector3(size, size, size);
    body.SetVelocity(velocity);
    return body;
}

bool TestScene::LoadShipped(const std::string &sceneName) {
    // Shipped templates carry game pieces too (the dummy's animation relay, its grab collider, spell sparkles).
    RegisterAllComponents();
    LoadFaults faults;
    SceneLoader loader(std::filesystem::path(ARENA_SOURCE_DIR) / "data");
    const bool ok = loader.Load(m_scene, sceneName, faults);
    for (const LoadFault &f : faults) ADD_FAILURE() << f.ToString();
    return ok;
}

}  // namespace arena
