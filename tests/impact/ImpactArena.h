#pragma once

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullMixer.h"
#include "platform/data/Template.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestScene.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace arena {

/// A small arena for impact tests: a main camera, the shared audio source on a null mixer, the game
/// controller (in play, with a coin label and a settings store of its own) and the dummy controller at
/// 100 health. The dummy is a stand-in (a free-floating model body for the slide; static parts to hit are
/// added by the test) or the real puppet from the shipped dummy template, standing at (0, 0, 4) facing the camera.
class ImpactArena {
public:
    enum class Dummy { StandIn, Puppet };

    static constexpr float kStep = TestScene::kStep;

    explicit ImpactArena(Dummy dummy = Dummy::StandIn, std::uint32_t seed = 1);
    ~ImpactArena();
    ImpactArena(const ImpactArena &) = delete;
    ImpactArena &operator=(const ImpactArena &) = delete;

    Scene &scene() { return m_test.scene(); }
    TestScene &test() { return m_test; }
    bool ready() const { return m_ready; }

    /// Frames of one physics step each.
    void Steps(int steps) { m_test.Steps(steps); }

    GameManager &game() { return *m_game; }
    Character &character() { return *m_character; }
    AudioSource &sharedSource() { return *m_shared; }
    Text &coinsLabel() { return *m_coinsLabel; }
    Camera &camera() { return *m_camera; }
    /// The body the dummy slides (its model's).
    RigidBody &model() { return *m_model; }
    Puppet *puppet() { return m_puppet; }
    PuppetBehaviour *behaviour() { return m_behaviour; }
    NullMixer &mixer() { return m_test.mixer(); }

    /// A static box of `size` on `layer` at `position`: a part of the stand-in dummy (under its root) or a
    /// loose object.
    SceneObject &StaticBox(const std::string &name, int layer, const Vector3 &position, const Vector3 &size,
                           bool partOfDummy);
    /// A template built in code: its copies are named "<name>(Clone)".
    Template Effect(const std::string &name);
    /// Live copies of the template called `name`.
    int Copies(const std::string &name);
    /// The coins the settings store holds, if it holds any.
    std::optional<int> StoredCoins() const;
    /// A silent clip of `seconds`.
    static AudioClipHandle Clip(float seconds, const std::string &name);
    /// Whether the null mixer is playing `clip` now.
    bool Sounding(const AudioClipHandle &clip) const;

    static void RegisterComponents();

private:
    void BuildStandIn();
    bool LoadPuppet();

    TempDir m_folder{"impact"};
    std::unique_ptr<StoredSettings> m_settings;
    TestScene m_test;
    GameManager *m_game = nullptr;
    Character *m_character = nullptr;
    AudioSource *m_shared = nullptr;
    Text *m_coinsLabel = nullptr;
    Camera *m_camera = nullptr;
    RigidBody *m_model = nullptr;
    Puppet *m_puppet = nullptr;
    PuppetBehaviour *m_behaviour = nullptr;
    bool m_ready = false;
};

}  // namespace arena
