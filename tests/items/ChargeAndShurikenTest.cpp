// The remote charge: one out at a time, the detonator in the HUD, the blast where the charge lies, the
// item outliving a change of selection while its charge is out, a charge taken away before it was set
// off, the landing sound once. Shuriken sets: every body of the set leaves along its own forward axis,
// spinning about it.
#include "items/GunRange.h"

#include "impact/CollisionMessage.h"
#include "items/thrown/C4Explosive.h"
#include "items/thrown/Shurikens.h"
#include "items/thrown/ThrowingAttach.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace arena {
namespace {

/// A silent clip of `seconds`: long enough that a test still finds it among the playing voices.
AudioClipHandle Clip(const std::string &name, float seconds) {
    return std::make_shared<AudioClip>(name, 8000, 1, std::vector<float>(static_cast<size_t>(8000.0f * seconds), 0.0f));
}

Finger At(Vector2 screen) {
    Finger f;
    f.index = 1;
    f.screenPosition = f.lastScreenPosition = f.startScreenPosition = screen;
    return f;
}

class Charge : public GunRange {
protected:
    void SetUp() override {
        GunRange::SetUp();
        // The dummy's stand-in: the charge lands on it and lies there.
        Muscle("Chest", {0.0f, 2.0f, 3.0f}, {1.0f, 1.0f, 0.4f});
    }

    Template Boom() {
        SceneObject &proto = SceneBuilder(scene()).CreatePrototype("Boom", nullptr);
        return Template{"fx/boom", Ref<SceneObject>(proto)};
    }
    Template C4Item(bool persistent = true) {
        Template item = Item("C4", false);
        StuffObject &settings = Settings(item);
        settings.SelfManaged = true;
        settings.Persistent = persistent;
        SceneObject &root = *item.prototype();
        SceneBuilder b(scene());
        SceneObject &charge = b.CreatePrototype("Charge", &root.transform());
        charge.AddComponent<BoxCollider>().size = {0.16f, 0.06f, 0.11f};
        charge.AddComponent<RigidBody>().useGravity = false;
        charge.AddComponent<CollisionMessage>().targetObject = root;
        charge.SetActive(false);
        SceneObject &hudPanel = b.CreatePrototype("HUD", &root.transform());
        hudPanel.AddComponent<RectTransform>();
        SceneObject &button = b.CreatePrototype("Detonator", &hudPanel.transform());
        button.AddComponent<RectTransform>();
        button.AddComponent<Button>();
        button.SetActive(false);
        C4Explosive &c4 = root.AddComponent<C4Explosive>();
        c4.force = 12.0f;
        c4.C4Object = charge;
        c4.HUD = hudPanel;
        c4.btnDetonator = button;
        c4.explosionPrefab = Boom();
        c4.throwSound = Clip("throw", 30.0f);
        c4.hitSound = Clip("beep", 0.5f);
        return item;
    }
    C4Explosive *LiveC4() { return scene().FindObjectOfType<C4Explosive>(); }
    std::vector<SceneObject *> Booms() {
        std::vector<SceneObject *> out;
        for (Transform *r : scene().roots())
            if (r->gameObject().name == "Boom(Clone)" && !r->gameObject().destroyPending()) out.push_back(&r->gameObject());
        return out;
    }
    void PressDetonator() {
        Button *b = LiveC4()->btnDetonator->GetComponent<Button>();
        b->onClick.Invoke();
    }
    int Plays(const std::string &clip) {
        int n = 0;
        for (const auto &v : mixer.Voices()) n += v.clip && v.clip->name() == clip ? 1 : 0;
        return n;
    }
};

TEST_F(Charge, SetUpPutsTheHudUnderTheSceneHudAndTheButtonWaitsHidden) {
    Begin(C4Item());
    C4Explosive &c4 = *LiveC4();
    ASSERT_TRUE(c4.HUD);
    EXPECT_EQ(c4.HUD->transform().parent(), &hud->transform());
    EXPECT_FALSE(c4.btnDetonator->activeSelf());
    EXPECT_FALSE(c4.ChargeOut());
}

TEST_F(Charge, OneChargeAtATimeAndTheBlastWhereItLies) {
    Begin(C4Item());
    C4Explosive &c4 = *LiveC4();
    SceneObject &charge = *c4.C4Object;
    Tap(kCentre);
    ASSERT_TRUE(c4.ChargeOut());
    EXPECT_TRUE(c4.btnDetonator->activeSelf());
    Frames(90);  // flies the 13 m to the chest and lands on it
    const Vector3 lying = charge.transform().position();
    EXPECT_GT(lying.z, 2.0f);

    // A second touch-down while it is out does nothing: the charge stays where it is.
    Tap({400.0f, 300.0f});
    EXPECT_LT(Vector3::Distance(charge.transform().position(), lying), 0.05f);
    EXPECT_EQ(Plays("throw"), 1);

    PressDetonator();
    EXPECT_FALSE(charge.activeSelf());
    EXPECT_FALSE(c4.btnDetonator->activeSelf());
    ASSERT_EQ(Booms().size(), 1u);
    EXPECT_LT(Vector3::Distance(Booms()[0]->transform().position(), charge.transform().position()), 1e-4f);

    // A second press with no charge out: no second blast.
    PressDetonator();
    Frames(1);
    EXPECT_EQ(Booms().size(), 1u);

    // And the next touch-down throws again, from the camera.
    InputSource::PointerDown(1, kCentre.x, kCentre.y);
    Frames(1);
    EXPECT_TRUE(c4.ChargeOut());
    EXPECT_LT(charge.transform().position().z, -8.0f);
    InputSource::PointerUp(1, kCentre.x, kCentre.y);
    Frames(1);
}

TEST_F(Charge, TheLandingSoundPlaysForTheFirstThrowOnly) {
    Begin(C4Item());
    Tap(kCentre);
    Frames(90);
    EXPECT_TRUE(LiveC4()->isCollided);
    EXPECT_EQ(Plays("beep"), 1);
    PressDetonator();
    Frames(60);  // the first beep has played out
    Tap(kCentre);
    Frames(90);
    EXPECT_EQ(Plays("beep"), 0) << "later landings are silent";
}

struct SwitchCase {
    const char *name;
    bool persistent;
    bool chargeOut;
    bool itemStays;
};

void PrintTo(const SwitchCase &c, std::ostream *os) { *os << c.name; }

class ChargeSwitch : public Charge, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ChargeSwitch, ChangingItemsKeepsTheDetonatorOnlyWhileAPersistentChargeIsOut) {
    const SwitchCase &c = GetParam();
    Template other = Item("Block");
    Begin(C4Item(c.persistent));
    if (c.chargeOut) {
        Tap(kCentre);
        Frames(40);
    }
    const Ref<SceneObject> hudPanel = LiveC4()->HUD;
    router->ChangeStuffObject(other);
    Frames(2);
    EXPECT_EQ(LiveC4() != nullptr, c.itemStays);
    EXPECT_EQ(static_cast<bool>(hudPanel), c.itemStays) << "the HUD goes with the item";
    if (!c.itemStays) return;
    const Vector3 at = LiveC4()->C4Object->transform().position();
    PressDetonator();
    ASSERT_EQ(Booms().size(), 1u);
    EXPECT_LT(Vector3::Distance(Booms()[0]->transform().position(), at), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Switches, ChargeSwitch,
                         ::testing::Values(SwitchCase{"PersistentWithTheChargeOut", true, true, true},
                                           SwitchCase{"PersistentWithTheChargeStowed", true, false, false},
                                           SwitchCase{"NotPersistent", false, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Charge, AChargeTakenAwayBeforeItWentOffTakesTheButtonWithItAndTheDetonatorDoesNothing) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "put away");
        Begin(C4Item());
        C4Explosive &c4 = *LiveC4();
        Tap(kCentre);
        Frames(10);
        SceneObject &charge = *c4.C4Object;
        // The arena puts a charge away that left it; the sweep of a won stage destroys it with the item's pieces.
        if (destroyed) scene().Destroy(charge);
        else charge.SetActive(false);
        Frames(1);
        EXPECT_FALSE(c4.btnDetonator->activeSelf());
        c4.Detonate();
        Frames(1);
        EXPECT_TRUE(Booms().empty());
        if (destroyed) {
            Tap(kCentre);  // nothing left to throw, and nothing breaks
            EXPECT_FALSE(c4.ChargeOut());
        }
        scene().Destroy(c4.gameObject());
        Frames(1);
    }
}

TEST_F(Charge, AChargeStuckInTheDummyGoesWithTheItem) {
    Template item = C4Item(false);
    item.prototype()->transform().Find("Charge")->gameObject().AddComponent<ThrowingAttach>();
    Begin(item);
    Tap(kCentre);
    Frames(90);
    const Ref<SceneObject> charge(*LiveC4()->C4Object);
    ASSERT_TRUE(charge->GetComponent<ThrowingAttach>()->isCollided);
    ASSERT_FALSE(charge->transform().IsChildOf(LiveC4()->transform())) << "rides with the chest it stuck in";
    router->ChangeStuffObject(Item("Block"));
    Frames(2);
    EXPECT_EQ(LiveC4(), nullptr);
    EXPECT_FALSE(charge) << "the charge went with the item";
}

// ---- shurikens ----------------------------------------------------------------------------------

class ShurikenSets : public GunRange {
protected:
    /// Three shurikens fanned out at yaw -20, 0 and 20 degrees, side by side, each a flat box without gravity.
    Template Set() {
        SceneBuilder b(scene());
        SceneObject &set = b.CreatePrototype("Set", nullptr);
        const float yaws[] = {-20.0f, 0.0f, 20.0f};
        for (int i = 0; i < 3; ++i) {
            SceneObject &s = b.CreatePrototype("Shuriken" + std::to_string(i), &set.transform());
            s.transform().SetLocalPosition({(static_cast<float>(i) - 1.0f) * 0.3f, 0.0f, 0.0f});
            s.transform().SetLocalEulerAngles({0.0f, yaws[i], 0.0f});
            s.AddComponent<BoxCollider>().size = {0.14f, 0.14f, 0.015f};
            s.AddComponent<RigidBody>().useGravity = false;
        }
        return Template{"items/set", Ref<SceneObject>(set)};
    }
    Template Thrower() {
        Template item = Item("Thrower", false);
        Settings(item).SelfManaged = true;
        Settings(item).camOffset = {0.0f, -0.1f, 0.7f};
        Shurikens &s = item.prototype()->AddComponent<Shurikens>();
        s.force = 20.0f;
        s.setPrefab = Set();
        s.throwSound = Clip("whirr", 0.2f);
        return item;
    }
};

TEST_F(ShurikenSets, EveryShurikenFliesAlongItsOwnForwardAxisSpinningAboutIt) {
    Begin(Thrower());
    std::set<int> spinSigns;
    for (int throwNo = 0; throwNo < 6; ++throwNo) {
        Shurikens &thrower = *scene().FindObjectOfType<Shurikens>();
        thrower.OnTouchDownCall(At({1100.0f, 640.0f}));
        ASSERT_EQ(thrower.throwObjects.size(), 3u);
        const Vector3 aim = RayThrough({1100.0f, 640.0f}).direction;
        std::vector<Vector3> forwards;
        for (const Ref<RigidBody> &b : thrower.throwObjects) forwards.push_back(b->transform().forward());
        Frames(2);  // the spin's torque acts over the first physics step, which the first frame may not reach
        for (size_t i = 0; i < 3; ++i) {
            RigidBody &body = *thrower.throwObjects[i];
            EXPECT_EQ(body.transform().parent(), &thrower.transform()) << "left the set";
            const Vector3 v = body.velocity();
            EXPECT_NEAR(v.magnitude(), 20.0f, 1e-2f);
            EXPECT_NEAR(Vector3::Dot(v.normalized(), forwards[i]), 1.0f, 1e-4f);
            const Vector3 w = body.angularVelocity();
            ASSERT_GT(w.magnitude(), 0.1f) << "spins";
            const float along = Vector3::Dot(w.normalized(), body.transform().forward());
            EXPECT_NEAR(std::fabs(along), 1.0f, 1e-3f) << "about its own forward axis";
            spinSigns.insert(along > 0.0f ? 1 : -1);
        }
        // The outer two fan out from the middle one, which leaves along the aim.
        EXPECT_NEAR(Vector3::Dot(forwards[1], aim), 1.0f, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(forwards[0], forwards[1]), std::cos(20.0f * 3.14159265f / 180.0f), 1e-3f);
        EXPECT_FALSE(thrower.shurikenSet) << "the empty set copy is gone";
    }
    EXPECT_EQ(spinSigns.size(), 2u) << "both ways round over 18 shurikens";
}

TEST_F(ShurikenSets, TheSpinIsOneOfTwoStrengths) {
    // Same bodies, same step: the spin's size tells 9 from 10.8, 1.2 times as much.
    Begin(Thrower());
    std::vector<float> sizes;
    for (int throwNo = 0; throwNo < 8; ++throwNo) {
        Shurikens &thrower = *scene().FindObjectOfType<Shurikens>();
        thrower.OnTouchDownCall(At(kCentre));
        Frames(2);
        for (const Ref<RigidBody> &b : thrower.throwObjects) sizes.push_back(b->angularVelocity().magnitude());
    }
    const float lo = *std::min_element(sizes.begin(), sizes.end());
    const float hi = *std::max_element(sizes.begin(), sizes.end());
    ASSERT_GT(lo, 0.1f);
    EXPECT_NEAR(hi / lo, 1.2f, 0.01f);
    for (float w : sizes) EXPECT_TRUE(std::fabs(w / lo - 1.0f) < 0.01f || std::fabs(w / hi - 1.0f) < 0.01f) << w;
}

}  // namespace
}  // namespace arena
