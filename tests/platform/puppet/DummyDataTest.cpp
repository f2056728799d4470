// The dummy as shipped data: its body, its clips and its animator hold what the puppet and the game need.
#include "PuppetArena.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/data/SceneLoader.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace arena {
namespace {

// Both DummyClipNames and Clip read below this folder, so a name the first one lists is a name the
// second can load.
const std::filesystem::path kData = std::filesystem::path(ARENA_SOURCE_DIR) / "data";

// Builds names in the form ClipLibrary::Load takes: the file data/anim/dummy/walk.json becomes
// "dummy/walk". Subfolders are not entered, and a missing folder makes directory_iterator throw,
// which fails the test instead of giving an empty list.
std::vector<std::string> DummyClipNames() {
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(kData / "anim" / "dummy"))
        if (e.path().extension() == ".json") names.push_back("dummy/" + e.path().stem().string());
    // Directory iteration has no fixed order; sorting keeps failure output the same on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DummyAnimData, EveryClipLoadsAndAnimatesOnlyBonesTheDummyHas) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    const Transform &model = *a.puppet().targetRoot;
    const std::vector<std::string> names = DummyClipNames();
    // The loop further down checks only files that exist, so a deleted clip would pass unnoticed
    // without this list.
    for (const char *needed : {"dummy/idle", "dummy/walk", "dummy/getup_front", "dummy/getup_back", "dummy/hit_small",
                               "dummy/dodge_left", "dummy/dodge_right", "dummy/teleport_out", "dummy/teleport_in",
                               "dummy/attack_throw", "dummy/throw", "dummy/rage", "dummy/spell", "dummy/taunt", "dummy/death"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    for (const std::string &name : names) {
        // A fresh list for each clip keeps one clip's faults from being reported again under the
        // next.
        LoadFaults faults;
        AnimationClipHandle clip = ClipLibrary::Load(kData, name, faults);
        for (const LoadFault &f : faults) ADD_FAILURE() << f.ToString();
        ASSERT_TRUE(clip) << name;
        EXPECT_TRUE(clip->MissingBones(model).empty()) << name << " names a bone the dummy lacks";
        for (const AnimationEvent &e : clip->events()) {
            EXPECT_EQ(e.method, "AnimationMessage") << name;
            EXPECT_FALSE(e.arg.empty()) << name;
            // An event exactly at the end is allowed; ThrowFinish in dummy/attack_throw sits
            // there.
            EXPECT_LE(e.time, clip->length()) << name;
        }
    }
}

// Drops the load faults, because the first test already reports them for each file in the folder.
// A failed load shows here only in the returned handle.
AnimationClipHandle Clip(const std::string &name) {
    LoadFaults faults;
    return ClipLibrary::Load(kData, name, faults);
}

// Keeps the clip's own order and any repeats, so comparing the result with a list checks the count
// and sequence of messages as well as their names.
std::vector<std::string> Args(const AnimationClip &clip) {
    std::vector<std::string> out;
    for (const AnimationEvent &e : clip.events()) out.push_back(e.arg);
    return out;
}

TEST(DummyAnimData, TheAttacksSendTheMessagesTheReactionsWaitFor) {
    using List = std::vector<std::string>;
    EXPECT_EQ(Args(*Clip("dummy/throw")), List({"throw"}));
    EXPECT_EQ(Args(*Clip("dummy/attack_throw")), List({"SpawnHandR", "throw", "ThrowHandR", "ThrowFinish"}));
    EXPECT_EQ(Args(*Clip("dummy/rage")), List({"RageMoment", "RageSpawnHandR", "SpawnHandR", "ThrowHandR", "ThrowFinish"}));
    const AnimationClipHandle attack = Clip("dummy/attack_throw");
    EXPECT_FLOAT_EQ(attack->events().back().time, attack->length()) << "the attack ends on ThrowFinish";
}

// faceUp means lying on the back, which is how getup_back starts.
struct GetUpClipCase {
    const char *clip;
    bool faceUp;
};

// Samples each clip at its two ends only: time 0 must be a lying pose, and the full length must
// match the first frame of idle bone by bone, so that going on into idle shows no jump.
TEST(DummyAnimData, GetUpClipsStartLyingTheWayTheirNameSaysAndEndInTheIdleStance) {
    const AnimationClipHandle idle = Clip("dummy/idle");
    for (const GetUpClipCase c : {GetUpClipCase{"dummy/getup_back", true}, GetUpClipCase{"dummy/getup_front", false}}) {
        SCOPED_TRACE(c.clip);
        const AnimationClipHandle clip = Clip(c.clip);
        ASSERT_TRUE(clip);
        const BoneTrack *hips = clip->FindTrack("Hips");
        ASSERT_NE(hips, nullptr);
        Vector3 start, end;
        ASSERT_TRUE(hips->SamplePosition(0.0f, start));
        ASSERT_TRUE(hips->SamplePosition(clip->length(), end));
        EXPECT_LT(start.y, 0.2f) << "lying";
        EXPECT_NEAR(end.y, 0.97f, 0.01f) << "standing";
        // Height is zeroed so that only the sideways offset counts: x and z of 0.006 each give
        // about 0.0085 and pass, while 0.01 each give about 0.014 and fail.
        EXPECT_LT(Vector3(start.x, 0, start.z).magnitude(), 0.01f) << "the hips lie over the model's root";
        Quaternion q;
        hips->SampleRotation(0.0f, q);
        // The rule the puppet picks a clip by: face up when the hips' forward points up.
        EXPECT_EQ((q * Vector3::forward).y > 0.5f, c.faceUp);
        // Needed for the face-down case. Hips lying on their side have a forward y near 0, which
        // is not above 0.5 and so passes the line above, but it is not below -0.5 either and fails
        // here.
        EXPECT_EQ((q * Vector3::forward).y < -0.5f, !c.faceUp);
        // Goes by idle's tracks, so a bone that only the get-up clip moves is not compared.
        for (const BoneTrack &track : idle->tracks()) {
            Quaternion last, first;
            // Stops before the next line would dereference a track the clip lacks.
            ASSERT_TRUE(clip->FindTrack(track.path)) << track.path;
            clip->FindTrack(track.path)->SampleRotation(clip->length(), last);
            track.SampleRotation(0.0f, first);
            EXPECT_LT(Quaternion::Angle(last, first), 1.0f) << track.path;
        }
    }
}

TEST(DummyTemplate, TheAnimatorHasTheLayersAndStatesTheGamePlays) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    const Animator &animator = *a.puppet().targetRoot->gameObject().GetComponent<Animator>();
    // Fatal, because the checks below ask for layers up to index 4.
    ASSERT_EQ(animator.layerCount(), 5);
    for (const char *s : {"Idle", "Walk", "GetUpFront", "GetUpBack", "Attack"}) EXPECT_TRUE(animator.HasState(0, s)) << s;
    for (const char *s : {"HitSmall", "DodgeLeft", "DodgeRight", "TeleportOut", "TeleportIn", "Rage", "Spell", "Taunt", "Death"})
        EXPECT_TRUE(animator.HasState(1, s)) << s;
    EXPECT_TRUE(animator.HasState(2, "Slide"));
    EXPECT_TRUE(animator.HasState(4, "RageBegin"));
    EXPECT_TRUE(animator.GetCurrentStateInfo(0).IsName("Idle"));
    // Layer 0 alone starts with a pose of its own; the layers above it must rest in Empty until
    // something is played on them.
    for (int layer = 1; layer < 5; ++layer) EXPECT_TRUE(animator.GetCurrentStateInfo(layer).IsName("Empty")) << layer;
    ASSERT_EQ(animator.parameters.size(), 1u);
    EXPECT_EQ(animator.parameters[0].name, "Walk");
}

TEST(DummyTemplate, TheBodyIsAPersonOfSeventyKilogramsOnLayerEight) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    // The order counts as well as the names: muscle i is compared with entry i, so a reordered
    // body fails.
    const std::vector<std::string> expected = {"Hips", "Spine", "Head", "ArmL", "ArmLowL", "ArmR", "ArmLowR",
                                               "LegL", "LegLowL", "FootL", "LegR", "LegLowR", "FootR"};
    ASSERT_EQ(p.muscleCount(), static_cast<int>(expected.size()));
    float total = 0.0f;
    for (int i = 0; i < p.muscleCount(); ++i) {
        const Muscle &m = p.muscles[static_cast<size_t>(i)];
        EXPECT_EQ(m.name, expected[static_cast<size_t>(i)]);
        ASSERT_TRUE(m.rigidbody.Get());
        EXPECT_EQ(m.rigidbody->gameObject().layer, 8) << m.name;
        EXPECT_NE(m.rigidbody->gameObject().GetComponent<MuscleHitRelay>(), nullptr) << m.name;
        EXPECT_EQ(m.target->gameObject().name, m.name) << "each muscle follows the bone of its name";
        total += m.rigidbody->mass;
        // A negative index marks a muscle with no parent, which has no mass ratio to check.
        const int parent = p.ParentOf(i);
        if (parent < 0) continue;
        const float a1 = m.rigidbody->mass, a2 = p.muscles[static_cast<size_t>(parent)].rigidbody->mass;
        // Larger over smaller, so it does not matter which of the two is the parent: 12 kg against
        // 1.5 kg gives 8 and passes, against 1 kg gives 12 and fails. Joint solvers commonly hold
        // poorly when linked masses differ too much.
        EXPECT_LE(std::max(a1, a2) / std::min(a1, a2), 10.0f) << m.name;
    }
    EXPECT_NEAR(total, 70.0f, 2.0f);
    SceneObject &model = p.targetRoot->gameObject();
    EXPECT_EQ(model.name, "CharacterModel");
    EXPECT_EQ(model.tag, "PuppetModel");
    EXPECT_NE(model.layer, 8);
    ASSERT_NE(model.GetComponent<RigidBody>(), nullptr);
    EXPECT_TRUE(model.GetComponent<RigidBody>()->freezeRotation);
    for (const char *hand : {"SpawnHandL", "SpawnHandR"}) {
        const SceneObject *anchor = a.scene().Find(hand);
        ASSERT_NE(anchor, nullptr) << hand;
        // Index 9 is the last letter of the anchor's name, so "SpawnHandL" must hang under "HandL"
        // and "SpawnHandR" under "HandR".
        EXPECT_EQ(anchor->transform().parent()->gameObject().name, std::string("Hand") + hand[9]);
    }
    const SceneObject *skin = a.scene().FindWithTag("DummyMesh");
    ASSERT_NE(skin, nullptr);
    const SkinnedMeshRenderer *renderer = skin->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->mesh);
    // Three more than the thirteen muscles, since the skin also follows bones without a muscle,
    // such as the hands.
    EXPECT_EQ(renderer->bones.size(), 16u);
    EXPECT_TRUE(renderer->bound());
}

TEST(DummyTemplate, TheCarrierNeverPushesTheBodyItCarries) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    Puppet &p = a.puppet();
    RigidBody &carrier = *p.targetRoot->gameObject().GetComponent<RigidBody>();
    // Lying across the carrier's box, the body must not be lifted or shoved by it.
    p.Kill();
    // Gives the killed body time to fall and come to rest, so that speed measured later does not
    // come from the fall.
    a.test().RunSeconds(3.0f);
    const Vector3 before = p.CenterOfMass(0);
    // Puts the root at ground height right under the body's centre of mass, the place where the
    // carrier and the lying body overlap most.
    p.Teleport(Vector3(before.x, 0.0f, before.z), p.targetRoot->rotation(), true);
    a.test().RunSeconds(1.0f);
    EXPECT_LT(p.MaxSpeed(), 0.5f);
    // A contact pushes both sides, so the carrier has to stay still as well as the body.
    EXPECT_LT(carrier.velocity().magnitude(), 0.5f);
}

TEST(DummyTemplate, APuppetWithoutItsBonesIsAFaultOfTheScene) {
    PuppetArena::RegisterComponents();
    const TempDir scratch("puppet-fault");
    const std::filesystem::path dir = scratch.path();
    std::filesystem::create_directories(dir / "scene");
    std::ofstream(dir / "scene" / "broken.json") << R"({ "objects": [
      { "name": "Dummy", "children": [
        { "name": "Model" },
        { "name": "Puppet", "components": [
          { "type": "Puppet", "targetRoot": { "ref": "Dummy/Model", "component": "Transform" },
            "muscles": [ { "name": "Hips", "rigidbody": { "ref": "Dummy/Puppet/Hips", "component": "RigidBody" } } ] } ],
          "children": [ { "name": "Hips", "components": [ { "type": "RigidBody" }, { "type": "BoxCollider" } ] } ] } ] } ] })";
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(SceneLoader(dir).Load(scene, "broken", faults));
    bool named = false;
    for (const LoadFault &f : faults) named = named || f.ToString().find("target bone") != std::string::npos;
    EXPECT_TRUE(named) << (faults.empty() ? std::string("no faults") : faults.front().ToString());
}

}  // namespace
}  // namespace arena
