// The spray can: its supply counted by held frames of 1/60 s whatever the frame rate, the stop at
// empty, the timed refill on the load bar with the can's own bar, lifting and pressing again, the
// can settling on the surface under the finger (or staying put over nothing), the HUD display it
// keeps, and paint from its nozzle landing on a real painted plane where the finger points, wiped by
// the round's paint clear.
#include "items/GunRange.h"

#include "items/paint/SprayFacing.h"
#include "items/paint/SprayPaint.h"
#include "platform/audio/AudioClip.h"
#include "platform/effects/PaintBrush.h"
#include "platform/effects/Paintable.h"
#include "platform/geometry/Texture2D.h"
#include "platform/graphics/BuiltinMeshes.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace arena {
namespace {

constexpr Color kPaint{1.0f, 0.0f, 1.0f, 0.5f};  // magenta: nothing else in the range is

/// The gun range with a spray can and, 10 m ahead of the camera, a 10 m painted plane facing it
/// (uv = its local x and z over 10, plus 0.5; local z is world up).
class SprayRange : public GunRange {
protected:
    void SetUp() override {
        GunRange::SetUp();
        SceneObject &board = world.Create("Board");
        board.transform().SetPosition({0.0f, 2.0f, 0.0f});
        board.transform().SetRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        MeshRenderer &r = board.AddComponent<MeshRenderer>();
        r.mesh = BuiltinMeshes::Get("plane");
        BoxCollider &box = board.AddComponent<BoxCollider>();
        box.size = {10.0f, 0.1f, 10.0f};
        box.center = {0.0f, -0.05f, 0.0f};
        paint = &board.AddComponent<Paintable>();
        paint->textureSize = 256;
        paint->baseColor = Color::white;
        boardObject = &board;
    }

    /// A self-managed can as the shop's are built: root with the supply, the facing and a probe of its
    /// messages; a nozzle 0.3 m behind it with the brush and the mist.
    Template Can(float use = 0.001f, float loadTime = 1.0f) {
        Template can = Item("Can", false);
        Settings(can).SelfManaged = true;
        SceneObject &proto = *can.prototype();
        AudioSource &hiss = proto.AddComponent<AudioSource>();
        hiss.playOnAwake = false;
        hiss.loop = true;
        hiss.clip = std::make_shared<AudioClip>("hiss", 8000, 1, std::vector<float>(8000, 0.0f));
        SprayPaint &spray = proto.AddComponent<SprayPaint>();
        proto.AddComponent<SprayFacing>();
        proto.AddComponent<ItemProbe>();
        SceneObject &nozzle = SceneBuilder(scene()).CreatePrototype("Nozzle", &proto.transform());
        nozzle.transform().SetLocalPosition({0.0f, 0.0f, -0.3f});
        PaintBrush &brush = nozzle.AddComponent<PaintBrush>();
        brush.radius = 0.1f;
        brush.color = kPaint;
        brush.maxDistance = 0.7f;
        SceneObject &mist = SceneBuilder(scene()).CreatePrototype("Mist", &nozzle.transform());
        ParticleSystem &ps = mist.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.maxParticles = 16;
        spray.paintComsuption = use;
        spray.sprayLoadTime = loadTime;
        spray.hitLayerMask = LayerMask::Of(0);
        spray.sprayPaintObj = nozzle;
        spray.sprayParticles = ps;
        spray.sprayLevelPrefab = Display();
        return can;
    }

    SprayPaint &Live() {
        SprayPaint *can = scene().FindObjectOfType<SprayPaint>();
        if (!can) throw std::runtime_error("no live can");
        return *can;
    }
    bool Hissing() { return Live().audioSource && Live().audioSource->isPlaying(); }
    bool Misting() { return Live().sprayParticles && Live().sprayParticles->isPlaying(); }
    bool NozzleOn() { return Live().sprayPaintObj && Live().sprayPaintObj->activeInHierarchy(); }
    float HudBar() { return Live().sprayBar ? Live().sprayBar->fraction() : -1.0f; }
    static int HeldMessages() {
        int n = 0;
        for (const ItemProbe::Heard &h : ItemProbe::Log()) n += h.what == "Can(Clone):OnTouchCall";
        return n;
    }
    /// The screen point over world point `p`.
    Vector2 Over(const Vector3 &p) const {
        const Vector3 s = camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    /// The board's texel over world point `p` on it.
    Color BoardAt(const Vector3 &p) {
        const Vector3 local = boardObject->transform().InverseTransformPoint(p);
        Texture2D *tex = paint->texture();
        return tex->GetPixel(static_cast<int>((local.x / 10.0f + 0.5f) * tex->width()),
                             static_cast<int>((local.z / 10.0f + 0.5f) * tex->height()));
    }

    Paintable *paint = nullptr;
    SceneObject *boardObject = nullptr;
};

// ---- supply ---------------------------------------------------------------------------------------

struct SupplyCase {
    const char *name;
    float frame;     // s
    float use;       // paintComsuption
    int heldFrames;  // held frames (OnTouchCall) a full can lasts
};

void PrintTo(const SupplyCase &c, std::ostream *os) { *os << c.name; }

class SpraySupply : public SprayRange, public ::testing::WithParamInterface<SupplyCase> {};

TEST_P(SpraySupply, AFullCanLastsItsHeldFramesAndStopsEverythingAtOnceWhenItRunsOut) {
    const SupplyCase &c = GetParam();
    Begin(Can(c.use));
    InputSource::PointerDown(1, kCentre.x, kCentre.y);
    scene().Tick(c.frame);
    ASSERT_TRUE(NozzleOn());
    EXPECT_TRUE(Misting());
    EXPECT_TRUE(Hissing());
    while (HeldMessages() < c.heldFrames - 1) scene().Tick(c.frame);
    EXPECT_GT(Live().sprayAmount, 0.0f) << "one held frame before the end";
    EXPECT_TRUE(NozzleOn());

    scene().Tick(c.frame);
    ASSERT_EQ(HeldMessages(), c.heldFrames);
    EXPECT_EQ(Live().sprayAmount, 0.0f);
    EXPECT_FALSE(NozzleOn());
    EXPECT_FALSE(Misting());
    EXPECT_FALSE(Hissing());
    EXPECT_FLOAT_EQ(HudBar(), 0.0f);
}

// The supply is given per 1/60 s frame: at 120 frames a second a can must not run dry in half the time.
const SupplyCase kSupplyCases[] = {
    {"ThousandFramesAtSixty", 1.0f / 60.0f, 0.001f, 1000},
    {"TwoThousandFramesAtOneHundredTwenty", 1.0f / 120.0f, 0.001f, 2000},
    {"FiveHundredFramesAtThirty", 1.0f / 30.0f, 0.001f, 500},
    {"AQuarterAFrameLastsFour", 1.0f / 60.0f, 0.25f, 4},
    {"AWholeCanAFrameLastsOne", 1.0f / 60.0f, 1.0f, 1},
};
INSTANTIATE_TEST_SUITE_P(Frames, SpraySupply, ::testing::ValuesIn(kSupplyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- refill ---------------------------------------------------------------------------------------

TEST_F(SprayRange, AnEmptyCanFillsTheLoadBarOverItsLoadTimeThenIsFullAgain) {
    Begin(Can(0.25f, 1.0f));
    Press(kCentre);
    Frames(4);  // held frames after the down frame
    ASSERT_EQ(Live().sprayAmount, 0.0f);
    Release(kCentre);
    const float started = Live().currLoadTime;
    Frames(24);
    EXPECT_NEAR(loadBar->fillAmount, Live().currLoadTime / 1.0f, 1e-5f);
    EXPECT_NEAR(Live().currLoadTime - started, 24.0f / 60.0f, 1e-4f);
    EXPECT_EQ(Live().sprayAmount, 0.0f) << "no part refill";

    world.RunSeconds(1.0f);
    EXPECT_EQ(Live().sprayAmount, 1.0f);
    EXPECT_EQ(Live().currLoadTime, 0.0f);
    EXPECT_EQ(loadBar->fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(HudBar(), 1.0f);
}

TEST_F(SprayRange, ALiftedFingerKeepsWhatIsLeftAndTheNextPressSpraysOnFromIt) {
    Begin(Can(0.1f, 1.0f));
    Press(kCentre);
    while (HeldMessages() < 5) Frames(1);
    Release(kCentre);
    EXPECT_NEAR(Live().sprayAmount, 0.5f, 1e-5f);
    EXPECT_FALSE(NozzleOn());
    EXPECT_FALSE(Hissing());
    Frames(120);
    EXPECT_NEAR(Live().sprayAmount, 0.5f, 1e-5f) << "a can that is not empty never refills";
    EXPECT_EQ(Live().currLoadTime, 0.0f);

    Press(kCentre);
    EXPECT_TRUE(NozzleOn());
    while (HeldMessages() < 9) Frames(1);
    EXPECT_GT(Live().sprayAmount, 0.0f);
    Frames(1);
    EXPECT_EQ(Live().sprayAmount, 0.0f) << "half a can is five more held frames";
}

TEST_F(SprayRange, AFingerHeldAcrossTheRefillSpraysNothingUntilPressedAgain) {
    Begin(Can(0.5f, 0.5f));
    Press(kCentre);
    Frames(2);
    ASSERT_EQ(Live().sprayAmount, 0.0f);
    world.RunSeconds(1.0f);  // still held, past the refill
    EXPECT_EQ(Live().sprayAmount, 1.0f);
    EXPECT_FALSE(NozzleOn());
    EXPECT_FALSE(Misting());
    Frames(10);
    EXPECT_EQ(Live().sprayAmount, 1.0f) << "a held finger uses no paint while the nozzle is off";

    Release(kCentre);
    Press(kCentre);
    EXPECT_TRUE(NozzleOn());
    Frames(1);
    EXPECT_LT(Live().sprayAmount, 1.0f);
}

TEST_F(SprayRange, APressOnAnEmptyCanDoesNothingAndTheRefillGoesOn) {
    Begin(Can(1.0f, 1.0f));
    Press(kCentre);
    Frames(1);
    Release(kCentre);
    ASSERT_EQ(Live().sprayAmount, 0.0f);
    const float before = Live().currLoadTime;
    Press(kCentre);
    EXPECT_FALSE(NozzleOn());
    EXPECT_FALSE(Misting());
    EXPECT_FALSE(Hissing());
    EXPECT_GT(Live().currLoadTime, before);
}

// ---- where the can goes ---------------------------------------------------------------------------

TEST_F(SprayRange, TheCanSettlesOnTheSurfaceUnderTheFingerAndStaysPutOverNothing) {
    Begin(Can());
    const Vector3 spot(1.5f, 2.5f, 0.0f);
    Press(Over(spot));
    Frames(1);
    // The swept sphere touches the board 0.1 m before its centre line meets it.
    EXPECT_NEAR(Live().transform().position().x, spot.x, 0.12f);
    EXPECT_NEAR(Live().transform().position().y, spot.y, 0.12f);
    EXPECT_NEAR(Live().transform().position().z, spot.z, 0.02f);
    const Vector3 settled = Live().transform().position();
    Release(Over(spot));

    // Far above the board: the ray meets nothing on the can's layers.
    const float before = Live().sprayAmount;
    Press({kCentre.x, 1070.0f});
    Frames(3);
    EXPECT_EQ(Live().transform().position(), settled);
    EXPECT_NEAR(before - Live().sprayAmount, 3 * 0.001f, 1e-5f) << "paint is used over nothing too";
}

TEST_F(SprayRange, TheCanKeepsItsDisplayInTheItemHudAndTakesItAlongWhenItGoes) {
    StuffHandler &handler = Begin(Can());
    SceneObject *display = Live().sprayLevel.Get();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->transform().parent(), &hud->transform());
    EXPECT_NE(Live().sprayBar.Get(), nullptr);
    handler.ChangeStuffObject(Item("Other"));
    Frames(1);
    EXPECT_EQ(scene().FindObjectOfType<SprayPaint>(), nullptr);
    EXPECT_EQ(hud->transform().childCount(), 0);
}

// ---- paint ----------------------------------------------------------------------------------------

TEST_F(SprayRange, PaintLandsWhereTheFingerPointsAndTheRoundsClearWipesIt) {
    paint->StoreState();
    Begin(Can());
    const Vector3 spot(1.5f, 2.5f, 0.0f), away(-1.5f, 1.0f, 0.0f);
    ASSERT_NEAR(BoardAt(spot).g, 1.0f, 0.01f);
    Press(Over(spot));
    Frames(10);
    Release(Over(spot));

    const Color hit = BoardAt(spot);
    EXPECT_GT(hit.r, 0.9f);
    EXPECT_LT(hit.g, 0.2f) << "magenta where the stream hit";
    EXPECT_GT(hit.b, 0.9f);
    EXPECT_NEAR(BoardAt(away).g, 1.0f, 0.01f) << "and nowhere else";
    EXPECT_NEAR(BoardAt(spot + Vector3(0.5f, 0.0f, 0.0f)).g, 1.0f, 0.01f) << "0.5 m off is outside the 0.1 m spray";

    game->ClearAllPaints();
    EXPECT_NEAR(BoardAt(spot).g, 1.0f, 0.01f);
}

TEST_F(SprayRange, ANewStrokeStartsUnderTheFingerNotWhereTheLastOneEnded) {
    Begin(Can());
    const Vector3 first(1.5f, 2.5f, 0.0f), second(-2.0f, 1.0f, 0.0f);
    Press(Over(first));
    Frames(2);
    Release(Over(first));
    const Color before = BoardAt(first);
    InputSource::PointerDown(1, Over(second).x, Over(second).y);
    Frames(1);  // the down frame alone: the nozzle comes on and sprays once
    EXPECT_LT(BoardAt(second).g, 0.9f) << "the first dab lands under the finger";
    EXPECT_NEAR(BoardAt(first).g, before.g, 1e-3f) << "and not where the can stood";
}

TEST_F(SprayRange, TheCanLaysNoMorePaintOnceTheFingerIsUp) {
    Begin(Can());
    const Vector3 spot(1.5f, 2.5f, 0.0f);
    Press(Over(spot));
    Frames(1);
    Release(Over(spot));
    const Color once = BoardAt(spot);
    ASSERT_LT(once.g, 0.9f) << "the held frame sprays";
    Frames(20);  // the can still sits 0.3 m from the board with its brush, switched off
    EXPECT_NEAR(BoardAt(spot).g, once.g, 1e-3f);
}

}  // namespace
}  // namespace arena
