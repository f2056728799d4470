#include "impact/ImpactArena.h"
#include "app/HeadlessRunner.h"

#include "dummy/DummyComponents.h"
#include "game/GameComponents.h"
#include "impact/ImpactComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/puppet/PuppetComponents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <unistd.h>

namespace arena {

namespace fs = std::filesystem;

void ImpactArena::RegisterComponents() {
    // The dummy's template carries game pieces too (its animation relay, the grab collider, spell sparkles).
    RegisterAllComponents();
}

ImpactArena::ImpactArena(Dummy dummy, std::uint32_t seed) : m_test(seed) {
    RegisterComponents();
    Mixer::SetCurrent(&m_mixer);
    static std::atomic<int> serial{0};
    m_folder = fs::temp_directory_path() /
               ("arena-impact-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1)));
    fs::remove_all(m_folder);
    m_settings = std::make_unique<StoredSettings>(m_folder);
    StoredSettings::SetCurrent(m_settings.get());

    if (dummy == Dummy::Puppet) {
        if (!LoadPuppet()) return;
    } else {
        BuildStandIn();
    }

    SceneObject &speaker = m_test.Create("AudioSource");
    speaker.tag = "AudioSource";
    m_shared = &speaker.AddComponent<AudioSource>();
    m_shared->playOnAwake = false;

    SceneObject &managers = m_test.Create("Managers");
    m_game = &managers.AddComponent<GameManager>();
    m_coinsLabel = &m_test.CreateWith<Text>("CoinsLabel", &managers);
    m_game->guiCoins = m_coinsLabel;

    Steps(1);  // everything starts
    m_game->state = GameState::play;
    m_character->_health = 100.0f;
    m_ready = GameManager::instance == m_game && Character::instance == m_character;
    EXPECT_TRUE(m_ready) << "another game controller or dummy is still registered";
}

ImpactArena::~ImpactArena() {
    Mixer::SetCurrent(nullptr);
    StoredSettings::SetCurrent(nullptr);
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

void ImpactArena::BuildStandIn() {
    SceneObject &eye = m_test.Create("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().SetPosition({0.0f, 1.0f, -5.0f});
    m_camera = &eye.AddComponent<Camera>();

    SceneObject &root = m_test.Create("Dummy");
    m_character = &root.AddComponent<Character>();
    // Far from everything a test throws, weightless, at x = 1 so a hit near x = 0 slides it toward +x.
    SceneObject &model = m_test.Create("CharacterModel", &root);
    model.transform().SetPosition({1.0f, 0.0f, 20.0f});
    m_model = &model.AddComponent<RigidBody>();
    m_model->useGravity = false;
    model.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    m_character->CharacterModel = &model.transform();
}

bool ImpactArena::LoadPuppet() {
    LoadFaults faults;
    SceneLoader loader(fs::path(ARENA_SOURCE_DIR) / "data");
    const bool ok = loader.Load(scene(), "puppet-demo", faults);
    for (const LoadFault &f : faults) ADD_FAILURE() << f.ToString();
    if (!ok) return false;
    m_puppet = scene().FindObjectOfType<Puppet>();
    m_behaviour = scene().FindObjectOfType<PuppetBehaviour>();
    m_camera = Camera::main(scene());
    SceneObject *root = scene().Find("Dummy");
    SceneObject *model = scene().Find("Dummy/CharacterModel");
    if (!m_puppet || !m_behaviour || !m_camera || !root || !model) {
        ADD_FAILURE() << "the puppet scene lacks the dummy or the camera";
        return false;
    }
    m_character = &root->AddComponent<Character>();
    m_character->CharacterModel = &model->transform();
    m_model = model->GetComponent<RigidBody>();
    return m_model != nullptr;
}

void ImpactArena::Steps(int steps) {
    for (int i = 0; i < steps; ++i) scene().Tick(kStep);
}

SceneObject &ImpactArena::StaticBox(const std::string &name, int layer, const Vector3 &position, const Vector3 &size,
                                    bool partOfDummy) {
    SceneObject *parent = partOfDummy ? &m_character->gameObject() : nullptr;
    SceneObject &box = m_test.Create(name, parent);
    box.layer = layer;
    box.transform().SetPosition(position);
    box.AddComponent<BoxCollider>().size = size;
    return box;
}

Template ImpactArena::Effect(const std::string &name) {
    SceneObject &original = SceneBuilder(scene()).CreatePrototype(name, nullptr);
    return Template{name, Ref<SceneObject>(original)};
}

int ImpactArena::Copies(const std::string &name) {
    const std::string copy = name + "(Clone)";
    int n = 0;
    for (const Transform *root : scene().roots())
        if (root->gameObject().name == copy && !root->gameObject().destroyPending()) ++n;
    return n;
}

std::optional<int> ImpactArena::StoredCoins() const {
    if (!m_settings->HasKey(CurrencyWallet::kCoinsKey)) return std::nullopt;
    return m_settings->GetInt(CurrencyWallet::kCoinsKey);
}

AudioClipHandle ImpactArena::Clip(float seconds, const std::string &name) {
    constexpr int kRate = 1000;  // the null mixer only reads the length
    return std::make_shared<const AudioClip>(name, kRate, 1, std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f));
}

bool ImpactArena::Sounding(const AudioClipHandle &clip) const {
    for (const NullMixer::VoiceInfo &v : m_mixer.Voices())
        if (v.clip == clip.get()) return true;
    return false;
}

}  // namespace arena
