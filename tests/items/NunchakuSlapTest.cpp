// The nunchaku and the slap machine on the real arena through their shipped templates: which swipes
// the nunchaku takes and on which side of the dummy it stands for them, its swing ending on the clip's
// "end", and the slap machine's path out to the touched point and back in one second.
#include "items/melee/Nunchaku.h"
#include "items/melee/SlapMachine.h"

#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "interaction/StuffHandler.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiTree.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>

namespace arena {
namespace {

class ArenaItem : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.started());
        InputSource::SetScreenSize(1920, 1080);
        std::string why;
        ASSERT_TRUE(UiTree::Click(a.scene(), "MainMenu/Play", why)) << why;
        Run(60);
    }
    void TearDown() override { InputSource::Reset(); }
    void Select(const std::string &name) {
        Template t = SceneLoader::LibraryOf(a.scene(), std::filesystem::path(ARENA_SOURCE_DIR) / "data").Get(name);
        ASSERT_TRUE(t);
        StuffHandler::instance->ChangeStuffObject(t);
        Run(1);
    }
    // Frames with the dummy's reactions held, so it stands where the swipes are aimed.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            if (SceneObject *o = a.scene().Find("/Dummy/Reactions"))
                if (Timer *t = o->GetComponent<Timer>()) t->PauseTimer();
            a.RunFrames(1);
        }
    }
    Transform &Model() { return *a.dummy().CharacterModel; }
    /// A finger whose last screen position shows the item-plane point `x`, `y` units from the dummy model's
    /// x and the chest's height.
    Finger At(float dx, float dy) {
        Transform &model = Model();
        const Vector3 onPlane = PlanePoint(model.position().x + dx, 1.2f + dy);
        const Vector3 s = Camera::main(a.scene())->WorldToScreenPoint(onPlane);
        Finger f;
        f.index = 1;
        f.screenPosition = f.lastScreenPosition = {s.x, s.y};
        return f;
    }
    /// The item-plane point at world x and y: the plane passes through "Dummy", facing the camera.
    Vector3 PlanePoint(float x, float y) {
        StuffHandler &router = *StuffHandler::instance;
        router.GetPlanePoint({960.0f, 540.0f, 0.0f});
        const Plane &p = router.mPlane;
        // n·P + d = 0 solved for z with x and y given.
        return {x, y, -(p.normal.x * x + p.normal.y * y + p.distance) / p.normal.z};
    }

    ArenaGame a;
};

struct SwipeCase {
    const char *name;
    float fromX, fromY, toX, toY;  // units from the dummy model's x and the chest's height
    bool accepted;
    float standsAt;                // the nunchaku's x from the dummy model's, when accepted
    float reach = 0.0f;            // when set: the start's distance from the model (x and z), left of it
};
void PrintTo(const SwipeCase &c, std::ostream *os) { *os << c.name; }

const SwipeCase kSwipes[] = {
    {"RightwardsFromTheLeft", -1.0f, 0.0f, 1.0f, 0.0f, true, -1.0f},
    {"LeftwardsFromTheRight", 1.0f, 0.0f, -1.0f, 0.0f, true, 1.0f},
    {"AwayToTheLeft", -1.0f, 0.0f, -2.0f, 0.0f, false, 0.0f},
    {"AwayToTheRight", 1.0f, 0.0f, 2.0f, 0.0f, false, 0.0f},
    {"StraightUpBesideIt", -0.5f, -0.3f, -0.5f, 0.7f, true, 1.0f},
    {"FromJustInsideReach", 0.0f, 0.0f, 0.0f, 0.0f, true, -1.0f, 2.19f},
    {"FromJustOutsideReach", 0.0f, 0.0f, 0.0f, 0.0f, false, 0.0f, 2.2f},
};

class NunchakuSwipes : public ArenaItem, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(NunchakuSwipes, TakesSwipesTowardsTheDummyFromNearItAndStandsOnTheSideTheyComeFrom) {
    SwipeCase c = GetParam();
    Select("items/melee/nunchaku");
    Nunchaku *n = a.scene().FindObjectOfType<Nunchaku>();
    ASSERT_NE(n, nullptr);
    ASSERT_FALSE(n->model->activeSelf());
    const Vector3 restPose = n->hitCollider->localPosition();
    // The model and the plane point share z here; the reach is measured from the model's x and z.
    const float d = Model().position().x;
    if (c.reach > 0.0f) {
        const float dz = PlanePoint(d, 1.2f).z - Model().position().z;
        c.fromX = -std::sqrt(c.reach * c.reach - dz * dz);
    }
    n->OnTouchDownCall(At(c.fromX, c.fromY));
    n->OnSwipeEndCall(At(c.toX, c.toY));
    EXPECT_EQ(n->model->activeSelf(), c.accepted);
    if (!c.accepted) {
        EXPECT_TRUE(n->rb->isKinematic);
        EXPECT_FALSE(n->coll->enabled());
        return;
    }
    const Vector3 start = PlanePoint(d + c.fromX, 1.2f + c.fromY);
    EXPECT_NEAR(n->transform().position().x, d + c.standsAt, 1e-3f);
    EXPECT_NEAR(n->transform().position().y, start.y, 1e-3f);
    EXPECT_NEAR(n->transform().position().z, start.z - 0.1f, 1e-3f);
    const Vector3 along = (PlanePoint(d + c.toX, 1.2f + c.toY) - start).normalized();
    EXPECT_GT(Vector3::Dot(n->transform().forward(), along), 0.999f);
    // The hit body flies along the swipe at the nunchaku's force.
    EXPECT_FALSE(n->rb->isKinematic);
    EXPECT_TRUE(n->coll->enabled());
    Run(1);
    EXPECT_GT(Vector3::Dot(n->hitCollider->position() - n->transform().position(), along), 0.05f);
    EXPECT_EQ(restPose, Vector3::zero);
}

INSTANTIATE_TEST_SUITE_P(Arena, NunchakuSwipes, ::testing::ValuesIn(kSwipes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ArenaItem, NunchakuSwingIsOneAtATimeAndItsClipsEndPutsTheHitBodyBack) {
    Select("items/melee/nunchaku");
    Nunchaku *n = a.scene().FindObjectOfType<Nunchaku>();
    ASSERT_NE(n, nullptr);
    n->OnTouchDownCall(At(-1.0f, 0.0f));
    n->OnSwipeEndCall(At(1.0f, 0.0f));
    ASSERT_TRUE(n->model->activeSelf());
    const Vector3 placed = n->transform().position();
    n->OnTouchDownCall(At(1.0f, 0.0f));
    n->OnSwipeEndCall(At(-1.0f, 0.0f));
    EXPECT_EQ(n->transform().position(), placed) << "a second swipe during the swing moved it";
    n->AnimationMessage("start");
    EXPECT_TRUE(n->model->activeSelf());
    Run(40);  // the shipped clip is 0.5 s and raises "end" at its close
    EXPECT_FALSE(n->model->activeSelf());
    EXPECT_TRUE(n->rb->isKinematic);
    EXPECT_EQ(n->rb->velocity(), Vector3::zero);
    EXPECT_FALSE(n->coll->enabled());
    EXPECT_EQ(n->hitCollider->localPosition(), Vector3::zero);
    EXPECT_EQ(n->hitCollider->localEulerAngles(), Vector3::zero);
}

TEST_F(ArenaItem, SlapGoesOutToTheTouchedPointAndBackInOneSecondOneSlapAtATime) {
    Select("items/melee/slap_machine");
    SlapMachine *m = a.scene().FindObjectOfType<SlapMachine>();
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->slapMachineObj->activeSelf());
    const Vector3 start = Camera::main(a.scene())->transform().position() + m->camOffset;
    const Finger chest = At(0.0f, 0.0f);
    const Vector3 target = PlanePoint(Model().position().x, 1.2f) + Vector3(0.0f, 0.0f, m->OffsetZ);
    m->OnTouchDownCall(chest);
    EXPECT_FALSE(m->slapReady);
    EXPECT_TRUE(m->slapMachineObj->activeSelf());
    EXPECT_EQ(m->transform().position(), start);

    // Quintic ease-out: most of the way there at a fifth of the leg, there at half a second.
    Run(6);  // 0.1 s
    const float share = Vector3::Distance(start, m->transform().position()) / Vector3::Distance(start, target);
    EXPECT_NEAR(share, 1.0f - std::pow(1.0f - 0.2f, 5.0f), 0.03f);
    m->OnTouchDownCall(At(1.0f, 0.5f));  // ignored while slapping
    Run(24);  // 0.5 s
    EXPECT_LT(Vector3::Distance(m->transform().position(), target), 0.01f);
    // The way back is the same curve played backwards: slow to leave the dummy, fast to come home.
    Run(27);  // 0.95 s
    EXPECT_TRUE(m->slapMachineObj->activeSelf());
    const float back = Vector3::Distance(start, m->transform().position()) / Vector3::Distance(start, target);
    EXPECT_NEAR(back, 1.0f - std::pow(1.0f - 0.1f, 5.0f), 0.03f);
    Run(4);  // past 1 s
    EXPECT_FALSE(m->slapMachineObj->activeSelf());
    EXPECT_TRUE(m->slapReady);
    EXPECT_LT(Vector3::Distance(m->transform().position(), start), 1e-3f);
    m->OnTouchDownCall(chest);
    EXPECT_TRUE(m->slapMachineObj->activeSelf());
}

}  // namespace
}  // namespace arena
