// Strikes from the sky: the stick steering the orbital strike's aim and the shock drone a fixed step a
// frame within their bounds, the fire buttons refused during a strike or a burst and while the dummy is
// grabbed, the strike's length, its bolt following the aim and the aim recentred after it, the drone's
// tilt, the rain cloud closing a capped share of the way to the dummy's model each frame, and what the
// bolt and the shock or rain particles do to the body parts they reach.
#include "items/GunRange.h"

#include "game/GameQueries.h"
#include "items/sky/BoltStrike.h"
#include "items/sky/CloudRain.h"
#include "items/sky/OrbitalStrike.h"
#include "items/sky/ParticleZap.h"
#include "items/sky/ShockDrone.h"
#include "platform/audio/AudioClip.h"
#include "platform/effects/LightningBolt.h"
#include "platform/input/InputSource.h"
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace arena {
namespace {

bool Grabbing() { return true; }

class SkyRange : public GunRange {
protected:
    void SetUp() override {
        GunRange::SetUp();
        uiCamera = &world.Create("UICamera").AddComponent<Camera>();
    }

    /// A strike made as the router makes a self-managed copy: aim 6 m up and off-centre in the
    /// template, a bolt starting at the aim, impact particles, its own canvas.
    OrbitalStrike &Strike(float speed = 0.25f, float time = 0.5f) {
        SceneObject &root = SceneBuilder(scene()).CreatePrototype("Strike", nullptr);
        SceneObject &aim = SceneBuilder(scene()).CreatePrototype("Aim", &root.transform());
        aim.transform().SetLocalPosition({1.0f, 6.0f, 1.0f});
        SceneObject &bolt = SceneBuilder(scene()).CreatePrototype("Bolt", &root.transform());
        LightningBolt &spell = bolt.AddComponent<LightningBolt>();
        spell.startObject = aim;
        SceneObject &impact = SceneBuilder(scene()).CreatePrototype("Impact", &root.transform());
        ParticleSystem &sparks = impact.AddComponent<ParticleSystem>();
        sparks.playOnAwake = false;
        sparks.maxParticles = 8;
        SceneObject &ui = SceneBuilder(scene()).CreatePrototype("UI", &root.transform());
        ui.AddComponent<RectTransform>();
        Canvas &canvas = ui.AddComponent<Canvas>();
        OrbitalStrike &s = root.AddComponent<OrbitalStrike>();
        s.spell = spell;
        s.particlesCollision = sparks;
        s.laser = aim.transform();
        s.laserMoveSpeed = speed;
        s.laserTime = time;
        s.canvasUI = canvas;
        return *scene().Instantiate(Template{"items/strike", Ref<SceneObject>(root)}, Vector3::zero, Quaternion::identity)
                    .GetComponent<OrbitalStrike>();
    }

    ShockDrone &Drone(float speed = 0.2f, float tiltAngle = 10.0f) {
        SceneObject &root = SceneBuilder(scene()).CreatePrototype("Drone", nullptr);
        SceneObject &body = SceneBuilder(scene()).CreatePrototype("Body", &root.transform());
        body.transform().SetLocalPosition({0.5f, 2.0f, 0.5f});
        body.AddComponent<AudioSource>().playOnAwake = false;
        SceneObject &tilt = SceneBuilder(scene()).CreatePrototype("Tilt", &body.transform());
        SceneObject &shock = SceneBuilder(scene()).CreatePrototype("Shock", &tilt.transform());
        ParticleSystem &burst = shock.AddComponent<ParticleSystem>();
        burst.playOnAwake = false;
        burst.loop = false;
        burst.duration = 0.5f;
        burst.startLifetime = MinMax(0.2f);
        burst.maxParticles = 16;
        SceneObject &ui = SceneBuilder(scene()).CreatePrototype("UI", &root.transform());
        ui.AddComponent<RectTransform>();
        Canvas &canvas = ui.AddComponent<Canvas>();
        ShockDrone &d = root.AddComponent<ShockDrone>();
        d.drone = body.transform();
        d.tilt = tilt.transform();
        d.shockParticles = burst;
        d.shockSound = std::make_shared<AudioClip>("zap", 8000, 1, std::vector<float>(8000, 0.0f));  // 1 s
        d.droneMoveSpeed = speed;
        d.droneTiltAngle = tiltAngle;
        d.droneUI = canvas;
        return *scene().Instantiate(Template{"items/drone", Ref<SceneObject>(root)}, Vector3::zero, Quaternion::identity)
                    .GetComponent<ShockDrone>();
    }

    static void Stick(float horizontal, float vertical) {
        InputSource::SetAxisOverride("Horizontal", horizontal);
        InputSource::SetAxisOverride("Vertical", vertical);
    }

    Camera *uiCamera = nullptr;
};

// ---- steering -------------------------------------------------------------------------------------

struct SteerCase {
    const char *name;
    bool drone;
    float horizontal, vertical;
    float speed;
    float limit;  // where the steered axis stops
};

void PrintTo(const SteerCase &c, std::ostream *os) { *os << c.name; }

class SkySteer : public SkyRange, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SkySteer, AFullStickMovesItsSpeedEveryFrameUntilTheBound) {
    const SteerCase &c = GetParam();
    Transform *moved = nullptr;
    if (c.drone) moved = Drone(c.speed).drone.Get();
    else moved = Strike(c.speed).laser.Get();
    ASSERT_NE(moved, nullptr);
    const bool alongX = c.horizontal != 0.0f;
    auto along = [&] { return alongX ? moved->position().x : moved->position().z; };
    const float height = moved->position().y;

    Stick(c.horizontal, c.vertical);
    Frames(1);  // the stick may reach the axis a frame late
    const float start = along();
    Frames(1);
    EXPECT_NEAR(std::fabs(along() - start), c.speed, 1e-4f) << "one frame, one step";
    // Half frames move as far: the step is a frame's, not a second's share.
    const float before = along();
    scene().Tick(1.0f / 120.0f);
    EXPECT_NEAR(std::fabs(along() - before), c.speed, 1e-4f);

    world.RunSeconds(3.0f);
    EXPECT_FLOAT_EQ(along(), c.limit);
    EXPECT_FLOAT_EQ(moved->position().y, height) << "the height never changes";
    const float other = alongX ? moved->position().z : moved->position().x;
    Frames(1);
    EXPECT_FLOAT_EQ(alongX ? moved->position().z : moved->position().x, other);
}

const SteerCase kSteerCases[] = {
    {"StrikeRight", false, 1.0f, 0.0f, 0.25f, 4.0f},
    {"StrikeLeft", false, -1.0f, 0.0f, 0.25f, -4.0f},
    {"StrikeForward", false, 0.0f, 1.0f, 0.25f, 2.0f},
    {"StrikeBack", false, 0.0f, -1.0f, 0.25f, -1.8f},
    {"DroneRight", true, 1.0f, 0.0f, 0.2f, 3.5f},
    {"DroneLeft", true, -1.0f, 0.0f, 0.2f, -3.5f},
    {"DroneForward", true, 0.0f, 1.0f, 0.2f, 1.6f},
    {"DroneBack", true, 0.0f, -1.0f, 0.2f, -1.8f},
};
INSTANTIATE_TEST_SUITE_P(Stick, SkySteer, ::testing::ValuesIn(kSteerCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SkyRange, TheStrikeStartsOverTheMiddleAndBothCanvasesTakeTheUiCamera) {
    OrbitalStrike &s = Strike();
    EXPECT_EQ(s.laser->position(), Vector3(0.0f, 6.0f, 0.0f));
    EXPECT_EQ(s.canvasUI->worldCamera.Get(), uiCamera);
    ShockDrone &d = Drone();
    EXPECT_EQ(d.droneUI->worldCamera.Get(), uiCamera);
}

TEST_F(SkyRange, TheDroneLeansIntoTheStick) {
    ShockDrone &d = Drone(0.1f, 12.0f);
    Stick(0.5f, -1.0f);
    Frames(3);
    EXPECT_NEAR(d.axis.x, 0.5f, 1e-5f);
    EXPECT_NEAR(d.axis.y, -1.0f, 1e-5f);
    const Quaternion expected = Quaternion::Euler(-12.0f, 0.0f, -6.0f);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(d.tilt->rotation(), expected)), 1.0f, 1e-5f);
    Stick(0.0f, 0.0f);
    Frames(2);
    EXPECT_NEAR(std::fabs(Quaternion::Dot(d.tilt->rotation(), Quaternion::identity)), 1.0f, 1e-5f);
}

// ---- firing ---------------------------------------------------------------------------------------

TEST_F(SkyRange, AStrikeLastsItsTimeWithTheBoltFollowingTheAimThenRecentres) {
    OrbitalStrike &s = Strike(0.1f, 0.5f);
    LightningBolt &bolt = *s.spell;
    Stick(1.0f, 1.0f);
    Frames(5);
    s.ActivateLaser();
    EXPECT_TRUE(s.laserActive);
    EXPECT_TRUE(bolt.isCasting());
    s.particlesCollision->Play();  // what the bolt's own effect does where it lands

    int frames = 0;
    while (s.laserActive && frames < 100) {
        Frames(1);
        ++frames;
        if (!s.laserActive) break;
        EXPECT_NEAR(bolt.endPoint.x, s.laser->position().x, 1e-4f) << "straight down from the aim";
        EXPECT_NEAR(bolt.endPoint.z, s.laser->position().z, 1e-4f);
        EXPECT_NEAR(bolt.endPoint.y, 0.0f, 1e-3f) << "onto the ground under it";
        EXPECT_EQ(bolt.startObject->transform().position(), s.laser->position());
    }
    EXPECT_NEAR(frames, 30, 1) << "0.5 s of 1/60 s frames";
    EXPECT_FALSE(bolt.isCasting());
    EXPECT_FALSE(s.particlesCollision->isPlaying());
    EXPECT_EQ(s.laser->position(), Vector3(0.0f, 6.0f, 0.0f)) << "back over the middle, at its height";
}

TEST_F(SkyRange, TheStrikeButtonDoesNothingDuringAStrikeOrWhileGrabbing) {
    OrbitalStrike &s = Strike(0.1f, 1.0f);
    GameQueries::SetGrabQuery(&Grabbing);
    s.ActivateLaser();
    EXPECT_FALSE(s.laserActive);
    EXPECT_FALSE(s.spell->isCasting());
    GameQueries::SetGrabQuery(nullptr);

    s.ActivateLaser();
    Frames(30);
    const float left = s.laserTimer;
    s.ActivateLaser();
    EXPECT_EQ(s.laserTimer, left) << "a second press must not lengthen the strike";
    Frames(31);
    EXPECT_FALSE(s.laserActive) << "ended a second after the first press";
    s.ActivateLaser();
    EXPECT_TRUE(s.laserActive) << "and can strike again";
}

TEST_F(SkyRange, TheDroneButtonDoesNothingDuringABurstOrWhileGrabbing) {
    ShockDrone &d = Drone();
    ParticleSystem &burst = *d.shockParticles;
    GameQueries::SetGrabQuery(&Grabbing);
    d.Shock();
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
    GameQueries::SetGrabQuery(nullptr);

    d.Shock();
    EXPECT_TRUE(burst.isPlaying());
    Frames(1);
    EXPECT_EQ(mixer.activeVoiceCount(), 1);
    Frames(10);
    const float into = burst.time();
    d.Shock();
    Frames(1);
    EXPECT_GT(burst.time(), into) << "the burst runs on, not from the start";
    EXPECT_EQ(mixer.activeVoiceCount(), 1) << "no second zap";

    world.RunSeconds(1.0f);
    ASSERT_FALSE(burst.isPlaying());
    d.Shock();
    EXPECT_TRUE(burst.isPlaying()) << "a new burst once the last has finished";
}

// ---- what strikes do ------------------------------------------------------------------------------

class StrikeEffects : public SkyRange {
protected:
    /// An item's bolt: its root carries the item's damage and pay, the bolt lands at `at`.
    BoltStrike &Bolt(const Vector3 &at) {
        Template t = Item("Bolt", false);
        Settings(t).damage = 2.0f;
        Settings(t).gain_coins = 3;
        t.prototype()->AddComponent<LightningBolt>();
        BoltStrike &b = t.prototype()->AddComponent<BoltStrike>();
        b.interval = 0.25f;
        b.radius = 0.5f;
        SceneObject &copy = scene().Instantiate(t, Vector3::zero, Quaternion::identity);
        copy.GetComponent<LightningBolt>()->SetEndPoint(at);
        return *copy.GetComponent<BoltStrike>();
    }
};

TEST_F(StrikeEffects, ABoltStrikesThePartUnderItOnceAnIntervalWhileItLastsAndPays) {
    Muscle("Head", {0.0f, 1.0f, 0.0f});
    BoltStrike &strike = Bolt({0.0f, 1.3f, 0.0f});
    const int coins = game->Coins();
    Frames(1);
    EXPECT_EQ(strike.strikes, 0) << "nothing before the bolt is cast";
    strike.GetComponent<LightningBolt>()->Cast();
    Frames(1);
    EXPECT_EQ(strike.strikes, 1) << "a bolt strikes as it lands";
    Frames(59);
    EXPECT_EQ(strike.strikes, 4) << "then every 0.25 s of its second";
    EXPECT_EQ(game->Coins() - coins, 4 * 3);
    strike.GetComponent<LightningBolt>()->Stop();
    Frames(30);
    EXPECT_EQ(strike.strikes, 4);
}

TEST_F(StrikeEffects, ABoltLandingBesideTheDummyStrikesNothing) {
    Muscle("Head", {0.0f, 1.0f, 0.0f});
    BoltStrike &strike = Bolt({1.2f, 0.0f, 0.0f});
    strike.GetComponent<LightningBolt>()->Cast();
    Frames(60);
    EXPECT_EQ(strike.strikes, 0);
}

TEST_F(StrikeEffects, ParticlesStrikeAMuscleAtMostOnceACooldownAndNothingElse) {
    SceneObject &head = Muscle("Head", {0.0f, 1.0f, 0.0f});
    SceneObject &wall = Wall({0.0f, 1.0f, 3.0f});
    SceneObject &rain = world.Create("Rain");
    ParticleSystem &ps = rain.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.collision.enabled = true;
    ps.collision.sendCollisionMessages = true;
    ParticleZap &zap = rain.AddComponent<ParticleZap>();
    zap.cooldown = 0.3f;
    Frames(1);
    zap.OnParticleCollision(wall);
    EXPECT_EQ(zap.strikes, 0) << "a wall is no body part";
    zap.OnParticleCollision(head);
    zap.OnParticleCollision(head);
    EXPECT_EQ(zap.strikes, 1);
    Frames(12);
    zap.OnParticleCollision(head);
    EXPECT_EQ(zap.strikes, 1) << "0.2 s is inside the cooldown";
    Frames(8);
    zap.OnParticleCollision(head);
    EXPECT_EQ(zap.strikes, 2);
}

// ---- the rain cloud -------------------------------------------------------------------------------

class CloudRange : public SkyRange {
protected:
    CloudRain &Cloud(float followSpeed, const Vector3 &at) {
        Template t = Item("Cloud", false);
        Settings(t).SelfManaged = true;
        t.prototype()->AddComponent<CloudRain>().followSpeed = followSpeed;
        SceneObject &cloud = scene().Instantiate(t, at, Quaternion::identity);
        return *cloud.GetComponent<CloudRain>();
    }
    void SetUp() override {
        SkyRange::SetUp();
        model = &world.Create("Model");
        model->tag = "PuppetModel";
        model->transform().SetPosition({2.0f, 0.0f, 3.0f});
    }
    SceneObject *model = nullptr;
};

struct FollowCase {
    const char *name;
    float frame;
    float followSpeed;
    float share;  // of the remaining way closed in one frame
};

void PrintTo(const FollowCase &c, std::ostream *os) { *os << c.name; }

class CloudFollow : public CloudRange, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CloudFollow, EachFrameClosesItsShareOfTheRemainingWay) {
    const FollowCase &c = GetParam();
    const Vector3 from(-2.0f, 4.0f, -1.0f);
    CloudRain &cloud = Cloud(c.followSpeed, from);
    Frames(1);  // Start: the cloud hands the selection back; it moves from here on
    const Vector3 before = cloud.transform().position();
    scene().Tick(c.frame);
    const Vector3 expected = before + (model->transform().position() - before) * c.share;
    EXPECT_EQ(cloud.transform().position(), expected);
}

const FollowCase kFollowCases[] = {
    {"ASixtiethAtSixtyFrames", 1.0f / 60.0f, 1.0f, 1.0f / 60.0f},
    {"TwiceAsFastTwiceTheShare", 1.0f / 60.0f, 2.0f, 2.0f / 60.0f},
    {"ALongFrameLandsOnTheModel", 2.0f, 1.0f, 1.0f},
    {"AFastCloudOnALongFrameDoesNotOvershoot", 0.1f, 30.0f, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(Frames, CloudFollow, ::testing::ValuesIn(kFollowCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CloudRange, TheCloudHandsBackTheDefaultItemAndStaysInTheArena) {
    Template fallback = Item("Glove", false);
    Settings(fallback).SelfManaged = true;
    StuffHandler &handler = Begin(fallback);
    Template cloud = Item("Cloud", false);
    Settings(cloud).SelfManaged = true;
    cloud.prototype()->AddComponent<CloudRain>();

    handler.ChangeStuffObject(cloud);
    Frames(2);
    EXPECT_EQ(handler.currentStuffObject.prototype(), fallback.prototype());
    EXPECT_EQ(LiveCopiesOf(cloud).size(), 1u) << "the cloud stays";
    EXPECT_EQ(LiveCopiesOf(fallback).size(), 1u) << "beside the default item's own copy";
    Frames(60);
    EXPECT_EQ(LiveCopiesOf(cloud).size(), 1u);

    handler.DestroyStuffObjects();
    Frames(1);
    EXPECT_TRUE(LiveCopiesOf(cloud).empty()) << "a sweep takes it away";
}

}  // namespace
}  // namespace arena
