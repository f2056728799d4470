#include "impact/ImpactArena.h"
#include "app/HeadlessRunner.h"

#include "dummy/DummyComponents.h"
#include "game/GameComponents.h"
#include "impact/ImpactComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/puppet/PuppetComponents.h"

#include <gtest/gtest.h>

namespace arena {

void ImpactArena::RegisterComponents() {
    // The dummy's template carries game pieces too (its animation relay, the grab collider, spell sparkles).
    RegisterAllComponents();
}

ImpactArena::ImpactArena(Dummy dummy, std::uint32_t seed) : m_test(seed) {
    RegisterComponents();
    m_test.UseNullMixer();
    // A folder the store makes itself, as on a first launch.
    m_settings = std::make_unique<StoredSettings>(m_folder / "settings");
    StoredSettings::SetCurrent(m_settings.get());

    if (dummy == Dummy::Puppet) {
        if (!LoadPuppet()) return;
    } else {
        BuildStandIn();
    }

    m_shared = &m_test.SharedAudioSource();
    m_game = &m_test.Managers();
    m_coinsLabel = &m_test.CreateWith<Text>("CoinsLabel", &m_game->gameObject());
    m_game->guiCoins = m_coinsLabel;

    Steps(1);  // everything starts
    m_game->state = GameState::play;
    m_character->_health = 100.0f;
    m_ready = GameManager::instance == m_game && Character::instance == m_character;
    EXPECT_TRUE(m_ready) << "another game controller or dummy is still registered";
}

ImpactArena::~ImpactArena() { StoredSettings::SetCurrent(nullptr); }

void ImpactArena::BuildStandIn() {
    m_camera = &m_test.MainCamera({0.0f, 1.0f, -5.0f});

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
    if (!m_test.LoadShipped("puppet-demo")) return false;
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

SceneObject &ImpactArena::StaticBox(const std::string &name, int layer, const Vector3 &position, const Vector3 &size,
                                    bool partOfDummy) {
    return m_test.StaticBox(name, position, size, layer, partOfDummy ? &m_character->gameObject() : nullptr);
}

Template ImpactArena::Effect(const std::string &name) {
    SceneObject &original = SceneBuilder(scene()).CreatePrototype(name, nullptr);
    return Template{name, Ref<SceneObject>(original)};
}

// "Spark" counts root objects named "Spark(Clone)", so the prototype is not counted, nor are
// copies already due for destruction.
int ImpactArena::Copies(const std::string &name) {
    const std::string copy = name + "(Clone)";
    int n = 0;
    for (const Transform *root : scene().roots())
        if (root->gameObject().name == copy && !root->gameObject().destroyPending()) ++n;
    return n;
}

// An empty result means no coins were ever saved, which differs from a saved 0.
std::optional<int> ImpactArena::StoredCoins() const {
    if (!m_settings->HasKey(CurrencyWallet::kCoinsKey)) return std::nullopt;
    return m_settings->GetInt(CurrencyWallet::kCoinsKey);
}

// Half a second gives 500 silent samples. Each call makes a new clip, so two clips with the same
// name stay distinct.
AudioClipHandle ImpactArena::Clip(float seconds, const std::string &name) {
    constexpr int kRate = 1000;  // the null mixer only reads the length
    return std::make_shared<const AudioClip>(name, kRate, 1, std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f));
}

bool ImpactArena::Sounding(const AudioClipHandle &clip) const {
    for (const NullMixer::VoiceInfo &v : m_test.mixer().Voices())
        if (v.clip == clip.get()) return true;
    return false;
}

}  // namespace arena
