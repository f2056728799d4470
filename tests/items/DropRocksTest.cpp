// The rock drop in the small item arena: the pool of sets made at set-up, a hovering set at its slots'
// height with every rock wobbling out of step, the fall on release, the sets' turns with rocks of earlier
// drops still lying, the wait on the load bar, the swap-with-any shuffle's odds, and rock sets the
// behaviour cannot work with refused as scene faults.
#include "items/drops/DropRocks.h"

#include "impact/DisableTimer.h"
#include "impact/ImpactComponents.h"
#include "interaction/InteractionComponents.h"
#include "interaction/ItemArena.h"
#include "interaction/MoveOnGround.h"
#include "items/ItemComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/graphics/ProceduralMeshes.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "support/ScratchData.h"

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace arena {
namespace {

const std::vector<Vector3> kSlots = {{-0.5f, 3.0f, 0.0f}, {0.5f, 3.0f, 0.0f}, {0.0f, 3.5f, 0.3f}, {0.0f, 2.6f, -0.3f}};
constexpr float kBob = 0.1f;  // m: how high the code-built wobble lifts a rock above its slot

std::tuple<float, float, float> Key(const Vector3 &v) { return {v.x, v.y, v.z}; }

/// A looping wobble that lifts the animated object itself up to kBob and back over `length` s.
AnimationClipHandle Wobble(const std::string &name, float length) {
    auto clip = std::make_shared<AnimationClip>(name, length, true);
    clip->AddPositionKey("", 0.0f, Vector3::zero);
    clip->AddPositionKey("", length * 0.5f, {0.0f, kBob, 0.0f});
    clip->AddPositionKey("", length, Vector3::zero);
    return clip;
}

class RockDrop : public ItemArena {
protected:
    void SetUp() override {
        ItemArena::SetUp();
        world.UseNullMixer();
        shared = &world.SharedAudioSource();
    }

    /// A rock item of `slots.size()` rocks in `sets` + 1 sets, each rock hiding `timer` s after its fall.
    Template Rocks(int sets = 3, float timer = 20.0f, const std::vector<Vector3> &slots = kSlots) {
        Template item = Item("Rocks", false);
        Settings(item).SelfManaged = true;
        SceneObject &root = *item.prototype();
        SceneObject &hover = SceneBuilder(scene()).CreatePrototype("DropRocks", &root.transform());
        SceneBuilder(scene()).CreatePrototype("DroppedRocks", &root.transform());
        DropRocks &drop = hover.AddComponent<DropRocks>();
        MoveOnGround &mover = hover.AddComponent<MoveOnGround>();
        mover.followSpeed = 4.0f;
        mover.SetEnabled(false);
        drop.moveOnGround = &mover;
        drop.sets = sets;
        drop.fluctuateAnimations = {Wobble("slow", 1.2f), Wobble("quick", 0.7f)};
        drop.dropSound = dropSound;
        const MeshHandle cube = std::make_shared<Mesh>(ProceduralMeshes::Box(Vector3(0.25f, 0.25f, 0.25f)));
        for (size_t i = 0; i < slots.size(); ++i) {
            SceneObject &holder = SceneBuilder(scene()).CreatePrototype("Rock" + std::to_string(i), &hover.transform());
            holder.transform().SetLocalPosition(slots[i]);
            holder.AddComponent<DisableTimer>().timer = timer;
            SceneObject &stone = SceneBuilder(scene()).CreatePrototype("Stone", &holder.transform());
            Animation &anim = stone.AddComponent<Animation>();
            anim.playAutomatically = false;
            anim.SetEnabled(false);
            stone.AddComponent<MeshCollider>().mesh = cube;
            RigidBody &body = stone.AddComponent<RigidBody>();
            body.mass = 2.0f;
            body.isKinematic = true;
        }
        return item;
    }
    DropRocks &Live() {
        DropRocks *d = scene().FindObjectOfType<DropRocks>();
        if (!d) throw std::runtime_error("no live rock drop");
        return *d;
    }
    std::vector<Ref<Transform>> &Set(int k) { return Live().rocks[static_cast<size_t>(k)]; }
    static SceneObject &Stone(Transform &holder) { return holder.GetChild(0)->gameObject(); }
    Transform &Dropped() { return *Live().transform().root().Find("DroppedRocks"); }
    Vector2 Screen(const Vector3 &world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void DropAt(const Vector3 &ground, int frames = 20) {
        const Vector2 at = Screen(ground);
        Press(at);
        MoveTo(at);
        Frames(frames);
        Release(at);
    }
    int DropSounds() const {
        int n = 0;
        for (const NullMixer::VoiceInfo &v : world.mixer().Voices()) n += v.clip == dropSound.get() ? 1 : 0;
        return n;
    }

    AudioSource *shared = nullptr;
    AudioClipHandle dropSound = std::make_shared<AudioClip>("rumble", 8000, 1, std::vector<float>(24000, 0.0f));  // 3 s: still sounding when counted
};

TEST_F(RockDrop, SetUpPoolsTheSetPlusItsCopiesAllHiddenUntilATouch) {
    Begin(Rocks(3));
    ASSERT_EQ(Live().rocks.size(), 4u);
    EXPECT_EQ(Live().initLocPos, kSlots);
    std::set<Transform *> all;
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(Set(k).size(), kSlots.size());
        for (size_t i = 0; i < kSlots.size(); ++i) {
            Transform &holder = *Set(k)[i];
            all.insert(&holder);
            EXPECT_EQ(holder.parent(), &Live().transform());
            EXPECT_FALSE(holder.gameObject().activeSelf());
            // Copies stand where the original does, unturned.
            EXPECT_EQ(holder.localPosition(), kSlots[i]);
        }
    }
    EXPECT_EQ(all.size(), 16u) << "every set holds rocks of its own";
    EXPECT_EQ(Live().transform().childCount(), 16);
}

TEST_F(RockDrop, AHoveringSetHangsAtItsSlotsEachRockWobblingOutOfStep) {
    Begin(Rocks());
    const Vector3 ground{1.0f, 0.0f, 3.0f};
    const Vector2 at = Screen(ground);
    Press(at);
    MoveTo(at);
    Frames(120);
    ASSERT_TRUE(Live().isFluctuating);
    EXPECT_TRUE(Live().moveOnGround->enabled());
    Transform &cluster = Live().transform();
    EXPECT_NEAR(cluster.position().x, ground.x, 0.05f);
    EXPECT_NEAR(cluster.position().z, ground.z, 0.05f);

    std::set<std::tuple<float, float, float>> slots;
    std::set<float> times;
    std::map<Transform *, float> lowest, highest;
    for (int f = 0; f < 80; ++f) {
        for (Ref<Transform> &ref : Set(0)) {
            Transform &holder = *ref;
            SceneObject &stone = Stone(holder);
            const float lift = stone.transform().position().y - (cluster.position().y + holder.localPosition().y);
            auto [lo, fresh] = lowest.try_emplace(&holder, lift);
            if (!fresh) lo->second = std::min(lo->second, lift);
            auto [hi, freshHi] = highest.try_emplace(&holder, lift);
            if (!freshHi) hi->second = std::max(hi->second, lift);
        }
        Frames(1);
    }
    for (Ref<Transform> &ref : Set(0)) {
        Transform &holder = *ref;
        SceneObject &stone = Stone(holder);
        slots.insert(Key(holder.localPosition()));
        EXPECT_TRUE(holder.gameObject().activeInHierarchy());
        EXPECT_FALSE(holder.gameObject().GetComponent<DisableTimer>()->enabled());
        EXPECT_TRUE(stone.GetComponent<RigidBody>()->isKinematic);
        EXPECT_TRUE(stone.GetComponent<MeshCollider>()->isTrigger);
        Animation &anim = *stone.GetComponent<Animation>();
        EXPECT_TRUE(anim.enabled() && anim.isPlaying());
        times.insert(anim.time());
        // Above its slot by the wobble, never below it or past the clip's top.
        EXPECT_GE(lowest[&holder], -1e-3f);
        EXPECT_LE(highest[&holder], kBob + 1e-3f);
        EXPECT_GT(highest[&holder] - lowest[&holder], 0.03f) << "the rock hangs still";
    }
    std::set<std::tuple<float, float, float>> expected;
    for (const Vector3 &s : kSlots) expected.insert(Key(s));
    EXPECT_EQ(slots, expected) << "the cluster's shape is its slots, every slot filled once";
    EXPECT_EQ(times.size(), kSlots.size()) << "rocks wobbling in step";
    Release(at);
}

TEST_F(RockDrop, ReleaseLetsTheSetFallFromWhereItHoveredWithTheDropSound) {
    Begin(Rocks());
    const Vector2 at = Screen({0.0f, 0.0f, 2.0f});
    Press(at);
    MoveTo(at);
    Frames(30);
    std::vector<Vector3> hovered;
    for (Ref<Transform> &ref : Set(0)) hovered.push_back(ref->position());
    InputSource::PointerUp(1, at.x, at.y);
    world.RunFrames(1);
    EXPECT_FALSE(Live().isFluctuating);
    EXPECT_FALSE(Live().drop_ready);
    EXPECT_FALSE(Live().moveOnGround->enabled());
    EXPECT_EQ(Live().poolIdx, 1);
    EXPECT_EQ(DropSounds(), 1);
    for (size_t i = 0; i < Set(0).size(); ++i) {
        Transform &holder = *Set(0)[i];
        EXPECT_EQ(holder.parent(), &Dropped());
        EXPECT_EQ(holder.position(), hovered[i]) << "a rock leaves the cluster where it hung";
        SceneObject &stone = Stone(holder);
        EXPECT_FALSE(stone.GetComponent<RigidBody>()->isKinematic);
        EXPECT_FALSE(stone.GetComponent<MeshCollider>()->isTrigger);
        EXPECT_FALSE(stone.GetComponent<Animation>()->enabled());
        EXPECT_TRUE(holder.gameObject().GetComponent<DisableTimer>()->enabled());
    }
    Frames(150);
    for (Ref<Transform> &ref : Set(0)) EXPECT_LT(Stone(*ref).transform().position().y, 0.8f) << "still in the air";
}

TEST_F(RockDrop, SetsTakeTurnsAndASetStillLyingIsPulledBackIntoTheCluster) {
    Begin(Rocks(3));
    std::vector<int> used;
    for (int drop = 0; drop < 5; ++drop) {
        used.push_back(Live().poolIdx);
        DropAt({static_cast<float>(drop) - 2.0f, 0.0f, 2.0f}, 10);
        Frames(62);  // past the 1 s wait
        ASSERT_TRUE(Live().drop_ready);
    }
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 3, 0}));
    // The sixth hover pulls set 1 back off the ground, where it has lain since the second drop, while
    // sets 0, 2 and 3 still lie where they fell.
    Press(Screen({0.0f, 0.0f, 2.0f}));
    ASSERT_TRUE(Live().isFluctuating);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("set " + std::to_string(k));
        for (Ref<Transform> &ref : Set(k)) {
            const bool hovering = k == 1;
            EXPECT_TRUE(ref->gameObject().activeInHierarchy());
            EXPECT_EQ(ref->parent(), hovering ? &Live().transform() : &Dropped());
            EXPECT_EQ(Stone(*ref).GetComponent<RigidBody>()->isKinematic, hovering);
            EXPECT_EQ(Stone(*ref).GetComponent<MeshCollider>()->isTrigger, hovering);
            EXPECT_EQ(ref->gameObject().GetComponent<DisableTimer>()->enabled(), !hovering);
            if (!hovering) {
                EXPECT_LT(Stone(*ref).transform().position().y, 0.8f);
            }
        }
    }
    Release(Screen({0.0f, 0.0f, 2.0f}));
}

TEST_F(RockDrop, ARockHidesAfterItsTimeAndIsShownAgainWhenItsSetHovers) {
    Begin(Rocks(0, 2.0f));
    DropAt({0.0f, 0.0f, 2.0f}, 10);
    Frames(119);
    for (Ref<Transform> &ref : Set(0)) EXPECT_TRUE(ref->gameObject().activeSelf());
    Frames(3);
    for (Ref<Transform> &ref : Set(0)) EXPECT_FALSE(ref->gameObject().activeSelf());
    // With no copies, the one set comes straight back.
    Press(Screen({0.0f, 0.0f, 2.0f}));
    for (Ref<Transform> &ref : Set(0)) {
        EXPECT_TRUE(ref->gameObject().activeInHierarchy());
        EXPECT_EQ(ref->parent(), &Live().transform());
        EXPECT_TRUE(Stone(*ref).GetComponent<RigidBody>()->isKinematic);
    }
}

TEST_F(RockDrop, ASecondDropWaitsItsSecondWithTheLoadBarFilling) {
    Begin(Rocks());
    DropAt({0.0f, 0.0f, 2.0f}, 10);
    Frames(29);
    EXPECT_NEAR(loadBar->fillAmount, 30.0f * TestScene::kFrame, 1e-4f);
    const Vector2 at = Screen({1.0f, 0.0f, 2.0f});
    Press(at);
    EXPECT_FALSE(Live().isFluctuating);
    for (Ref<Transform> &ref : Set(1)) EXPECT_FALSE(ref->gameObject().activeSelf());
    Release(at);
    EXPECT_EQ(Live().poolIdx, 1);
    EXPECT_EQ(DropSounds(), 1);
    Frames(25);  // 57 frames: still waiting
    EXPECT_FALSE(Live().drop_ready);
    Frames(5);
    EXPECT_TRUE(Live().drop_ready);
    EXPECT_EQ(loadBar->fillAmount, 0.0f);
    Press(at);
    EXPECT_TRUE(Live().isFluctuating);
}

TEST_F(RockDrop, ALoneRockKeepsItsSlotAndHoversOfManyRocksRearrangeThem) {
    Begin(Rocks(0, 20.0f, {{0.2f, 3.0f, 0.1f}}));
    for (int i = 0; i < 5; ++i) {
        Live().Fluctuate();
        EXPECT_EQ(Set(0)[0]->localPosition(), Vector3(0.2f, 3.0f, 0.1f));
    }
}

TEST_F(RockDrop, HoversOfTheSameSetPlaceItsRocksInNewSlots) {
    Begin(Rocks(0));
    std::set<std::vector<Transform *>> arrangements;
    for (int i = 0; i < 6; ++i) {
        Live().Fluctuate();
        std::vector<Transform *> bySlot(kSlots.size());
        for (Ref<Transform> &ref : Set(0)) {
            const auto slot = std::find(kSlots.begin(), kSlots.end(), ref->localPosition());
            ASSERT_NE(slot, kSlots.end());
            bySlot[static_cast<size_t>(slot - kSlots.begin())] = ref.Get();
        }
        arrangements.insert(bySlot);
    }
    EXPECT_GE(arrangements.size(), 3u);
}

TEST_F(RockDrop, TheShuffleSwapsEachWithAnyPlaceSoItsOrdersAreNotEquallyLikely) {
    Begin(Rocks(0, 20.0f, {{-0.3f, 3.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, {0.3f, 3.0f, 0.0f}}));
    std::vector<Transform *> start;
    for (Ref<Transform> &ref : Set(0)) start.push_back(ref.Get());
    std::map<std::vector<int>, int> seen;
    constexpr int kRuns = 27000;
    for (int run = 0; run < kRuns; ++run) {
        std::vector<Ref<Transform>> &set = Set(0);
        set.assign(start.begin(), start.end());
        Live().ShuffleRocksPos();
        std::vector<int> order;
        for (Ref<Transform> &ref : set)
            order.push_back(static_cast<int>(std::find(start.begin(), start.end(), ref.Get()) - start.begin()));
        ++seen[order];
    }
    // Of the 27 equally likely swap paths over three entries, the orders 132, 213 and 231 come from
    // five each, the other three from four: Fisher-Yates would give every order 4500.
    ASSERT_EQ(seen.size(), 6u);
    const std::map<std::vector<int>, int> paths = {{{0, 1, 2}, 4}, {{0, 2, 1}, 5}, {{1, 0, 2}, 5},
                                                   {{1, 2, 0}, 5}, {{2, 0, 1}, 4}, {{2, 1, 0}, 4}};
    for (const auto &[order, ways] : paths) EXPECT_NEAR(seen[order], kRuns * ways / 27, 250) << order[0] << order[1] << order[2];
}

// ---- scene data ----------------------------------------------------------------------------------

struct RockFault {
    const char *name;
    std::string rock;    // the components of the one rock body ("" for a holder without one)
    std::string drop;    // DropRocks fields besides moveOnGround
    bool dropped;        // the item has its "DroppedRocks"
    const char *fault;   // a word the fault must carry; "" for sound data
    const char *field;
};
void PrintTo(const RockFault &c, std::ostream *os) { *os << c.name; }

const std::string kRock = R"({ "type": "Animation", "playAutomatically": false }, { "type": "MeshCollider", "mesh": "builtin/sphere" },
    { "type": "RigidBody", "isKinematic": true })";
const std::string kClips = R"("fluctuateAnimations": ["wobble"])";

const RockFault kRockFaults[] = {
    {"Sound", kRock, kClips, true, "", ""},
    {"HolderWithoutRock", "", kClips, true, "no rock body", ""},
    {"RockWithoutBody", R"({ "type": "Animation" }, { "type": "MeshCollider", "mesh": "builtin/sphere" })", kClips, true,
     "RigidBody", ""},
    {"RockWithoutAnimation", R"({ "type": "MeshCollider", "mesh": "builtin/sphere" }, { "type": "RigidBody" })", kClips, true,
     "Animation", ""},
    {"NoWobbleClip", kRock, R"("fluctuateAnimations": [])", true, "wobble", "fluctuateAnimations"},
    {"NegativeSets", kRock, kClips + R"(, "sets": -1)", true, "0 or more", "sets"},
    {"NoDroppedRocks", kRock, kClips, false, "DroppedRocks", ""},
};

class RockData : public ::testing::TestWithParam<RockFault> {
protected:
    void SetUp() override {
        RegisterPlatformComponents();
        RegisterAnimComponents();
        RegisterPhysicsComponents();
        RegisterImpactComponents();
        RegisterInteractionComponents();
        RegisterItemComponents();
        data.Write("anim/wobble.json", R"({ "length": 1, "loop": true, "tracks": { "": { "position": [[0, [0, 0, 0]], [1, [0, 0.1, 0]]] } } })");
    }
    ScratchData data{"rocks"};
    TestScene world;
    LoadFaults faults;
};

TEST_P(RockData, ARockSetTheDropCannotHoverOrDropIsRefused) {
    const RockFault &c = GetParam();
    const std::string stone = c.rock.empty() ? "" : R"(, "children": [ { "name": "Stone", "components": [ )" + c.rock + " ] } ]";
    const std::string objects = R"({ "name": "Rocks", "components": [ { "type": "StuffObject", "SelfManaged": true } ],
      "children": [ { "name": "DropRocks", "components": [
          { "type": "DropRocks", "moveOnGround": { "ref": "/Rocks/DropRocks", "component": "MoveOnGround" }, )" + c.drop + R"( },
          { "type": "MoveOnGround", "enabled": false } ],
        "children": [ { "name": "Rock0", "components": [ { "type": "DisableTimer" } ])" + stone + R"( } ] })" +
                                (c.dropped ? R"(, { "name": "DroppedRocks" })" : "") + " ] }";
    const bool loaded = data.Load(world.scene(), objects, faults);
    if (std::string(c.fault).empty()) {
        EXPECT_TRUE(loaded) << ScratchData::Joined(faults);
        return;
    }
    EXPECT_FALSE(loaded);
    bool named = false;
    for (const LoadFault &f : faults)
        named |= f.component == "DropRocks" && f.field == c.field && f.message.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << ScratchData::Joined(faults);
}

INSTANTIATE_TEST_SUITE_P(Rocks, RockData, ::testing::ValuesIn(kRockFaults),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
