// The dummy stays where the player can see and tap it: the camera frames the whole play space inside
// what the HUD leaves free at 16:9, 4:3 and 21:9; seeded storms of hard hits, throws and dodges never
// carry it through the fences, under the ground or behind a panel; and whatever still gets out of the
// arena comes back (the dummy), goes (items) or returns to its place (props).
#include "support/ArenaGame.h"

#include "dummy/Character.h"
#include "dummy/CharacterReaction.h"
#include "game/ArenaBounds.h"
#include "game/CameraFit.h"
#include "game/GameManager.h"
#include "interaction/StuffObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiHit.h"
#include "platform/ui/UiTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace arena {
namespace {

struct Screen {
    const char *name;
    int width, height;
};

void PrintTo(const Screen &s, std::ostream *os) { *os << s.name; }

const Screen kScreens[] = {{"Wide16x9", 1920, 1080}, {"Square4x3", 1440, 1080}, {"Ultra21x9", 2520, 1080},
                           {"Small4x3", 1024, 768}};

/// A stage in play on the real arena, on a screen of the test's shape, the stage popup gone.
class ArenaOnScreen : public ::testing::Test {
protected:
    void Play(const Screen &screen, int stage = 0) {
        InputSource::Reset();
        InputSource::SetScreenSize(screen.width, screen.height);
        ASSERT_TRUE(a.started());
        std::string reason;
        ASSERT_TRUE(UiTree::Click(a.scene(), "MainMenu/Play", reason)) << reason;
        a.RunFrames(1);
        if (stage != 0) a.game().StartGame(stage);
        a.RunSeconds(4.0f);
        camera = Camera::main(a.scene());
        fit = camera ? camera->gameObject().GetComponent<CameraFit>() : nullptr;
        ASSERT_NE(fit, nullptr);
    }
    void TearDown() override { InputSource::Reset(); }

    Puppet &puppet() { return *a.dummy().puppetController(); }
    Vector2 OnScreen(const Vector3 &world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Vector3 Muscle(const char *name) { return puppet().CenterOfMass(puppet().FindMuscle(name)); }
    /// The screen rect the play space's corners span.
    UiRect PlaySpaceOnScreen() {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int c = 0; c < 8; ++c) {
            const Vector3 corner = fit->playCenter + Vector3((c & 1 ? 0.5f : -0.5f) * fit->playSize.x,
                                                             (c & 2 ? 0.5f : -0.5f) * fit->playSize.y,
                                                             (c & 4 ? 0.5f : -0.5f) * fit->playSize.z);
            const Vector2 p = OnScreen(corner);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return UiRect::MinMax(x0, y0, x1, y1);
    }
    /// Everything of the UI drawn now that shows (not fully faded).
    std::vector<UiDrawItem> DrawnUi() {
        std::vector<UiDrawItem> drawn;
        UiTree::ForEachVisible(a.scene(), [&](const UiDrawItem &item) {
            if (item.color.a > 0.05f && item.screenRect.width > 0.0f && item.screenRect.height > 0.0f) drawn.push_back(item);
        });
        return drawn;
    }

    ArenaGame a{7};
    Camera *camera = nullptr;
    CameraFit *fit = nullptr;
};

class Framing : public ArenaOnScreen, public ::testing::WithParamInterface<Screen> {};

TEST_P(Framing, NoHudPanelCoversThePlaySpaceAndTheStandingDummyIsInView) {
    Play(GetParam());
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    const UiRect play = PlaySpaceOnScreen();
    EXPECT_GE(play.xMin(), 0.0f);
    EXPECT_GE(play.yMin(), 0.0f);
    EXPECT_LE(play.xMax(), w);
    EXPECT_LE(play.yMax(), h);
    const std::vector<UiDrawItem> drawn = DrawnUi();
    ASSERT_GT(drawn.size(), 10u) << "the HUD is up";
    for (const UiDrawItem &item : drawn) {
        const UiRect overlap = UiRect::Intersect(item.screenRect, play);
        EXPECT_TRUE(overlap.width <= 0.5f || overlap.height <= 0.5f)
            << item.object->name << " covers the play space by " << overlap.width << " x " << overlap.height << " px";
    }
    for (const char *part : {"Head", "Spine", "FootL", "FootR"}) {
        const Vector2 p = OnScreen(Muscle(part));
        EXPECT_TRUE(play.Contains(p)) << part << " at " << p.x << ", " << p.y;
        EXPECT_FALSE(UiTree::Raycast(a.scene(), p)) << "a tap on the " << part << " lands on the UI";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Framing, ::testing::ValuesIn(kScreens),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- storms ---------------------------------------------------------------------------------------

class Storm : public ArenaOnScreen, public ::testing::WithParamInterface<unsigned> {
protected:
    /// One blow of the storm: a hard hit on a random body part, a throw of the whole ragdoll (as a
    /// grab's release flings it), or a dodge.
    void Blow(std::mt19937 &dice) {
        Puppet &p = puppet();
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        const int kind = static_cast<int>(dice() % 3);
        if (kind == 0) {
            const int muscle = static_cast<int>(dice() % static_cast<unsigned>(p.muscleCount()));
            const Vector3 force(unit(dice) * 400.0f, std::fabs(unit(dice)) * 250.0f, unit(dice) * 400.0f - 150.0f);
            p.Hit(muscle, 1.0f, force, p.CenterOfMass(muscle));
        } else if (kind == 1) {
            // Flung at up to 14 m/s, toward the camera's side more often than not.
            const Vector3 v(unit(dice) * 14.0f, 2.0f + std::fabs(unit(dice)) * 8.0f, unit(dice) * 10.0f - 4.0f);
            if (PuppetBehaviour *b = a.dummy().puppet.Get()) b->SetState(PuppetBehaviour::State::Unpinned);
            for (arena::Muscle &m : p.muscles)
                if (RigidBody *body = m.rigidbody.Get()) body->SetVelocity(v);
        } else if (CharacterReaction *reaction = a.scene().FindObjectOfType<CharacterReaction>()) {
            reaction->Dodge(nullptr);
        }
    }
    bool InsideFences(const Vector3 &p) const {
        // The fences' inner faces, and what a body's own size lets it reach beyond them.
        return std::fabs(p.x) < 3.6f && p.z > -2.9f && p.z < 4.5f;
    }
};

TEST_P(Storm, HardHitsThrowsAndDodgesNeverTakeTheDummyOutOfTheArenaOrOutOfView) {
    Play(kScreens[0], 9);
    ArenaBounds *bounds = a.scene().FindObjectOfType<ArenaBounds>();
    ASSERT_NE(bounds, nullptr);
    a.dummy().SetHealth(1.0e6f);  // the storm must not win the stage
    std::mt19937 dice(GetParam());
    // A body may be out for the one frame before the arena brings it back, never for two.
    int outFrames = 0;
    for (int blow = 0; blow < 40; ++blow) {
        Blow(dice);
        for (int frame = 0; frame < 24; ++frame) {
            a.RunFrames(1);
            bool out = false;
            for (const char *part : {"Hips", "Head", "FootL", "FootR"}) {
                const Vector3 at = Muscle(part);
                ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << part;
                out = out || at.y < -0.3f || !InsideFences(at);
            }
            outFrames = out ? outFrames + 1 : 0;
            ASSERT_LT(outFrames, 2) << "out of the arena for two frames after blow " << blow << ": hips at "
                                    << Muscle("Hips").x << ", " << Muscle("Hips").y << ", " << Muscle("Hips").z;
        }
    }
    // A body driven through the ground now and then is brought back; the fences hold the rest.
    EXPECT_LE(bounds->dummyRecoveries, 3);
    // Left alone, it stands up again where the player sees it and can tap its chest.
    for (int second = 0; second < 12 && a.dummy().PuppetState() != PuppetBehaviour::State::Normal; ++second) a.RunSeconds(1.0f);
    a.RunSeconds(1.0f);
    ASSERT_EQ(a.dummy().PuppetState(), PuppetBehaviour::State::Normal);
    const UiRect free = fit->FreeScreenRect();
    for (const char *part : {"Head", "Spine"}) {
        const Vector2 p = OnScreen(Muscle(part));
        EXPECT_TRUE(free.Contains(p)) << part << " at " << p.x << ", " << p.y;
        EXPECT_FALSE(UiTree::Raycast(a.scene(), p)) << "a tap on the " << part << " lands on the UI";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Storm, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// ---- what still gets out ---------------------------------------------------------------------------

TEST_F(ArenaOnScreen, ADummyUnderTheWorldComesBackToItsPlaceStandingAndAtRest) {
    Play(kScreens[0]);
    ArenaBounds &bounds = *a.scene().FindObjectOfType<ArenaBounds>();
    // Fallen through: every body far below the ground, falling fast, the puppet limp.
    if (PuppetBehaviour *b = a.dummy().puppet.Get()) b->SetState(PuppetBehaviour::State::Unpinned);
    for (arena::Muscle &m : puppet().muscles)
        if (RigidBody *body = m.rigidbody.Get()) {
            body->transform().SetPosition(body->transform().position() + Vector3(0.5f, -30.0f, -6.0f));
            body->SetVelocity(Vector3(0.0f, -40.0f, 0.0f));
        }
    a.RunFrames(2);
    EXPECT_EQ(bounds.dummyRecoveries, 1);
    a.RunSeconds(1.0f);
    EXPECT_EQ(bounds.dummyRecoveries, 1) << "once back, it stays";
    EXPECT_EQ(a.dummy().PuppetState(), PuppetBehaviour::State::Normal);
    const Vector3 hips = Muscle("Hips");
    EXPECT_NEAR(hips.x, 0.0f, 0.3f);
    EXPECT_NEAR(hips.z, 0.0f, 0.3f);
    EXPECT_GT(hips.y, 0.6f);
    EXPECT_LT(puppet().MaxSpeed(), 1.5f);
    EXPECT_EQ(puppet().mode, Puppet::Mode::Active) << "the snap onto its bones is over";
}

TEST_F(ArenaOnScreen, ItemsThatLeaveTheArenaGoAndPropsGoBackWhereTheyStood) {
    Play(kScreens[0]);
    ArenaBounds &bounds = *a.scene().FindObjectOfType<ArenaBounds>();
    ASSERT_FALSE(bounds.props.empty());
    SceneObject &ball = *a.scene().Find("/Props/Ball");
    const Vector3 home = ball.transform().position();
    ball.transform().SetPosition(Vector3(0.0f, -8.0f, -9.5f));  // rolled off the front, falling
    ball.GetComponent<RigidBody>()->SetVelocity(Vector3(0.0f, -12.0f, -3.0f));

    SceneObject &inside = a.scene().CreateObject("Thrown");
    inside.AddComponent<StuffObject>();
    inside.transform().SetPosition(Vector3(1.0f, 0.5f, 2.0f));
    SceneObject &behind = a.scene().CreateObject("ThrownAway");
    behind.AddComponent<StuffObject>();
    behind.transform().SetPosition(Vector3(0.0f, 1.0f, -12.0f));  // past the camera
    const Ref<SceneObject> kept(inside), gone(behind);
    a.RunFrames(3);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
    EXPECT_LT(Vector3::Distance(ball.transform().position(), home), 0.1f);
    EXPECT_LT(ball.GetComponent<RigidBody>()->velocity().magnitude(), 1.0f);
}

}  // namespace
}  // namespace arena
