// Touch markers: the cursor over whatever the pointer is over, a marker per press under the live-marker
// cap, the click sound and effect, each marker spinning, pulsing and shrinking away on its curves, and
// cursors the scene data cannot work with refused where they are.
#include "interaction/CursorManager.h"

#include "interaction/InteractionComponents.h"
#include "platform/audio/AudioComponents.h"
#include "interaction/MarkerBehaviour.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchGestures.h"
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsComponents.h"
#include "support/ScratchData.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace arena {
namespace {

constexpr float kWallFront = 4.5f;  // m: z of the face the camera sees
const Vector2 kScreenCentre{960.0f, 540.0f};
const Vector2 kSkyCorner{20.0f, 1060.0f};  // px: over nothing at all
constexpr int kFenceLayer = 12;

/// A camera at (0, 1, -5) looking down +z at a 2 m wall whose face is at z = 4.5, a screen-wide pane
/// on layer 2 between them that the cursor always sees through, an invisible fence before it that the
/// cursor is told to see through, and a cursor placing code-built markers.
class Cursor : public ::testing::Test {
protected:
    void SetUp() override {
        InputSource::Reset();
        TouchGestures::Of(scene());
        world.UseNullMixer();
        world.MainCamera({0.0f, 1.0f, -5.0f});
        world.StaticBox("Wall", {0.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 1.0f});
        world.StaticBox("Pane", {0.0f, 1.0f, 0.0f}, {50.0f, 50.0f, 0.1f}, 2);
        world.StaticBox("Fence", {0.0f, 1.0f, 1.0f}, {50.0f, 50.0f, 0.1f}, kFenceLayer);
        marker = MarkerTemplate("Marker", {.lifespan = 100.0f});
    }
    void TearDown() override { InputSource::Reset(); }

    /// A tap that goes down and up within one frame: one press a frame, as fast as presses come.
    void QuickPress(Vector2 at = kScreenCentre) {
        InputSource::PointerDown(0, at.x, at.y);
        InputSource::PointerUp(0, at.x, at.y);
        world.RunFrames(1);
    }

    Scene &scene() { return world.scene(); }

    struct Curves {
        float spinRate = 0.0f;
        float pulseAmount = 0.0f;
        float pulseSpeed = 0.0f;
        float lifespan = 3.0f;
        float shrinkRate = 0.0f;
        float threshold = 0.01f;
    };
    Template MarkerTemplate(const std::string &name, const Curves &c) {
        SceneObject &proto = SceneBuilder(scene()).CreatePrototype(name, nullptr);
        MarkerBehaviour &m = proto.AddComponent<MarkerBehaviour>();
        m.spinRate = c.spinRate;
        m.scalePulseAmount = c.pulseAmount;
        m.scalePulseSpeed = c.pulseSpeed;
        m.markerLifespan = c.lifespan;
        m.shrinkRate = c.shrinkRate;
        m.scaleThreshold = c.threshold;
        return Template{"fx/" + name, Ref<SceneObject>(proto)};
    }

    CursorManager &MakeCursor(int limit, bool destroyOldest, const Vector3 &at = Vector3::zero) {
        SceneObject &o = world.Create("Cursor");
        o.transform().SetPosition(at);
        CursorManager &c = o.AddComponent<CursorManager>();
        c.seeThrough = LayerMask::Of(kFenceLayer);
        c.clickMarker = marker;
        c.markerLimit = limit;
        c.destroyOldestMarker = destroyOldest;
        return c;
    }

    /// A tap at `at`: down one frame, up the next.
    void Press(Vector2 at = kScreenCentre) {
        InputSource::PointerDown(0, at.x, at.y);
        world.RunFrames(1);
        InputSource::PointerUp(0, at.x, at.y);
        world.RunFrames(1);
    }

    TestScene world;
    Template marker;
};

// ---- the live-marker cap ---------------------------------------------------------------------------

struct CapCase {
    const char *name;
    int limit;
    bool destroyOldest;
    int presses;
    int framesPerPress;          // 1: down and up in one frame; 2: down one frame, up the next
    std::vector<int> survivors;  // the presses (1 = first) whose markers are live at the end, oldest first
};
void PrintTo(const CapCase &c, std::ostream *os) { *os << c.name; }

std::vector<int> Range(int from, int to, std::vector<int> then = {}) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    out.insert(out.end(), then.begin(), then.end());
    return out;
}

const CapCase kCaps[] = {
    // The 21st press only makes room; the 22nd lands again.
    {"DefaultCapSwallowsThePressThatRemovesTheOldest", 20, true, 22, 1, Range(2, 20, {22})},
    {"SmallCapCyclesThroughTheOldest", 3, true, 7, 1, {3, 5, 7}},
    // Any frame that starts at the cap removes one, pressed or not.
    {"EveryFrameAtTheCapRemovesTheOldest", 3, true, 5, 2, {4, 5}},
    {"WithoutRemovalTheFirstMarkersStayAndLaterPressesAreRefused", 3, false, 6, 2, {1, 2, 3}},
    {"ZeroIsNoLimit", 0, true, 25, 1, Range(1, 25)},
    {"NegativeIsNoLimit", -4, false, 25, 2, Range(1, 25)},
};

class MarkerCap : public Cursor, public ::testing::WithParamInterface<CapCase> {};

TEST_P(MarkerCap, KeepsTheMarkersOfTheRightPresses) {
    const CapCase &c = GetParam();
    CursorManager &cursor = MakeCursor(c.limit, c.destroyOldest);
    std::vector<Ref<SceneObject>> made;  // by press; empty where the press made none
    for (int i = 0; i < c.presses; ++i) {
        const size_t before = cursor.activeMarkers.size();
        const SceneObject *newest = before ? cursor.activeMarkers.back().Get() : nullptr;
        if (c.framesPerPress == 1)
            QuickPress();
        else
            Press();
        const bool grew = !cursor.activeMarkers.empty() && cursor.activeMarkers.back().Get() != newest;
        made.push_back(grew ? cursor.activeMarkers.back() : Ref<SceneObject>());
        // Each is named for the number of live markers once it joined them.
        if (grew && c.framesPerPress == 1) {  // a two-frame press may lose one in its second frame
            ASSERT_EQ(made.back()->name, "Marker(Clone)." + std::to_string(cursor.activeMarkers.size()));
        }
    }
    EXPECT_EQ(cursor.limitMarkers, c.limit > 0);
    std::vector<int> live;
    for (const Ref<SceneObject> &m : cursor.activeMarkers)
        for (size_t i = 0; i < made.size(); ++i)
            if (made[i] && made[i] == m) live.push_back(static_cast<int>(i) + 1);
    EXPECT_EQ(live, c.survivors);
    // Removed markers are gone from the scene, not only from the list.
    int inScene = 0;
    for (const Ref<SceneObject> &m : made) inScene += m ? 1 : 0;
    EXPECT_EQ(inScene, static_cast<int>(c.survivors.size()));
    EXPECT_EQ(cursor.activeMarkers.back()->transform().parent(), cursor.effectContainer.Get());
}

INSTANTIATE_TEST_SUITE_P(Cursor, MarkerCap, ::testing::ValuesIn(kCaps),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- following the pointer -------------------------------------------------------------------------

struct AxisCase {
    AxisPair axes;
    Vector3 expected;  // from a cursor at (7, 8, 9), pointing at the wall's centre (0, 1, 4.5)
};

TEST_F(Cursor, TakesTheTwoCoordinatesOfItsAxisPairFromTheSurfaceUnderThePointerSeeingThroughWhatItMust) {
    const AxisCase cases[] = {
        {AxisPair::XY, {0.0f, 1.0f, 9.0f}},
        {AxisPair::YZ, {7.0f, 1.0f, kWallFront}},
        {AxisPair::XZ, {0.0f, 8.0f, kWallFront}},
    };
    for (const AxisCase &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axes));
        CursorManager &cursor = MakeCursor(20, true, {7.0f, 8.0f, 9.0f});
        cursor.axisPair = c.axes;
        InputSource::PointerDown(0, kScreenCentre.x, kScreenCentre.y);
        world.RunFrames(1);
        const Vector3 p = cursor.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
        // The press's marker stands where the finger came down, not where the cursor was.
        ASSERT_EQ(cursor.activeMarkers.size(), 1u);
        EXPECT_TRUE(cursor.activeMarkers[0]->transform().position() == p);
        InputSource::PointerUp(0, kScreenCentre.x, kScreenCentre.y);
        world.RunFrames(1);
        scene().Destroy(cursor.gameObject());
        world.RunFrames(1);
    }
}

TEST_F(Cursor, OnlyTheLayersItIsToldToSeeThroughBesidesTwoArePassed) {
    CursorManager &cursor = MakeCursor(20, true, {7.0f, 8.0f, 9.0f});
    cursor.axisPair = AxisPair::XZ;
    cursor.seeThrough = LayerMask::Nothing();
    Press();
    EXPECT_NEAR(cursor.transform().position().z, 1.0f - 0.05f, 1e-3f);  // stopped at the fence
}

TEST_F(Cursor, SkipsWhatIsNearerTheCameraThanItsNearSkip) {
    // Just in front of the camera, where a thrown item starts its flight.
    world.StaticBox("Thrown", {0.0f, 1.0f, -4.2f}, {0.3f, 0.3f, 0.3f});
    CursorManager &cursor = MakeCursor(20, true);
    cursor.axisPair = AxisPair::XZ;
    Press();
    EXPECT_NEAR(cursor.transform().position().z, -4.2f - 0.15f, 1e-3f);
    cursor.nearSkip = 1.5f;
    Press();
    EXPECT_NEAR(cursor.transform().position().z, kWallFront, 1e-3f);
    EXPECT_TRUE(cursor.activeMarkers.back()->transform().position() == cursor.transform().position());
}

TEST_F(Cursor, APointerOverNothingLeavesTheCursorWhereItWas) {
    CursorManager &cursor = MakeCursor(20, true);
    cursor.axisPair = AxisPair::XZ;
    Press(kScreenCentre);
    const Vector3 onWall = cursor.transform().position();
    ASSERT_NEAR(onWall.z, kWallFront, 1e-3f);
    Press(kSkyCorner);
    EXPECT_TRUE(cursor.transform().position() == onWall);
    ASSERT_EQ(cursor.activeMarkers.size(), 2u);
    EXPECT_TRUE(cursor.activeMarkers[1]->transform().position() == onWall);
}

// ---- click sound and effect ------------------------------------------------------------------------

TEST_F(Cursor, APressPlaysTheClickOnTheCursorsOwnSourceAndLeavesTheEffectUnderTheContainer) {
    SceneObject &container = world.Create("EffectContainer");
    CursorManager &cursor = MakeCursor(20, true);
    AudioSource &own = cursor.gameObject().AddComponent<AudioSource>();
    own.playOnAwake = false;
    const auto click = std::make_shared<AudioClip>("click", 8000, 1, std::vector<float>(800, 0.5f));
    cursor.clickAudio = click;
    cursor.clickEffect = MarkerTemplate("Puff", {.lifespan = 100.0f});
    EXPECT_EQ(cursor.effectContainer.Get(), &container.transform());

    Press();
    int clicks = 0;
    for (const NullMixer::VoiceInfo &v : world.mixer().Voices()) clicks += v.clip == click.get();
    EXPECT_EQ(clicks, 1);
    const SceneObject *puff = scene().Find("EffectContainer/Puff(Clone)");
    ASSERT_NE(puff, nullptr);
    EXPECT_TRUE(puff->transform().position() == cursor.transform().position());
    // The effect is no marker: it neither counts under the cap nor is named for it.
    EXPECT_EQ(cursor.activeMarkers.size(), 1u);
}

TEST_F(Cursor, MakesItsContainerWhenTheSceneHasNone) {
    ASSERT_EQ(scene().Find("EffectContainer"), nullptr);
    CursorManager &cursor = MakeCursor(20, true);
    const SceneObject *made = scene().Find("EffectContainer");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(cursor.effectContainer.Get(), &made->transform());
    EXPECT_EQ(CursorManager::instance, &cursor);
}

// ---- the marker's curves ---------------------------------------------------------------------------

TEST_F(Cursor, AMarkerSpinsAndPulsesThenShrinksFromItsBaseScaleAndLeavesTheList) {
    constexpr float kSpin = 90.0f, kAmount = 0.25f, kSpeed = 1.5f, kLife = 1.0f, kRate = 2.0f, kThreshold = 0.01f;
    marker = MarkerTemplate("Spinner", {kSpin, kAmount, kSpeed, kLife, kRate, kThreshold});
    CursorManager &cursor = MakeCursor(20, true);
    cursor.transform().SetRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));  // lying down: local y is world -z
    InputSource::PointerDown(0, kScreenCentre.x, kScreenCentre.y);
    world.RunFrames(1);
    InputSource::PointerUp(0, kScreenCentre.x, kScreenCentre.y);
    ASSERT_EQ(cursor.activeMarkers.size(), 1u);
    Ref<SceneObject> made = cursor.activeMarkers[0];
    const MarkerBehaviour &m = *made->GetComponent<MarkerBehaviour>();
    EXPECT_TRUE(m.canSpin);
    EXPECT_TRUE(m.canScale);

    // Alive: the age grows by the frame time, the spin by the rate, the scale rides the sine of game time.
    float lastPulse = 1.0f;
    int frames = 0;
    while (m.markerTimer < kLife) {
        const float before = m.markerTimer;
        world.RunFrames(1);
        ASSERT_LT(++frames, 200);
        if (m.markerTimer == 0.0f) continue;  // the copy's first update may come a frame later
        ASSERT_NEAR(m.markerTimer, before + TestScene::kFrame, 1e-6f);
        const Quaternion expectedTurn =
            Quaternion::Euler(90.0f, 0.0f, 0.0f) * Quaternion::Euler(0.0f, kSpin * m.markerTimer, 0.0f);
        ASSERT_LT(Quaternion::Angle(made->transform().rotation(), expectedTurn), 0.05f) << "frame " << frames;
        const float pulse = std::sin(Time::time * kSpeed) * kAmount + 1.0f;
        ASSERT_NEAR(made->transform().localScale().x, pulse, 1e-5f) << "frame " << frames;
        ASSERT_NEAR(made->transform().localScale().y, pulse, 1e-5f);
        ASSERT_FALSE(m.isShrinking);
        lastPulse = pulse;
    }

    // Shrinking: from 1 (not from the last pulse), toward 0 by rate x frame time each frame, pulse stopped.
    world.RunFrames(1);
    ASSERT_TRUE(m.isShrinking);
    EXPECT_FALSE(m.canScale);
    const float step = TestScene::kFrame * kRate;
    ASSERT_GT(std::abs(lastPulse - 1.0f), 0.02f);  // so a shrink from the pulse would show
    EXPECT_NEAR(made->transform().localScale().x, 1.0f - step, 1e-5f);
    float expected = 1.0f - step;
    int shrinkFrames = 1;
    while (made && cursor.activeMarkers.size() == 1u) {
        world.RunFrames(1);
        expected *= 1.0f - step;
        ++shrinkFrames;
        if (expected > kThreshold) {
            ASSERT_NEAR(made->transform().localScale().x, expected, 1e-4f);
        }
        ASSERT_LT(shrinkFrames, 1000);
    }
    // Gone the frame its scale would reach the threshold, from the list and from the scene.
    EXPECT_LE(expected, kThreshold);
    EXPECT_GT(expected / (1.0f - step), kThreshold);
    EXPECT_TRUE(cursor.activeMarkers.empty());
    EXPECT_FALSE(made);
}

TEST_F(Cursor, WithoutAShrinkRateAMarkerNeverGoesAndStillHoldsItsPlaceUnderTheCap) {
    marker = MarkerTemplate("Stayer", {.lifespan = 0.2f, .shrinkRate = 0.0f});
    CursorManager &cursor = MakeCursor(1, false);
    Press();
    ASSERT_EQ(cursor.activeMarkers.size(), 1u);
    const Ref<SceneObject> first = cursor.activeMarkers[0];
    world.RunSeconds(5.0f);
    Press();
    ASSERT_EQ(cursor.activeMarkers.size(), 1u);
    EXPECT_TRUE(cursor.activeMarkers[0] == first);
    EXPECT_TRUE(first->GetComponent<MarkerBehaviour>()->isShrinking);
    EXPECT_NEAR(first->transform().localScale().x, 1.0f, 1e-6f);
    // Without spin or pulse settings, neither runs.
    EXPECT_FALSE(first->GetComponent<MarkerBehaviour>()->canSpin);
    EXPECT_TRUE(first->transform().rotation() == Quaternion::identity);
}

TEST_F(Cursor, AMarkerDestroyedByOtherMeansFreesItsPlace) {
    CursorManager &cursor = MakeCursor(2, false);
    Press();
    Press();
    ASSERT_EQ(cursor.activeMarkers.size(), 2u);
    scene().Destroy(*cursor.activeMarkers[0].Get());
    world.RunFrames(1);
    Press();
    EXPECT_EQ(cursor.activeMarkers.size(), 2u);
}

// ---- scene data ------------------------------------------------------------------------------------

struct CursorFault {
    const char *name;
    std::string fields;  // after the type
    bool withSource;     // an AudioSource beside the cursor
    bool markerHasBehaviour;
    const char *field;   // the field the fault names; "" when the data is sound
    const char *word;    // a word the message carries
    bool warning;
};
void PrintTo(const CursorFault &c, std::ostream *os) { *os << c.name; }

const std::string kMarkerRef = R"(, "clickMarker": { "template": "fx/touch" })";
const std::string kClick = R"(, "clickAudio": "test/tick")";

const CursorFault kCursorFaults[] = {
    {"Sound", kMarkerRef + kClick, true, true, "", "", false},
    {"NoLimitIsSound", kMarkerRef + R"(, "markerLimit": 0)", false, true, "", "", false},
    {"MarkerTemplateMissing", "", false, true, "clickMarker", "template", false},
    {"ClickWithoutASource", kMarkerRef + kClick, false, true, "clickAudio", "AudioSource", false},
    {"MarkerThatNeverGoes", kMarkerRef, false, false, "clickMarker", "MarkerBehaviour", true},
};

class CursorData : public ::testing::TestWithParam<CursorFault> {
protected:
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterPhysicsComponents();
        RegisterAudioComponents();
        RegisterInteractionComponents();
    }
    ScratchData data{"cursor"};
    TestScene world;
    LoadFaults faults;
};

TEST_P(CursorData, ACursorThatCannotMarkIsReportedOnItsField) {
    const CursorFault &c = GetParam();
    data.Write("sounds/test/tick.json", R"({ "layers": [ { "kind": "sine", "freq": 1500, "duration": 0.02 } ] })");
    data.Write("templates/fx/touch.json", std::string(R"({ "name": "Touch", "components": [ )") +
                                              (c.markerHasBehaviour ? R"({ "type": "MarkerBehaviour", "shrinkRate": 4 })" : "") +
                                              " ] }");
    const std::string objects = R"({ "name": "Cursor", "components": [ { "type": "CursorManager")" + c.fields + " }" +
                                (c.withSource ? R"(, { "type": "AudioSource", "playOnAwake": false })" : "") + " ] }";
    const bool loaded = data.Load(world.scene(), objects, faults);
    const bool sound = std::string(c.field).empty();
    EXPECT_EQ(loaded, sound || c.warning) << ScratchData::Joined(faults);
    bool named = false;
    for (const LoadFault &f : faults)
        named |= f.component == "CursorManager" && f.field == c.field && f.warning == c.warning &&
                 f.message.find(c.word) != std::string::npos;
    if (sound)
        EXPECT_TRUE(faults.empty()) << ScratchData::Joined(faults);
    else
        EXPECT_TRUE(named) << ScratchData::Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Cursor, CursorData, ::testing::ValuesIn(kCursorFaults),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
