// The elastic ball: the item follows the finger on the item plane, its ball hangs from it on the elastic and
// trails it, and the tail's end bone rides on the ball.
#include "items/GunRange.h"

#include "app/HeadlessRunner.h"
#include "items/hazards/ElasticBall.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/graphics/StripRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace arena {
namespace {

class ElasticBallItem : public GunRange {
protected:
    void SetUp() override {
        RegisterAllComponents();  // the shipped template, with every kind of component in it
        GunRange::SetUp();
    }
    Template Shipped() {
        Template t = SceneLoader::LibraryOf(scene(), std::filesystem::path(ARENA_SOURCE_DIR) / "data").Get("items/toys/elastic_ball");
        if (!t) throw std::runtime_error("the elastic ball's template does not load");
        return t;
    }
    ElasticBall &Live() {
        ElasticBall *b = scene().FindObjectOfType<ElasticBall>();
        if (!b || !b->ball || !b->endBone) throw std::runtime_error("no live elastic ball with its ball and tail");
        return *b;
    }
};

TEST_F(ElasticBallItem, TheBallHangsFromTheItemAndTheTailEndRidesOnIt) {
    Begin(Shipped());
    ElasticBall &item = Live();
    Frames(60);
    const Vector3 grip = item.transform().position();
    const Vector3 ball = item.ball->position();
    EXPECT_GT(grip.y, 0.5f) << "waits off the floor";
    EXPECT_NEAR(ball.x, grip.x, 0.05f);
    EXPECT_NEAR(ball.z, grip.z, 0.05f);
    EXPECT_LT(ball.y, grip.y - 0.2f);
    EXPECT_GT(ball.y, grip.y - 0.6f) << "held up by the elastic";
    EXPECT_LT(Vector3::Distance(item.endBone->position(), ball), 1e-4f);
}

TEST_F(ElasticBallItem, AHeldFingerMovesTheItemUnderItInFrontOfTheItemPlaneAndTheBallFollows) {
    Begin(Shipped());
    Frames(30);
    const Vector2 at{700.0f, 640.0f};
    Press(at);
    for (int f = 0; f < 60; ++f) MoveTo(at);
    ElasticBall &item = Live();
    // Under the finger, a set distance in front of the item plane.
    const Vector3 expected = router->GetPlanePoint({at.x, at.y, 0.0f}) - RayThrough(at).direction * item.nearer;
    EXPECT_LT(Vector3::Distance(item.transform().position(), expected), 1e-3f);
    EXPECT_LT(Vector3::Distance(item.ball->position(), expected), 0.6f) << "the ball came along";
    Release(at);
}

TEST_F(ElasticBallItem, TheDrawnRopeRunsFromTheGripToTheBallEveryFrameAndThinsAsItStretches) {
    Begin(Shipped());
    Frames(60);
    ElasticBall &item = Live();
    ASSERT_TRUE(item.rope);
    StripRenderer &rope = *item.rope;
    ASSERT_GE(rope.points.size(), 2u);
    const Vector3 *storage = rope.points.data();
    const float hanging = rope.width;  // the ball's weight already stretches it a little
    const Vector2 from{860.0f, 600.0f}, to{960.0f, 600.0f};
    Press(from);
    float thinnest = hanging;
    for (int f = 0; f <= 40; ++f) {
        MoveTo(f < 10 ? from : to);  // a sudden pull to the side after the ball has come along
        EXPECT_LT(Vector3::Distance(rope.points.front(), item.transform().position()), 1e-4f) << "frame " << f;
        EXPECT_LT(Vector3::Distance(rope.points.back(), item.ball->position()), 1e-4f) << "frame " << f;
        EXPECT_LT(Vector3::Distance(item.endBone->position(), item.ball->position()), 1e-4f);
        thinnest = std::min(thinnest, rope.width);
    }
    Release(to);
    EXPECT_EQ(rope.points.data(), storage) << "rewritten in place, not rebuilt";
    EXPECT_LT(thinnest, hanging * 0.85f) << "pulled taut it thins";
}

TEST_F(ElasticBallItem, APullStretchesTheRopeAndItFlingsTheBallAfterTheGripWithATwang) {
    Begin(Shipped());
    Frames(60);
    ElasticBall &item = Live();
    const Vector2 from{860.0f, 600.0f}, to{960.0f, 600.0f};
    Press(from);
    for (int f = 0; f < 40; ++f) MoveTo(from);
    bool twanged = false;
    const RigidBody &ball = *item.ball->gameObject().GetComponent<RigidBody>();
    float fastest = 0.0f, longest = 0.0f;
    for (int f = 0; f < 60; ++f) {
        MoveTo(to);
        fastest = std::max(fastest, ball.velocity().magnitude());
        longest = std::max(longest, Vector3::Distance(item.ball->position(), item.transform().position()));
        for (const NullMixer::VoiceInfo &v : mixer.Voices()) twanged |= v.clip && v.clip == item.stretchSound.get();
    }
    Release(to);
    const float jump = Vector3::Distance(router->GetPlanePoint({from.x, from.y, 0.0f}), router->GetPlanePoint({to.x, to.y, 0.0f}));
    ASSERT_GT(jump, 1.0f) << "the fixture's pull is long enough";
    EXPECT_GT(longest, 2.0f * item.restLength) << "the rope stretched";
    EXPECT_LT(longest, item.maxLength + 0.1f) << "but held the ball";
    EXPECT_GT(fastest, 4.0f) << "the elastic flung the ball";
    EXPECT_LT(Vector3::Distance(item.ball->position(), item.transform().position()), item.maxLength) << "and swings about the grip";
    EXPECT_TRUE(twanged) << "the stretch sounded";
}

}  // namespace
}  // namespace arena
