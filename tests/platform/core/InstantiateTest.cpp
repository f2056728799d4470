/*
 * Checks what Scene::Instantiate copies from an object tree and where the copy ends up. Armory
 * builds a source tree whose Gun holds plain values, Refs and event bindings that point both
 * inside and outside the tree. Described fields reach the copy; references to inside parts must
 * switch to the copy's own parts, while outside ones stay as they are. Further tests cover hook
 * timing, loss of the original, posed parents, and a copy placed below its own original.
 */
#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/MathExpect.h"
#include "support/HookTrace.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {
namespace {

class Barrel : public Component {
public:
    // Describing the field is what makes the copy receive it.
    static void Describe(TypeInfo<Barrel> &t) { t.Field("length", &Barrel::length); }
    float length = 1.0f;
};

class Gun : public Component {
public:
    // A Gun field missing from this list keeps its default in a copy. That is intended for
    // shotsFired and the two values noted in OnCreate.
    static void Describe(TypeInfo<Gun> &t) {
        t.Field("damage", &Gun::damage)
            .Field("label", &Gun::label)
            .Field("muzzle", &Gun::muzzle)
            .Field("barrel", &Gun::barrel)
            .Field("self", &Gun::self)
            .Field("target", &Gun::target)
            .Field("spare", &Gun::spare)
            .Field("sights", &Gun::sights)
            .Field("onFire", &Gun::onFire);
    }
    // Notes what the fields hold at this moment. If a copy were filled in only after its hooks,
    // these would show the default 1.0 and null.
    void OnCreate() override {
        damageAtCreate = damage;
        muzzleAtCreate = muzzle.Get();
    }

    float damage = 1.0f;
    std::string label = "stock";
    Ref<SceneObject> muzzle;   // inside the tree
    Ref<Barrel> barrel;        // inside
    Ref<Gun> self;             // inside: the component itself
    Ref<SceneObject> target;   // outside the tree
    Ref<Barrel> spare;         // outside
    std::vector<Ref<SceneObject>> sights;
    Event<> onFire;
    int shotsFired = 0;        // run-time state, not described
    float damageAtCreate = 0.0f;
    SceneObject *muzzleAtCreate = nullptr;
};

/// Turret (Gun) -> Barrel (Barrel) -> Muzzle, Turret -> Lamp (switched off); Target and Depot (Barrel) outside.
struct Armory {
    explicit Armory(TestScene &world)
        : turret(world.Create("Turret")), barrelObject(world.Create("Barrel", &turret)),
          muzzle(world.Create("Muzzle", &barrelObject)), lamp(world.Create("Lamp", &turret)),
          target(world.Create("Target")), depot(world.Create("Depot")), gun(turret.AddComponent<Gun>()),
          barrel(barrelObject.AddComponent<Barrel>()), spare(depot.AddComponent<Barrel>()) {
        // Only the root is traced, which is enough to follow the copy's hooks by name.
        turret.AddComponent<HookTrace>();
        turret.tag = "Turret";
        turret.layer = 9;
        // The source has a pose of its own, so a copy that kept it instead of taking the requested
        // one would fail the pose checks.
        turret.transform().SetPosition({5, 0, 0});
        turret.transform().SetRotation(Quaternion::Euler(0, 45, 0));
        barrelObject.transform().SetLocalPosition({0, 1, 2});
        muzzle.transform().SetLocalPosition({0, 0, 1.5f});
        lamp.SetActive(false);
        barrel.length = 2.5f;
        spare.length = 9.0f;
        gun.damage = 12.5f;
        gun.label = "heavy";
        gun.muzzle = muzzle;
        gun.barrel = barrel;
        gun.self = gun;
        gun.target = target;
        gun.spare = spare;
        // One list mixes an inside and an outside target, so the remapping has to decide for each
        // element.
        gun.sights = {Ref<SceneObject>(muzzle), Ref<SceneObject>(target)};
        gun.shotsFired = 42;
        EventBinding inside;
        inside.target = barrelObject;
        inside.component = "Barrel";
        // The tests compare only the targets of these bindings and do not invoke the event, so no
        // such method is needed on Barrel.
        inside.method = "Kick";
        EventBinding outside = inside;
        outside.target = target;
        gun.onFire.bindings = {inside, outside};
    }
    // Initialisation follows declaration order: parents come before their children, and all
    // objects before the components added to them.
    SceneObject &turret, &barrelObject, &muzzle, &lamp, &target, &depot;
    Gun &gun;
    Barrel &barrel, &spare;
};

// Takes a path relative to root, such as "Barrel/Muzzle". A missing child throws with the path in
// the message, so callers can bind the result to a reference without a null check.
SceneObject &ChildAt(SceneObject &root, const char *path) {
    Transform *t = root.transform().Find(path);
    if (!t) throw std::runtime_error(std::string("no ") + path + " below " + root.name);
    return t->gameObject();
}

TEST(InstantiateTest, CopyTakesDescribedFieldsAndPointsInsideRefsAtItsOwnParts) {
    TestScene world;
    Armory a(world);
    world.RunFrames(2);
    // Six objects exist here; the turret tree has four of them, so the copy brings the count to
    // ten.
    const int before = world.scene().objectCount();

    SceneObject &copy = world.scene().Instantiate(a.turret, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(world.scene().objectCount(), before + 4);
    EXPECT_EQ(copy.name, "Turret(Clone)");
    EXPECT_EQ(copy.tag, "Turret");
    EXPECT_EQ(copy.layer, 9);
    SceneObject &barrelCopy = ChildAt(copy, "Barrel");
    SceneObject &muzzleCopy = ChildAt(copy, "Barrel/Muzzle");
    SceneObject &lampCopy = ChildAt(copy, "Lamp");
    EXPECT_FALSE(lampCopy.activeSelf());
    EXPECT_TRUE(muzzleCopy.activeInHierarchy());

    Gun *gun = copy.GetComponent<Gun>();
    Barrel *barrel = barrelCopy.GetComponent<Barrel>();
    // ASSERT stops the test here, since the checks below dereference both pointers.
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(barrel, nullptr);
    EXPECT_NE(gun, &a.gun);
    EXPECT_FLOAT_EQ(gun->damage, 12.5f);
    EXPECT_EQ(gun->label, "heavy");
    EXPECT_FLOAT_EQ(barrel->length, 2.5f);
    // The original holds 42 at this point, so a zero shows that the value was left behind.
    EXPECT_EQ(gun->shotsFired, 0) << "fields not described keep the component's default";

    EXPECT_EQ(gun->muzzle.Get(), &muzzleCopy);
    EXPECT_EQ(gun->barrel.Get(), barrel);
    EXPECT_EQ(gun->self.Get(), gun);
    EXPECT_EQ(gun->target.Get(), &a.target);
    EXPECT_EQ(gun->spare.Get(), &a.spare);
    ASSERT_EQ(gun->sights.size(), 2u);
    EXPECT_EQ(gun->sights[0].Get(), &muzzleCopy);
    EXPECT_EQ(gun->sights[1].Get(), &a.target);
    ASSERT_EQ(gun->onFire.bindings.size(), 2u);
    EXPECT_EQ(gun->onFire.bindings[0].target.Get(), &barrelCopy);
    EXPECT_EQ(gun->onFire.bindings[1].target.Get(), &a.target);

    // The original keeps its own parts.
    EXPECT_EQ(a.gun.muzzle.Get(), &a.muzzle);
    // Remapping must change only the copy's references, not those of the tree it was read from.
    EXPECT_EQ(a.gun.self.Get(), &a.gun);
    EXPECT_EQ(a.gun.onFire.bindings[0].target.Get(), &a.barrelObject);

    EXPECT_TRUE(VectorNear(copy.transform().position(), {1, 2, 3}, 1e-5f));
    EXPECT_EQ(copy.transform().rotation(), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(barrelCopy.transform().localPosition(), Vector3(0, 1, 2));
    // The muzzle sits at (0, 0, 1.5) in a barrel at (0, 1, 2) that has no rotation, which adds up
    // to (0, 1, 3.5) in the root's space.
    EXPECT_TRUE(VectorNear(muzzleCopy.transform().position(), copy.transform().TransformPoint({0, 1, 3.5f}), 1e-5f));
}

TEST(InstantiateTest, CopyIsCreatedDuringTheCallWithItsFieldsInPlaceAndStartsNextFrame) {
    TestScene world;
    Armory a(world);
    world.RunFrames(1);
    // Drops the original's hooks from the set-up and the first frame.
    HookTrace::Lines().clear();
    SceneObject &copy = world.scene().Instantiate(a.turret, {0, 0, 0}, Quaternion::identity);
    EXPECT_EQ(HookTrace::HooksOf("Turret(Clone)"), (std::vector<std::string>{"OnCreate", "OnEnable"}));
    const Gun &gun = *copy.GetComponent<Gun>();
    EXPECT_FLOAT_EQ(gun.damageAtCreate, 12.5f);
    EXPECT_EQ(gun.muzzleAtCreate, &ChildAt(copy, "Barrel/Muzzle")) << "references are remapped before OnCreate";
    EXPECT_FALSE(gun.started());
    world.RunFrames(1);
    EXPECT_EQ(HookTrace::HooksOf("Turret(Clone)"),
              (std::vector<std::string>{"OnCreate", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(InstantiateTest, CopySurvivesTheOriginal) {
    TestScene world;
    Armory a(world);
    SceneObject &copy = world.scene().Instantiate(a.turret, {0, 0, 0}, Quaternion::identity);
    const Ref<Gun> gun(copy.GetComponent<Gun>());
    // If the copy's Refs still pointed at the original's parts, they would be empty once this
    // frame ends.
    world.scene().Destroy(a.turret);
    world.RunFrames(1);
    // Checked first, because reading through an empty Ref throws.
    ASSERT_TRUE(gun);
    EXPECT_TRUE(gun->muzzle);
    EXPECT_TRUE(gun->barrel);
    EXPECT_TRUE(gun->self);
    EXPECT_EQ(world.scene().Find("Turret(Clone)/Barrel/Muzzle"), gun->muzzle.Get());
}

// Pose of the holder object. The scale is uniform, a single factor for all three axes.
struct ParentPose {
    const char *name;
    bool hasParent;
    Vector3 position;
    Vector3 euler;
    float scale;
};

class InstantiateUnderParentTest : public ::testing::TestWithParam<ParentPose> {};

TEST_P(InstantiateUnderParentTest, WorldPoseIsAsGiven) {
    const ParentPose p = GetParam();
    TestScene world;
    Armory a(world);
    SceneObject &holder = world.Create("Holder");
    // The holder is built and posed in every case, but passed on only when hasParent is set.
    holder.transform().SetPosition(p.position);
    holder.transform().SetRotation(Quaternion::Euler(p.euler));
    holder.transform().SetLocalScale(Vector3::one * p.scale);
    const Vector3 where(-3, 4, 7);
    const Quaternion facing = Quaternion::Euler(10, 200, -30);
    // The requested pose is in world space, so the local pose must allow for the parent. In the
    // "Moved" case, the parent at (10, -2, 3) turns the position (-3, 4, 7) into the local one
    // (-13, 6, 4).
    SceneObject &copy =
        world.scene().Instantiate(a.turret, where, facing, p.hasParent ? &holder.transform() : nullptr);
    EXPECT_EQ(copy.transform().parent(), p.hasParent ? &holder.transform() : nullptr);
    // Small tolerances absorb the rounding from going through the parent's rotation and scale and
    // back.
    EXPECT_TRUE(VectorNear(copy.transform().position(), where, 1e-4f));
    EXPECT_LT(Quaternion::Angle(copy.transform().rotation(), facing), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Parents, InstantiateUnderParentTest,
                         ::testing::Values(ParentPose{"NoParent", false, {}, {}, 1},
                                           ParentPose{"Moved", true, {10, -2, 3}, {0, 0, 0}, 1},
                                           ParentPose{"Turned", true, {0, 0, 0}, {30, 60, 90}, 1},
                                           ParentPose{"TurnedAndScaled", true, {1, 2, 3}, {-45, 10, 170}, 2.5f}),
                         [](const ::testing::TestParamInfo<ParentPose> &info) {
                             // The name becomes part of the test's name, so it has to be unique
                             // and free of spaces.
                             return std::string(info.param.name);
                         });

TEST(InstantiateTest, CopyPlacedInsideItsOwnOriginalCopiesTheOriginalTreeOnly) {
    TestScene world;
    Armory a(world);
    const int before = world.scene().objectCount();
    // The new parent is itself the object being copied. If the copy were attached while the
    // source's children were still being walked, it could end up copying itself.
    SceneObject &copy = world.scene().Instantiate(a.turret, {0, 0, 0}, Quaternion::identity, &a.turret.transform());
    EXPECT_EQ(world.scene().objectCount(), before + 4);
    EXPECT_EQ(copy.transform().parent(), &a.turret.transform());
    // Barrel and Lamp only. The original then has three children: those two and the copy.
    EXPECT_EQ(copy.transform().childCount(), 2);
    EXPECT_EQ(a.turret.transform().childCount(), 3);
    EXPECT_EQ(copy.GetComponent<Gun>()->muzzle.Get(), &ChildAt(copy, "Barrel/Muzzle"));
}

}  // namespace
}  // namespace arena
