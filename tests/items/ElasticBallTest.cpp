// The elastic ball: the item follows the finger on the item plane, its ball hangs from it on the elastic and
// trails it, and the tail's end bone rides on the ball.
#include "items/GunRange.h"

#include "app/HeadlessRunner.h"
#include "items/hazards/ElasticBall.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"

#include <gtest/gtest.h>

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

TEST_F(ElasticBallItem, AHeldFingerMovesTheItemOnTheItemPlaneAndTheBallFollows) {
    Begin(Shipped());
    Frames(30);
    const Vector2 at{700.0f, 640.0f};
    Press(at);
    for (int f = 0; f < 60; ++f) MoveTo(at);
    ElasticBall &item = Live();
    const Vector3 expected = router->GetPlanePoint({at.x, at.y, 0.0f});
    EXPECT_LT(Vector3::Distance(item.transform().position(), expected), 1e-3f);
    EXPECT_LT(Vector3::Distance(item.ball->position(), expected), 0.6f) << "the ball came along";
    Release(at);
}

}  // namespace
}  // namespace arena
