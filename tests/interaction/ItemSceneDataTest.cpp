// Items and the router as designers write them in scene and template files: named enum values and
// references load, the router starts on the scene's selection, and wiring it cannot work with is
// refused as a scene fault on the field to fix.
#include "interaction/InteractionComponents.h"
#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "items/ItemComponents.h"
#include "platform/core/SceneObject.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/ui/UiComponents.h"
#include "support/ScratchData.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

namespace arena {
namespace {

// Shared setup for the loading tests. SetUp registers the component types and writes two item
// templates; a test then loads scene JSON through Load and checks either the objects in `world` or
// the entries in `faults`.
class ItemSceneData : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration has to come before any Load, because the JSON refers to components by type
        // name. It runs again for each test in the process.
        RegisterPlatformComponents();
        RegisterPhysicsComponents();
        RegisterUiComponents();
        RegisterInteractionComponents();
        RegisterItemComponents();
        // The values used here are the ones the selection test reads back. "Stone/Mark" is a path
        // that starts at the template's own root name and leads to its child "Mark".
        Write("templates/items/stone.json", R"({ "name": "Stone", "components": [
            { "type": "StuffObject", "canThrow": true, "throwMode": "raycast", "rotationMode": "ray_direction",
              "camOffset": [0, -1, 0], "force": 14, "useRateLimit": true, "rateTimer": 0.5, "destroyEffect": "Stone/Mark",
              "tutorialPOPUP": "拳套", "damage": 3, "gain_coins": 2 },
            { "type": "SphereCollider", "radius": 0.2 }, { "type": "RigidBody" } ],
          "children": [ { "name": "Mark", "position": [0, 0.5, 0] } ] })");
        // Has a collider but no StuffObject, so naming it where an item is expected must be
        // refused. Three of the fault cases rely on that.
        Write("templates/items/bare.json", R"({ "name": "Bare", "components": [ { "type": "SphereCollider" } ] })");
    }
    // The instance pointer is static and would outlast this test's scene, so it is cleared before
    // `world` is destroyed.
    void TearDown() override { StuffHandler::instance = nullptr; }

    void Write(const std::string &file, const std::string &text) { data.Write(file, text); }
    bool Load(const std::string &objects) { return data.Load(world.scene(), objects, faults); }
    std::string Joined() const { return ScratchData::Joined(faults); }

    ScratchData data{"items"};
    TestScene world;
    LoadFaults faults;
};

// Follows the selection from template file to running router: enum names, vector, text and numbers
// must all arrive in the settings the router holds.
TEST_F(ItemSceneData, RouterStartsOnTheSelectionTheSceneNames) {
    ASSERT_TRUE(Load(R"({ "name": "StuffHandler", "components": [ { "type": "StuffHandler",
        "currentStuffObject": "items/stone", "defaultStuffObject": "items/stone", "groundLayerMask": [11] } ] })"))
        << Joined();
    // The selected settings and the rate clock are read only after this first frame, in which the
    // router starts.
    world.RunFrames(1);
    StuffHandler *router = world.scene().FindObjectOfType<StuffHandler>();
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(StuffHandler::instance, router);
    const StuffObject *stone = router->stuffObject.Get();
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->throwMode, ThrowModes::raycast);
    EXPECT_EQ(stone->rotationMode, RotationModes::ray_direction);
    EXPECT_EQ(stone->camOffset, Vector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(stone->tutorialPOPUP, "拳套");
    EXPECT_EQ(stone->gain_coins, 2);
    // The expected 0.5 is the template's rateTimer: the clock starts at the full waiting time, not
    // at zero.
    EXPECT_FLOAT_EQ(router->currRateTime, 0.5f);  // a newly selected item is ready at once
    // The list holds layer numbers, not mask bits. Read as raw bits, 11 is 8 + 2 + 1 and would
    // select layers 0, 1 and 3, which is why layer 0 is checked as well.
    EXPECT_TRUE(router->groundLayerMask.Contains(11));
    EXPECT_FALSE(router->groundLayerMask.Contains(0));

    // A copy's clean-up mark is the copy's own child.
    SceneObject &copy = world.scene().Instantiate(router->currentStuffObject, {2.0f, 0.0f, 0.0f}, Quaternion::identity);
    const StuffObject *settings = StuffObject::OfRoot(copy);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->destroyEffect);
    // Compared by address, because the template's original has a "Mark" of its own and a check by
    // name could not tell the two apart.
    EXPECT_EQ(&settings->destroyEffect->transform(), copy.transform().Find("Mark"));
}

// One scene that must not load, with the component and field its fault must name. An empty `field`
// expects a fault that names no field. `name` becomes part of the test name, so it must be unique
// and made of letters and digits.
struct FaultCase {
    const char *name;
    const char *objects;
    const char *component;
    const char *field;
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// struct's bytes.
void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

// Adds only the parameter interface, since ItemSceneData already derives from ::testing::Test and
// TestWithParam would bring in that base twice.
class ItemSceneFault : public ItemSceneData, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ItemSceneFault, IsRefusedOnTheFieldToFix) {
    const FaultCase &c = GetParam();
    EXPECT_FALSE(Load(c.objects));
    bool named = false;
    // One matching fault is enough; further faults from the same scene do not fail the case.
    for (const LoadFault &f : faults) named = named || (f.component == c.component && f.field == c.field);
    EXPECT_TRUE(named) << Joined();
}

// Each scene aims at one mistake and keeps the rest valid: the bad default comes with a good
// current item, and the cell without a Button names the good stone. In the last case neither
// "Blade" nor its parent "Loose" has a StuffObject.
INSTANTIATE_TEST_SUITE_P(
    Wiring, ItemSceneFault,
    ::testing::Values(
        FaultCase{"SelectionWithoutSettings",
                  R"({ "name": "R", "components": [ { "type": "StuffHandler", "currentStuffObject": "items/bare" } ] })",
                  "StuffHandler", "currentStuffObject"},
        FaultCase{"DefaultWithoutSettings",
                  R"({ "name": "R", "components": [ { "type": "StuffHandler", "currentStuffObject": "items/stone",
                       "defaultStuffObject": "items/bare" } ] })",
                  "StuffHandler", "defaultStuffObject"},
        FaultCase{"BarCellForABareTemplate",
                  R"({ "name": "Cell", "components": [ { "type": "Button" }, { "type": "ItemBarButton", "item": "items/bare" } ] })",
                  "ItemBarButton", "item"},
        FaultCase{"BarCellWithoutButton",
                  R"({ "name": "Cell", "components": [ { "type": "ItemBarButton", "item": "items/stone" } ] })",
                  "ItemBarButton", ""},
        FaultCase{"NegativeRateTimer",
                  R"({ "name": "Item", "components": [ { "type": "StuffObject", "rateTimer": -0.1 } ] })", "StuffObject",
                  "rateTimer"},
        FaultCase{"SwipeRelayOutsideAnItem",
                  R"({ "name": "Loose", "children": [ { "name": "Blade", "components": [ { "type": "SwipeEndRelay" } ] } ] })",
                  "SwipeEndRelay", ""}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
