// The camera easing after its target point inside its box, and the arena camera's follow wiring.
#include "game/CameraFollow.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "support/ArenaGame.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace arena {
namespace {

// Steps a CameraFollow through a bare TestScene and compares where the camera stands with points
// worked out by hand. The fixture puts the camera at (0, 2, -6) and gives it a separate target; a
// test moves the target, sets offset or speed, runs frames and reads the result through CameraAt.
// The box cases reuse that fixture with one target each, and the last test checks the same
// behaviour on the camera of the real arena.
class CameraFollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject &cam = world.Create("Main Camera");
        cam.transform().SetPosition({0.0f, 2.0f, -6.0f});
        follow = &cam.AddComponent<CameraFollow>();
        target = &world.Create("CameraPoint").transform();
        follow->targetPoint = target;
    }
    Vector3 CameraAt() const { return follow->transform().position(); }

    TestScene world;
    CameraFollow *follow = nullptr;
    Transform *target = nullptr;
};

TEST_F(CameraFollowTest, EachFrameCoversItsShareOfTheWayToTargetPlusOffset) {
    // Target plus offset is (1, 1, -5) + (0, 1.5, -1) = (1, 2.5, -6), a point inside the box, so
    // clamping plays no part here.
    target->SetPosition({1.0f, 1.0f, -5.0f});
    follow->offset = {0.0f, 1.5f, -1.0f};
    follow->speed = 3.0f;
    const Vector3 goal{1.0f, 2.5f, -6.0f};
    for (int frame = 0; frame < 5; ++frame) {
        // The step is a share of the way still left, so the expected value needs the position
        // before each frame. At 60 frames a second and speed 3 the share is 0.05: x goes 0, 0.05,
        // 0.0975.
        const Vector3 before = CameraAt();
        world.RunFrames(1);
        EXPECT_EQ(CameraAt(), Vector3::Lerp(before, goal, TestScene::kFrame * 3.0f)) << "frame " << frame;
    }
    world.RunSeconds(4.0f);
    EXPECT_LT(Vector3::Distance(CameraAt(), goal), 1e-3f);
}

TEST_F(CameraFollowTest, ASpeedPastOneFrameJumpsStraightToTheGoal) {
    target->SetPosition({0.5f, 3.0f, -4.0f});
    // The share would be about 16.7 here; unless it is held at 1, the camera would shoot far past
    // the goal.
    follow->speed = 1000.0f;
    world.RunFrames(1);
    EXPECT_EQ(CameraAt(), Vector3(0.5f, 3.0f, -4.0f));
}

/// A target somewhere; where the camera settles.
struct Chase {
    const char *name;
    Vector3 target;
    Vector3 settles;
};
void PrintTo(const Chase &c, std::ostream *os) { *os << c.name; }

class CameraFollowBox : public CameraFollowTest, public ::testing::WithParamInterface<Chase> {};

TEST_P(CameraFollowBox, StopsAtTheBoxEdgeOnEachClampedAxis) {
    // The box as the defaults give it: x -1.8..1.8, y 1.5..3.3, z -9..-3.
    target->SetPosition(GetParam().target);
    follow->speed = 5.0f;
    world.RunSeconds(5.0f);
    const Vector3 at = CameraAt(), want = GetParam().settles;
    EXPECT_NEAR(at.x, want.x, 1e-3f);
    EXPECT_NEAR(at.y, want.y, 1e-3f);
    EXPECT_NEAR(at.z, want.z, 1e-3f);
}

// FarLeftAndLow is held on x and y but keeps its z of -5, which shows that one clamped axis does
// not disturb another.
INSTANTIATE_TEST_SUITE_P(Cases, CameraFollowBox,
                         ::testing::Values(Chase{"Inside", {1.0f, 2.0f, -4.0f}, {1.0f, 2.0f, -4.0f}},
                                           Chase{"FarRight", {40.0f, 2.0f, -4.0f}, {1.8f, 2.0f, -4.0f}},
                                           Chase{"FarLeftAndLow", {-40.0f, -10.0f, -5.0f}, {-1.8f, 1.5f, -5.0f}},
                                           Chase{"HighAndBehind", {0.0f, 20.0f, -50.0f}, {0.0f, 3.3f, -9.0f}},
                                           Chase{"IntoTheArena", {0.5f, 2.0f, 30.0f}, {0.5f, 2.0f, -3.0f}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CameraFollowArena, TheArenaCameraRestsOnItsPointAndFollowsItWhenItMoves) {
    ArenaGame arena;
    ASSERT_TRUE(arena.started());
    Camera *camera = Camera::main(arena.scene());
    ASSERT_NE(camera, nullptr);
    const CameraFollow *follow = camera->gameObject().GetComponent<CameraFollow>();
    ASSERT_NE(follow, nullptr);
    Transform *point = follow->targetPoint.Get();
    ASSERT_NE(point, nullptr);

    const Vector3 rest = camera->transform().position();
    arena.RunSeconds(2.0f);
    // Exact equality holds only if the camera already starts on its goal; any gap would be eased
    // away during the two seconds.
    EXPECT_EQ(camera->transform().position(), rest) << "no drift while its point stays";

    point->SetPosition(rest + Vector3(1.0f, 0.5f, 1.0f));
    arena.RunSeconds(6.0f);
    EXPECT_LT(Vector3::Distance(camera->transform().position(), rest + Vector3(1.0f, 0.5f, 1.0f)), 0.01f);
}

}  // namespace
}  // namespace arena
