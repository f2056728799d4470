// Floating damage numbers on the real arena: one per burst of damage, where the dummy was struck, and
// none with the setting off.
#include "game/DamageNumbers.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "game/GameSettings.h"
#include "game/UIMoveCurrency.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/puppet/Puppet.h"
#include "platform/ui/Text.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {
namespace {

class DamageNumbersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.started());
        a.RunSeconds(0.5f);
        a.game().StartGame(0);
        a.RunSeconds(1.0f);
        numbers = DamageNumbers::instance;
        ASSERT_NE(numbers, nullptr);
    }
    std::vector<SceneObject *> Shown() {
        std::vector<SceneObject *> out;
        for (Transform *child : a.Object("/Canvas/PopupGame").transform().children())
            // Shown: a faded number is put away, switched off, for the next hit to show again.
            if (child->gameObject().name.rfind("DamageNumber", 0) == 0 && !child->gameObject().destroyPending() &&
                child->gameObject().activeSelf())
                out.push_back(&child->gameObject());
        return out;
    }
    ArenaGame a;
    DamageNumbers *numbers = nullptr;
};

TEST_F(DamageNumbersTest, ABurstOfHitsShowsOneNumberOfItsSumWhereTheHitLanded) {
    Puppet *puppet = a.dummy().puppetController();
    ASSERT_NE(puppet, nullptr);
    const int head = puppet->FindMuscle("Head");
    ASSERT_GE(head, 0);
    const Vector3 struck = puppet->CenterOfMass(head);
    puppet->Hit(head, 0.0f, Vector3::zero, struck);
    a.dummy().ApplyDamage(2.0f);
    a.dummy().ApplyDamage(3.4f);
    a.RunSeconds(0.3f);
    const std::vector<SceneObject *> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    for (Text *text : shown[0]->GetComponentsInChildren<Text>()) EXPECT_EQ(text->text, "-5");
    const Vector3 screen = Camera::main(a.scene())->WorldToScreenPoint(struck);
    const Vector3 at = UIMoveCurrency::PositionOf(shown[0]->transform());
    EXPECT_NEAR(at.x, screen.x, 40.0f) << "over the head, not the hips";
    EXPECT_LT(std::abs(at.y - screen.y), 260.0f);  // it has risen for a moment
    EXPECT_GT(at.y, screen.y - 5.0f) << "rising";

    a.RunSeconds(DamageNumbers::kLife + 0.2f);
    EXPECT_TRUE(Shown().empty()) << "gone once faded";
}

TEST_F(DamageNumbersTest, AStreamOfHitsReusesAFewNumbersInsteadOfMakingNewOnes) {
    auto made = [&] {
        int n = 0;
        for (Transform *child : a.Object("/Canvas/PopupGame").transform().children())
            if (child->gameObject().name.rfind("DamageNumber", 0) == 0 && !child->gameObject().destroyPending()) ++n;
        return n;
    };
    for (int burst = 0; burst < 40; ++burst) {
        a.dummy().SetHealth(1000.0f);
        a.dummy().ApplyDamage(1.0f);
        a.RunSeconds(0.15f);
    }
    EXPECT_EQ(numbers->shownCount(), 40);
    EXPECT_LE(made(), DamageNumbers::kShelf);
    EXPECT_GE(Shown().size(), 1u);
    a.RunSeconds(DamageNumbers::kLife + 0.2f);
    EXPECT_TRUE(Shown().empty());
    a.dummy().ApplyDamage(2.0f);
    a.RunSeconds(0.3f);
    ASSERT_EQ(Shown().size(), 1u) << "a put-away number shows again";
    for (Text *text : Shown()[0]->GetComponentsInChildren<Text>()) EXPECT_EQ(text->text, "-2");
}

// Weapons set the health straight; a number shows for what the dummy lost, none for health given back.
TEST_F(DamageNumbersTest, AHitThatSetsTheHealthShowsItsLossAndAHealthRaiseShowsNothing) {
    const float full = a.dummy().health();
    a.dummy().SetHealth(full - 4.0f);
    a.RunSeconds(0.3f);
    ASSERT_EQ(Shown().size(), 1u);
    for (Text *text : Shown()[0]->GetComponentsInChildren<Text>()) EXPECT_EQ(text->text, "-4");
    a.RunSeconds(DamageNumbers::kLife + 0.2f);
    a.dummy().SetHealth(full);
    a.RunSeconds(0.3f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(numbers->shownCount(), 1);
}

TEST_F(DamageNumbersTest, NoneWithTheSettingOff) {
    GameSettings::Set(GameSettings::Key::DamageNumbers, 0);
    a.dummy().ApplyDamage(4.0f);
    a.RunSeconds(0.3f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(numbers->shownCount(), 0);
    GameSettings::Set(GameSettings::Key::DamageNumbers, 1);
    a.dummy().ApplyDamage(4.0f);
    a.RunSeconds(0.3f);
    EXPECT_EQ(Shown().size(), 1u);
}

}  // namespace
}  // namespace arena
