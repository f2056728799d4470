// The splat a thrown object leaves on the screen: where it lands, how long it stays, its fade, a
// second splat on top of the first, and the arena's splat layer between the HUD and the popups.
#include "game/UISplatEffect.h"

#include "game/UIMoveCurrency.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/UiFixture.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {
namespace {

// The two strengths differ from each other and from 1, so restoring an image to full opacity, or
// to the other image's value, fails the checks.
constexpr float kBackAlpha = 0.25f;
constexpr float kSplatAlpha = 0.9f;

/// A phone-sized screen, a camera at the origin looking down +z, and the splat layer over the canvas.
class ScreenSplatTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        SetScreen(1280, 720);  // canvas scale 2/3: screen and canvas units differ
        SceneObject &cam = world.Create("Main Camera");
        cam.tag = "MainCamera";
        camera = &cam.AddComponent<Camera>();

        SceneObject &layer = Rect("ScreenSplat", {0, 0}, {1920, 1080}).gameObject();
        back = &Panel("Back", {0, 0}, {1920, 1080}, &layer);
        back->color.a = kBackAlpha;
        // Both images begin switched off, so it has to be the call to show a splat that makes them
        // visible.
        back->SetEnabled(false);
        splat = &Panel("Splat", {0, 0}, {400, 400}, &layer);
        splat->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        splat->color.a = kSplatAlpha;
        splat->SetEnabled(false);

        effect = &layer.AddComponent<UISplatEffect>();
        effect->splatImage = splat;
        effect->splatImageBack = back;
        // The counters add up over the whole test and are not reset between splats, so checks use
        // either a difference or the final sum.
        effect->OnSplatInit.AddListener([this] { ++inits; });
        effect->OnSplatFinish.AddListener([this] { ++finishes; });
        Frames(1);
    }

    Vector2 SplatOnScreen() const {
        const Vector3 p = UIMoveCurrency::PositionOf(splat->transform());
        return {p.x, p.y};
    }
    // The parameter hides the fixture's own world member inside this function.
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // This and the next check are not opposites. With one image on and the other off both return
    // false, so a half-hidden splat never counts as gone.
    bool Shown() const { return splat->enabled() && back->enabled(); }
    bool Hidden() const { return !splat->enabled() && !back->enabled(); }
    /// Frames until the splat is gone, at most `limit`.
    int FramesUntilHidden(int limit = 300) {
        // Counts from 1, so a splat that disappears in the first frame gives 1. Reaching the limit
        // gives -1, which callers turn into a failure.
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);
            if (Hidden()) return frame;
        }
        return -1;
    }

    Camera *camera = nullptr;
    Image *back = nullptr;
    Image *splat = nullptr;
    UISplatEffect *effect = nullptr;
    int inits = 0;
    int finishes = 0;
};

TEST_F(ScreenSplatTest, LandsOverTheHitsScreenPointAndStaysItsTime) {
    // Three depths and both sides of the view. The first lies straight ahead, so it projects to
    // the middle of the 1280 by 720 screen, (640, 360).
    const Vector3 hits[] = {{0.0f, 0.0f, 2.0f}, {0.7f, -0.4f, 1.5f}, {-1.1f, 0.5f, 3.0f}};
    for (const Vector3 &hit : hits) {
        SCOPED_TRACE(testing::Message() << "hit at " << hit);
        const int before = inits;
        effect->ShowSplat(hit);
        // No frame runs between showing and measuring, so the splat has to be in place by the time
        // the call returns.
        const Vector2 want = ScreenOf(hit), got = SplatOnScreen();
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(effect->isSplat);
        EXPECT_EQ(effect->timer, effect->disableTimer);
        EXPECT_EQ(inits, before + 1);
        // Time is counted in whole frames, so the result may be one frame off; the extra hundredth
        // absorbs rounding. Waiting here also lets each splat finish before the next hit.
        EXPECT_NEAR(FramesUntilHidden() * TestScene::kFrame, effect->disableTimer, TestScene::kFrame * 1.01f);
        EXPECT_FALSE(effect->isSplat);
    }
    EXPECT_EQ(finishes, 3);
}

TEST_F(ScreenSplatTest, ThinsOutAtTheEndAndTheNextOneStartsAtFullStrength) {
    effect->ShowSplat({0.0f, 0.0f, 2.0f});
    world.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(splat->color.a, kSplatAlpha) << "solid while fresh";
    EXPECT_FLOAT_EQ(back->color.a, kBackAlpha);
    world.RunSeconds(0.55f);
    const float late = splat->color.a;
    EXPECT_GT(late, 0.0f);
    // At 0.85 s the strength must have dropped below 0.9 * 0.7 = 0.63 without reaching zero.
    EXPECT_LT(late, kSplatAlpha * 0.7f) << "fading before it goes";
    // Compares each image with its own starting strength. If the splat is down to 0.45, half of
    // 0.9, the backdrop must be at 0.125, half of 0.25.
    EXPECT_NEAR(back->color.a / kBackAlpha, late / kSplatAlpha, 1e-4f) << "the backdrop fades with it";
    world.RunFrames(1);
    EXPECT_LT(splat->color.a, late);

    // The first splat has to run out completely, so that the next one starts from faded colours
    // and must restore them.
    ASSERT_GT(FramesUntilHidden(), 0);
    effect->ShowSplat({0.0f, 0.0f, 2.0f});
    EXPECT_FLOAT_EQ(splat->color.a, kSplatAlpha);
    EXPECT_FLOAT_EQ(back->color.a, kBackAlpha);
}

TEST_F(ScreenSplatTest, ASecondSplatMovesItAndRestartsTheFullTimeWithOneFinish) {
    effect->ShowSplat({-0.5f, 0.2f, 2.0f});
    world.RunSeconds(0.5f);
    const Vector3 second{0.6f, -0.3f, 2.0f};
    effect->ShowSplat(second);
    const Vector2 want = ScreenOf(second), got = SplatOnScreen();
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_FLOAT_EQ(splat->color.a, kSplatAlpha);

    const int frames = FramesUntilHidden();
    // Counted from the second splat, shown 0.5 s into the first. A timer that was not restarted
    // would end after about 0.5 s and fail here.
    EXPECT_NEAR(frames * TestScene::kFrame, 1.0f, TestScene::kFrame * 1.01f) << "1 s after the second";
    EXPECT_EQ(inits, 2);
    EXPECT_EQ(finishes, 1);
    // Waits another second to catch a late finish still owed to the first splat.
    world.RunSeconds(1.0f);
    EXPECT_EQ(finishes, 1);
}

// The arena's layer: hidden at first, over the HUD, under the popups, and gone after its time.
TEST(ScreenSplatArena, SplatLayerSitsBetweenTheHudAndThePopups) {
    ArenaGame arena;
    ASSERT_TRUE(arena.started());
    arena.RunFrames(2);
    UISplatEffect *effect = arena.scene().FindObjectOfType<UISplatEffect>();
    ASSERT_NE(effect, nullptr);
    Image *image = effect->splatImage.Get();
    Image *back = effect->splatImageBack.Get();
    ASSERT_TRUE(image && back);
    EXPECT_FALSE(image->enabled() || back->enabled());
    EXPECT_FALSE(image->raycastTarget || back->raycastTarget) << "taps go through a splat";

    // Drawn in sibling order: everything of the HUD before it, the popup holders after it.
    Transform &layer = effect->transform();
    Transform *canvas = layer.parent();
    ASSERT_NE(canvas, nullptr);
    // Looks at direct children only and returns the first with that name, or -1 if there is none.
    auto indexOf = [&](const std::string &name) {
        for (int i = 0; i < canvas->childCount(); ++i)
            if (canvas->GetChild(i)->gameObject().name == name) return i;
        return -1;
    };
    const int at = indexOf(layer.gameObject().name);
    for (const char *hud : {"PanelTop", "PanelBottom", "PanelLeft", "PanelRight", "Currency"}) {
        // Needed before the comparison: a missing panel gives -1, which would otherwise pass as
        // lying before the layer.
        ASSERT_GE(indexOf(hud), 0) << hud;
        EXPECT_LT(indexOf(hud), at) << hud;
    }
    for (const char *popups : {"PopupGame", "PopupOverlay"}) {
        ASSERT_GE(indexOf(popups), 0) << popups;
        EXPECT_GT(indexOf(popups), at) << popups;
    }

    Camera *camera = Camera::main(arena.scene());
    ASSERT_NE(camera, nullptr);
    // A point 1.5 units along the camera's own forward direction is in view wherever the arena
    // places its camera.
    effect->ShowSplat(camera->transform().position() + camera->transform().forward() * 1.5f);
    EXPECT_TRUE(image->enabled() && back->enabled());
    // The duration is read from the effect, so the arena may set its own; the extra 0.05 s leaves
    // room for frame rounding.
    arena.RunSeconds(effect->disableTimer + 0.05f);
    EXPECT_FALSE(image->enabled() || back->enabled());
}

}  // namespace
}  // namespace arena
