// A self-managed item's live copy gliding over the ground after the finger, through the router's
// gestures in the small item arena: where it aims, how it eases, its rectangle and its ground cursor.
#include "interaction/MoveOnGround.h"

#include "interaction/ItemArena.h"

#include <ostream>
#include <string>

namespace arena {
namespace {

class MoveOnGroundTest : public ItemArena {
protected:
    /// Starts the router on a self-managed item that glides at `followSpeed`, with a ground cursor.
    void BeginGlider(float followSpeed = 1.0f) {
        cursor = &world.Create("GroundCursor");
        cursor->SetActive(false);
        Template glider = Item("Rock", false);
        Settings(glider).SelfManaged = true;
        MoveOnGround &proto = glider.prototype()->AddComponent<MoveOnGround>();
        proto.followSpeed = followSpeed;
        proto.groundCursor = cursor;
        Begin(glider);
        ASSERT_TRUE(router->currentNewObject);
        mover = router->currentNewObject->GetComponent<MoveOnGround>();
        ASSERT_NE(mover, nullptr);
    }
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// Drags the finger (already down) to `at` and holds it there one more frame, so the gesture's
    /// last position is `at`.
    void DragTo(Vector2 at) {
        MoveTo(at);
        Frames(1);
    }
    Vector3 Position() const { return mover->transform().position(); }

    SceneObject *cursor = nullptr;
    MoveOnGround *mover = nullptr;
};

TEST_F(MoveOnGroundTest, EasesTowardTheGroundUnderTheFingerAndSinksToIt) {
    BeginGlider(4.0f);
    mover->transform().SetPosition({0.0f, 3.0f, 0.0f});
    const Vector2 aim{1300.0f, 300.0f};
    Press({960.0f, 300.0f});
    DragTo(aim);
    const Vector3 ground = GroundUnder(aim);
    ASSERT_NEAR(mover->targetPos.x, ground.x, 1e-3f);
    ASSERT_NEAR(mover->targetPos.z, ground.z, 1e-3f);
    EXPECT_EQ(mover->targetPos.y, 0.0f);

    // Each frame covers the same share of what is left: ever slower, never past the target.
    const Vector3 before = Position();
    Frames(1);
    EXPECT_EQ(Position(), Vector3::Lerp(before, mover->targetPos, TestScene::kFrame * 4.0f));
    float lastGap = Vector3::Distance(Position(), mover->targetPos);
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const float gap = Vector3::Distance(Position(), mover->targetPos);
        ASSERT_LT(gap, lastGap);
        lastGap = gap;
    }
    EXPECT_LT(lastGap, 0.01f);
    Release(aim);
}

/// A target set on good ground, then the finger dragged to `drag`; what the target is afterwards.
struct Aim {
    const char *name;
    Vector3 dragOver;     // world point the finger is dragged over
    bool clamp;
    bool keepsTarget;     // the drag must leave the earlier target as it was
    Vector3 expected;     // otherwise: the target (y is always 0)
};
void PrintTo(const Aim &a, std::ostream *os) { *os << a.name; }

class MoveOnGroundAims : public MoveOnGroundTest, public ::testing::WithParamInterface<Aim> {};

TEST_P(MoveOnGroundAims, TargetFollowsOnlyTheGroundAndStaysInsideItsRectangle) {
    const Aim &aim = GetParam();
    BeginGlider();
    mover->clampTarget = aim.clamp;
    mover->boundaryX = {-1.0f, 1.0f};
    mover->boundaryZ = {0.0f, 4.0f};
    // A prop the ground rays may hit, but no ground to glide to.
    SceneObject &crate = world.Create("Crate");
    crate.layer = 8;
    crate.transform().SetPosition({3.0f, 0.5f, 6.0f});
    crate.AddComponent<BoxCollider>().size = {1.0f, 1.0f, 1.0f};
    router->groundLayerMask.value = LayerMask::Of(11).value | LayerMask::Of(8).value;

    const Vector3 start{0.5f, 0.0f, 2.0f};
    Press(ScreenOf(start));
    DragTo(ScreenOf(start));
    ASSERT_NEAR(Vector3::Distance(mover->targetPos, start), 0.0f, 1e-3f);
    DragTo(aim.name == std::string("OffTheGround") ? Vector2(960.0f, 1000.0f) : ScreenOf(aim.dragOver));
    const Vector3 expected = aim.keepsTarget ? start : aim.expected;
    EXPECT_NEAR(mover->targetPos.x, expected.x, 1e-3f);
    EXPECT_EQ(mover->targetPos.y, 0.0f);
    EXPECT_NEAR(mover->targetPos.z, expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveOnGroundAims,
    ::testing::Values(Aim{"Inside", {-0.5f, 0.0f, 3.0f}, true, false, {-0.5f, 0.0f, 3.0f}},
                      Aim{"OffTheGround", {}, false, true, {}},
                      Aim{"OntoAProp", {3.0f, 0.5f, 6.0f}, false, true, {}},
                      Aim{"PastTheRightEdge", {5.0f, 0.0f, 2.0f}, true, false, {1.0f, 0.0f, 2.0f}},
                      Aim{"PastTheFarCorner", {-4.0f, 0.0f, 9.0f}, true, false, {-1.0f, 0.0f, 4.0f}},
                      Aim{"PastTheNearEdge", {0.5f, 0.0f, -3.0f}, true, false, {0.5f, 0.0f, 0.0f}},
                      Aim{"UnclampedGoesAnywhere", {5.0f, 0.0f, 9.0f}, false, false, {5.0f, 0.0f, 9.0f}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MoveOnGroundTest, SwitchedOnItForgetsItsTargetAndDriftsToTheOriginUntilTouched) {
    BeginGlider(2.0f);
    Press(ScreenOf({1.0f, 0.0f, 3.0f}));
    DragTo(ScreenOf({1.0f, 0.0f, 3.0f}));
    Release(ScreenOf({1.0f, 0.0f, 3.0f}));
    ASSERT_GT(mover->targetPos.magnitude(), 1.0f);

    mover->SetEnabled(false);
    mover->transform().SetPosition({2.0f, 1.0f, 3.0f});
    mover->SetEnabled(true);
    EXPECT_EQ(mover->targetPos, Vector3::zero);
    float lastGap = Position().magnitude();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_LT(Position().magnitude(), lastGap) << "heading for the origin";
        lastGap = Position().magnitude();
    }
}

TEST_F(MoveOnGroundTest, CursorShowsWhileTheFingerIsDownOnlyWhenSwitchedOn) {
    BeginGlider();
    EXPECT_TRUE(cursor->activeSelf()) << "shown as the glider is switched on";
    const Vector2 at = ScreenOf({0.0f, 0.0f, 2.0f});
    Press(at);
    Release(at);
    EXPECT_FALSE(cursor->activeSelf()) << "hidden when the finger lifts";
    Press(at);
    EXPECT_TRUE(cursor->activeSelf()) << "back with the next touch";
    Release(at);

    mover->SetEnabled(false);
    EXPECT_FALSE(cursor->activeSelf());
    const Vector3 parked = Position();
    Press(at);
    EXPECT_FALSE(cursor->activeSelf()) << "a switched-off glider shows no cursor";
    // Aiming still goes on, so it heads the right way once switched back on.
    DragTo(ScreenOf({-1.0f, 0.0f, 5.0f}));
    EXPECT_NEAR(mover->targetPos.x, -1.0f, 1e-3f);
    EXPECT_NEAR(mover->targetPos.z, 5.0f, 1e-3f);
    EXPECT_EQ(Position(), parked) << "but it does not move while off";
    Release(at);
}

}  // namespace
}  // namespace arena
