// The player's controls over the toy in the real arena: slow motion, clearing every item, standing the
// dummy up, each by its HUD button and by its key.
#include "game/PlayControls.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "platform/audio/AudioMix.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullMixer.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTree.h"
#include "support/ArenaGame.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace arena {
namespace {

// Counts the fixed steps of the scene it is in.
class StepCounter : public Component {
public:
    long long steps = 0;
    void FixedUpdate() override { ++steps; }
};

void Click(ArenaGame &a, const std::string &path) {
    std::string why;
    ASSERT_TRUE(UiTree::Click(a.scene(), path, why)) << path << ": " << why;
    a.RunFrames(1);
}

void Press(ArenaGame &a, KeyCode key) {
    InputSource::Key(key, true);
    a.RunFrames(1);
    InputSource::Key(key, false);
    a.RunFrames(1);
}


class InPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.started());
        InputSource::Reset();
        InputSource::SetScreenSize(1920, 1080);
        a.RunSeconds(0.5f);
        Click(a, "MainMenu/Play");
        a.RunSeconds(1.0f);
        ASSERT_EQ(a.game().state, GameState::play);
        controls = a.scene().FindObjectOfType<PlayControls>();
        ASSERT_NE(controls, nullptr);
    }
    void TearDown() override {
        InputSource::Reset();
        AudioMix::Reset();
    }
    ArenaGame a;
    PlayControls *controls = nullptr;
};

struct Way {
    const char *name;
    std::function<void(ArenaGame &)> use;
};

// ---- slow motion ----

class SlowMotionWay : public InPlay, public ::testing::WithParamInterface<Way> {};

TEST_P(SlowMotionWay, GameTimeAndPhysicsRunAtAQuarterWhileTheUiKeepsItsPace) {
    GetParam().use(a);
    ASSERT_TRUE(controls->slowMotion());
    // One UI object and one world object, each given a one-second tween now.
    SceneObject &ui = a.scene().CreateObject("Probe", &a.Object("/Canvas").transform());
    ui.AddComponent<RectTransform>();
    SceneObject &world = a.scene().CreateObject("WorldProbe");
    Tweens::Scale(ui.transform(), 2.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(world.transform(), 2.0f, 1.0f).SetEase(Ease::Linear);

    StepCounter &counter = world.AddComponent<StepCounter>();
    a.RunFrames(1);  // the counter starts
    const double gameBefore = a.scene().time();
    const long long stepsBefore = counter.steps;
    a.RunSeconds(1.0f);  // 60 real frames
    const double game = a.scene().time() - gameBefore;
    EXPECT_NEAR(game, 0.25, 1e-3);
    EXPECT_NEAR(static_cast<double>(counter.steps - stepsBefore), game / 0.02, 1.0) << "a step per 0.02 s of game time";
    EXPECT_NEAR(ui.transform().localScale().x, 2.0f, 1e-3) << "the UI's own tween ends on real time";
    EXPECT_NEAR(world.transform().localScale().x, 1.0f + 0.25f * (1.0f + 1.0f / 60.0f), 0.02f)
        << "a world tween is a quarter through";

    GetParam().use(a);
    EXPECT_FALSE(controls->slowMotion());
    const double again = a.scene().time();
    a.RunSeconds(0.5f);
    EXPECT_NEAR(a.scene().time() - again, 0.5, 1e-3) << "full speed once toggled off";
}

INSTANTIATE_TEST_SUITE_P(Ways, SlowMotionWay,
                         ::testing::Values(Way{"Key", [](ArenaGame &g) { Press(g, KeyCode::T); }},
                                           Way{"Button", [](ArenaGame &g) { Click(g, "PlayControls/SlowMotion"); }}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(InPlay, SlowMotionPitchesEffectsDownButNotTheMusicAndEndsWithTheStage) {
    NullMixer mixer;
    Mixer::SetCurrent(&mixer);
    controls->SetSlowMotion(true);
    AudioSource &effects = a.scene().CreateObject("Effects").AddComponent<AudioSource>();
    AudioSource &music = a.scene().CreateObject("Tune").AddComponent<AudioSource>();
    music.music = true;
    AudioClipHandle clip = std::make_shared<const AudioClip>("tone", 1000, 1, std::vector<float>(4000, 0.1f));
    effects.PlayOneShot(clip);
    music.clip = clip;
    music.loop = true;
    music.Play();
    a.RunFrames(1);
    std::vector<float> pitches;
    for (const NullMixer::VoiceInfo &v : mixer.Voices()) pitches.push_back(v.pitch);
    ASSERT_EQ(pitches.size(), 2u);
    EXPECT_FLOAT_EQ(std::min(pitches[0], pitches[1]), PlayControls::kSlowScale);
    EXPECT_FLOAT_EQ(std::max(pitches[0], pitches[1]), 1.0f);

    a.game().GoToMenu();
    a.RunFrames(2);
    EXPECT_FALSE(controls->slowMotion());
    EXPECT_FLOAT_EQ(a.scene().timeScale(), 1.0f);
    for (const NullMixer::VoiceInfo &v : mixer.Voices()) EXPECT_FLOAT_EQ(v.pitch, 1.0f) << "pitch back with the time";
    Mixer::SetCurrent(nullptr);
}

// ---- clear all ----

class ClearAllWay : public InPlay, public ::testing::WithParamInterface<Way> {
protected:
    SceneObject &Spawn(const char *templ, const Vector3 &at) {
        const Template t = a.scene().GetSystem<TemplateLibrary>()->Get(templ);
        EXPECT_TRUE(t) << templ;
        return a.scene().Instantiate(t, at, Quaternion::identity);
    }
    int Items() { return static_cast<int>(a.scene().FindObjectsOfType<StuffObject>().size()); }
};

TEST_P(ClearAllWay, RemovesThrownPlacedAndStuckItemsAndKeepsTheSelection) {
    const std::string selected = StuffHandler::instance->currentStuffObject.name;
    const int before = Items();  // the selected item's own object, if it has one
    SceneObject &thrown = Spawn("items/block", {0.5f, 2.0f, -2.0f});
    thrown.GetComponent<RigidBody>()->SetVelocity({0.0f, 0.0f, 4.0f});
    Spawn("items/brick", {1.5f, 0.2f, 0.0f});  // lying where it was placed
    SceneObject &stuck = Spawn("items/knife", Vector3::zero);
    Transform &chest = a.Object("/Dummy/Rig/CharacterModel/Hips/Spine/Chest").transform();
    stuck.transform().SetParent(&chest, false);
    if (RigidBody *body = stuck.GetComponent<RigidBody>()) body->isKinematic = true;
    a.RunFrames(3);
    ASSERT_EQ(Items(), before + 3);

    GetParam().use(a);
    a.RunFrames(2);
    EXPECT_EQ(Items(), before) << "nothing thrown, placed or stuck is left";
    EXPECT_TRUE(chest.gameObject().activeInHierarchy()) << "the dummy keeps its parts";
    EXPECT_EQ(StuffHandler::instance->currentStuffObject.name, selected);
    EXPECT_EQ(a.game().state, GameState::play);
}

INSTANTIATE_TEST_SUITE_P(Ways, ClearAllWay,
                         ::testing::Values(Way{"Key", [](ArenaGame &g) { Press(g, KeyCode::C); }},
                                           Way{"Button", [](ArenaGame &g) { Click(g, "PlayControls/ClearAll"); }}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- stand up ----

class StandUpWay : public InPlay, public ::testing::WithParamInterface<Way> {};

TEST_P(StandUpWay, AFlooredDummyStandsWhereItLay) {
    Character &dummy = a.dummy();
    Puppet *puppet = dummy.puppetController();
    ASSERT_NE(puppet, nullptr);
    PuppetBehaviour *behaviour = dummy.puppet.Get();
    ASSERT_NE(behaviour, nullptr);
    behaviour->canGetUp = false;  // it would get up on its own; the control must do it
    RigidBody &hips = *puppet->muscles[0].rigidbody.Get();
    behaviour->SetState(PuppetBehaviour::State::Unpinned);
    hips.AddForce(Vector3(6.0f, 1.0f, 0.0f), ForceMode::VelocityChange);
    a.RunSeconds(2.0f);
    ASSERT_EQ(behaviour->state, PuppetBehaviour::State::Unpinned);
    const Vector3 lying = hips.transform().position();
    ASSERT_LT(lying.y, 0.5f) << "on the floor";

    GetParam().use(a);
    a.RunSeconds(0.15f);  // up at once; much later it would walk back to its mark
    EXPECT_EQ(behaviour->state, PuppetBehaviour::State::Normal);
    const Vector3 now = hips.transform().position();
    EXPECT_GT(now.y, 0.7f) << "hips at standing height";
    EXPECT_NEAR(now.x, lying.x, 0.35f) << "where it lay, not back at the start";
    EXPECT_NEAR(now.z, lying.z, 0.35f);
    EXPECT_EQ(puppet->mode, Puppet::Mode::Active);
}

INSTANTIATE_TEST_SUITE_P(Ways, StandUpWay,
                         ::testing::Values(Way{"Key", [](ArenaGame &g) { Press(g, KeyCode::U); }},
                                           Way{"Button", [](ArenaGame &g) { Click(g, "PlayControls/StandUp"); }}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
