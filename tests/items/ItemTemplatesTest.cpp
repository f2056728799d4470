// The first playable items on the real arena, thrown the way a player throws them: a tap on the dummy's
// chest. Every hit costs the dummy whole hits of the item's damage and pays the item's coins per hit; the
// knife sticks in the body part it hits, the bottle breaks into shards at its first hard impact, the brick
// shakes the camera, every copy and effect is cleared by its own timer, and the shop's item menu reaches them all.
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "interaction/StuffHandler.h"
#include "items/sky/CloudRain.h"
#include "interaction/StuffObject.h"
#include "items/thrown/BreakOnImpact.h"
#include "items/thrown/ImpactCameraShake.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/effects/SelfDestruct.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/SnapScrollList.h"
#include "platform/ui/UiPanels.h"
#include "platform/ui/UiTree.h"
#include "platform/prefs/StoredSettings.h"
#include "shop/ShopManager.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace arena {
namespace {

namespace fs = std::filesystem;

constexpr const char *kChest = "/Dummy/Rig/CharacterModel/Hips/Spine/Chest";
constexpr const char *kSpine = "/Dummy/Rig/Puppet/Spine";

fs::path Assets() { return fs::path(ARENA_SOURCE_DIR) / "data"; }

/// The file names (without .json) in a folder of data/templates.
std::vector<std::string> TemplatesIn(const std::string &folder) {
    std::vector<std::string> out;
    for (const auto &e : fs::directory_iterator(Assets() / "templates" / folder))
        if (e.path().extension() == ".json") out.push_back(folder + "/" + e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

float Distance(const Vector3 &a, const Vector3 &b) { return (a - b).magnitude(); }

/// Stage 1 of the real arena running, the dummy standing (its reactions held), taps fed as the platform
/// feeds them. Every frame run through Step() splits the changes of the dummy's health and the coins into
/// hits of the selected item, so a test sees how many hits there were and whether each paid what it cost.
class ItemTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(arena.started());
        InputSource::Reset();
        InputSource::SetScreenSize(1920, 1080);
        arena.RunSeconds(0.5f);
        std::string reason;
        ASSERT_TRUE(UiTree::Click(scene(), "MainMenu/Play", reason)) << reason;
        arena.RunSeconds(1.0f);  // the menu has gone, the stage has begun and the dummy stands at its place
        ASSERT_EQ(arena.game().state, GameState::play);
        ASSERT_NE(StuffHandler::instance, nullptr);
    }
    void TearDown() override { InputSource::Reset(); }

    Scene &scene() { return arena.scene(); }
    Template Item(const std::string &name) { return SceneLoader::LibraryOf(scene(), Assets()).Get(name); }
    static const StuffObject &Settings(const Template &t) { return *t.prototype()->GetComponent<StuffObject>(); }

    /// Selects the item as the item bar does; its damage and coins are what Step() counts hits in.
    Template Select(const std::string &name) {
        Template t = Item(name);
        EXPECT_TRUE(t && t.prototype()->GetComponent<StuffObject>()) << name << " is no item template";
        if (!t) return t;
        StuffHandler::instance->ChangeStuffObject(t);
        damage = Settings(t).damage;
        gain = Settings(t).gain_coins;
        return t;
    }

    Vector3 Chest() { return scene().Find(kChest)->transform().position(); }
    Vector3 CameraPosition() { return Camera::main(scene())->transform().position(); }

    /// A tap of finger 1 on the screen point of `world`: pressed one frame, released the next.
    void TapAt(const Vector3 &world) {
        const Vector3 s = Camera::main(scene())->WorldToScreenPoint(world);
        InputSource::PointerDown(1, s.x, s.y);
        Step(1);
        InputSource::PointerUp(1, s.x, s.y);
        Step(1);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The dummy's own moves (dodges, attacks) are not what these tests look at: its reactions wait.
            if (Timer *reactions = arena.dummy().reactionTimer.Get()) reactions->pause = true;
            const float health = arena.dummy().health();
            const int coins = arena.game().Coins();
            arena.RunFrames(1);
            const float lost = health - arena.dummy().health();
            const int paid = arena.game().Coins() - coins;
            if (lost == 0.0f && paid == 0) continue;
            const int k = static_cast<int>(std::lround(lost / damage));
            if (k < 1 || std::fabs(lost - k * damage) > 1e-3f || paid != k * gain)
                oddChanges += "health -" + std::to_string(lost) + " coins +" + std::to_string(paid) + "; ";
            hits += std::max(k, 0);
        }
    }

    std::vector<SceneObject *> Copies(const Template &t) {
        std::vector<SceneObject *> out;
        for (StuffObject *s : scene().FindObjectsOfType<StuffObject>())
            if (s->gameObject().name == t.prototype()->name + "(Clone)") out.push_back(&s->gameObject());
        return out;
    }
    /// Root objects of the scene that are copies of `t` (effects are made at the root).
    /// Copies shown now; one put away for the next effect is switched off and not counted.
    std::vector<SceneObject *> RootCopies(const Template &t) {
        std::vector<SceneObject *> out;
        for (Transform *root : scene().roots())
            if (root->gameObject().name == t.prototype()->name + "(Clone)" && !root->gameObject().destroyPending() &&
                root->gameObject().activeSelf())
                out.push_back(&root->gameObject());
        return out;
    }

    ArenaGame arena;
    float damage = 1.0f;
    int gain = 1;
    int hits = 0;
    std::string oddChanges;  // changes that were no whole number of hits
};

struct ItemCase {
    const char *name;
    float damage;  // health a hit costs, as the item is designed
    int gain;      // coins a hit pays
};

void PrintTo(const ItemCase &c, std::ostream *os) { *os << c.name; }

class EveryItem : public ItemTemplates, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(EveryItem, TapsAtTheChestCostWholeHitsOfDamageAndPayTheItemsCoinsPerHit) {
    const ItemCase &c = GetParam();
    const Template item = Select(std::string("items/") + c.name);
    ASSERT_TRUE(item);
    EXPECT_TRUE(Settings(item).canThrow);
    EXPECT_FLOAT_EQ(Settings(item).damage, c.damage);
    EXPECT_EQ(Settings(item).gain_coins, c.gain);
    const float health = arena.dummy().health();
    const int coins = arena.game().Coins();

    constexpr int kTaps = 3;
    const int gapFrames = static_cast<int>(std::lround(std::max(0.7f, Settings(item).rateTimer + 0.1f) * 60.0f));
    for (int tap = 0; tap < kTaps; ++tap) {
        const size_t before = Copies(item).size();
        TapAt(Chest());
        EXPECT_EQ(Copies(item).size(), before + 1) << "tap " << tap << " threw no copy";
        Step(gapFrames);
    }
    Step(120);  // the last one has long landed

    EXPECT_EQ(oddChanges, "");
    EXPECT_GE(hits, 1) << "nothing thrown at the chest reached the dummy";
    EXPECT_LE(hits, kTaps) << "a copy paid more than once";
    EXPECT_NEAR(health - arena.dummy().health(), hits * c.damage, 1e-3f);
    EXPECT_EQ(arena.game().Coins() - coins, hits * c.gain);
    EXPECT_EQ(arena.game().state, GameState::play);
}

INSTANTIATE_TEST_SUITE_P(Items, EveryItem,
                         ::testing::Values(ItemCase{"glove", 2.0f, 2}, ItemCase{"block", 3.0f, 2},
                                           ItemCase{"ball", 2.0f, 2}, ItemCase{"brick", 5.0f, 4},
                                           ItemCase{"bottle", 4.0f, 3}, ItemCase{"knife", 4.0f, 3},
                                           ItemCase{"dart", 2.0f, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ItemTemplates, KnifeSticksPointFirstInTheBodyPartItHitsAndRidesAlongWithIt) {
    const Template knife = Select("items/knife");
    TapAt(Chest());
    const std::vector<SceneObject *> copies = Copies(knife);
    ASSERT_EQ(copies.size(), 1u);
    SceneObject &copy = *copies[0];
    for (int frame = 0; frame < 120 && hits == 0; ++frame) Step(1);
    ASSERT_EQ(hits, 1) << "the knife never hit the dummy";
    Step(2);

    Transform *part = copy.transform().parent();
    ASSERT_NE(part, nullptr) << "the knife hangs loose";
    EXPECT_EQ(part->gameObject().layer, 8) << part->gameObject().path();
    EXPECT_NE(part->gameObject().GetComponent<MuscleHitRelay>(), nullptr) << part->gameObject().path();
    EXPECT_TRUE(copy.GetComponent<RigidBody>()->isKinematic);
    EXPECT_FALSE(copy.GetComponent<Collider>()->enabled());
    // Thrown from the camera's side, it points away from the camera into what it struck.
    EXPECT_GT(Vector3::Dot(copy.transform().forward(), Camera::main(scene())->transform().forward()), 0.5f);

    // Shoved back, the dummy carries the knife along at the same spot of the part.
    const Vector3 local = copy.transform().localPosition();
    const Vector3 partBefore = part->position();
    arena.dummy().SlideOnHit(partBefore + Vector3(0.0f, 0.0f, -0.2f), Vector3(0.0f, 0.0f, 3.0f), 0.0f, 3.0f);
    Step(30);
    EXPECT_EQ(copy.transform().parent(), part);
    EXPECT_GT(Distance(part->position(), partBefore), 0.2f) << "the shove did not move the dummy";
    EXPECT_LT(Distance(copy.transform().position(), part->TransformPoint(local)), 1e-3f);
}

TEST_F(ItemTemplates, BottleBreaksAtItsFirstImpactIntoShardsWhereItStruck) {
    const Template bottle = Select("items/bottle");
    const Template shards = Item("fx/glass_shards");
    ASSERT_TRUE(shards);
    TapAt(Chest());
    ASSERT_EQ(Copies(bottle).size(), 1u);
    Ref<SceneObject> whole = Copies(bottle)[0];
    Vector3 last;
    int frames = 0;
    for (; whole && frames < 120; ++frames) {
        last = whole->transform().position();
        Step(1);
    }
    ASSERT_FALSE(whole) << "the bottle was still whole after 2 s";
    EXPECT_EQ(hits, 1) << "its one impact was on the dummy";
    const std::vector<SceneObject *> pieces = RootCopies(shards);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_LT(Distance(pieces[0]->transform().position(), last), 0.6f);
    Step(30);
    EXPECT_EQ(hits, 1) << "a broken bottle hit again";
}

struct DropCase {
    const char *name;
    float height;  // m the bottle falls before it lands on the ground
    bool breaks;
};

void PrintTo(const DropCase &c, std::ostream *os) { *os << c.name; }

class BottleDrop : public ItemTemplates, public ::testing::WithParamInterface<DropCase> {};

TEST_P(BottleDrop, BreaksOnlyWhenItLandsHarderThanItsImpactThreshold) {
    const Template bottle = Item("items/bottle");
    const Template shards = Item("fx/glass_shards");
    // Upright, its lowest point is 0.1 m below its origin; the ground's top is at y = 0.
    SceneObject &copy = scene().Instantiate(bottle, {2.5f, 0.1f + GetParam().height, -2.0f}, Quaternion::identity);
    Ref<SceneObject> ref = copy;
    Step(60);
    EXPECT_EQ(!ref, GetParam().breaks);
    EXPECT_EQ(RootCopies(shards).size(), GetParam().breaks ? 1u : 0u);
}

// A fall of h lands at sqrt(2 g h): 0.05 m at 1 m/s, 1 m at 4.4 m/s, against a threshold of 2 m/s.
INSTANTIATE_TEST_SUITE_P(Heights, BottleDrop,
                         ::testing::Values(DropCase{"SetDownGently", 0.05f, false}, DropCase{"KnockedOffATable", 1.0f, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ItemTemplates, BrickOnTheDummyShakesTheCameraBrieflyAndLeavesItAtRest) {
    Select("items/brick");
    const Vector3 rest = CameraPosition();
    TapAt(Chest());
    float strayed = 0.0f;
    int shakenFrames = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Step(1);
        const float off = Distance(CameraPosition(), rest);
        strayed = std::max(strayed, off);
        if (off > 1e-4f) ++shakenFrames;
    }
    EXPECT_EQ(hits, 1);
    EXPECT_GT(strayed, 0.01f);
    EXPECT_LT(strayed, 0.3f);
    EXPECT_LT(shakenFrames, 30) << "a shake is a jolt, not a wobble";
    EXPECT_LT(Distance(CameraPosition(), rest), 1e-4f);
}

struct ShakeCase {
    const char *name;
    const char *struck;  // path of what the brick hits
    float speed;         // m/s
    bool shakes;
};

void PrintTo(const ShakeCase &c, std::ostream *os) { *os << c.name; }

class BrickImpact : public ItemTemplates, public ::testing::WithParamInterface<ShakeCase> {
protected:
    /// The brick's shake, on a copy parked out of the way.
    ImpactCameraShake &Shake() {
        SceneObject &brick = scene().Instantiate(Item("items/brick"), {6.0f, 3.0f, 8.0f}, Quaternion::identity);
        brick.GetComponent<RigidBody>()->isKinematic = true;
        return *brick.GetComponent<ImpactCameraShake>();
    }
    static Collision Hitting(SceneObject &other, float speed) {
        Collision c;
        c.gameObject = &other;
        c.transform = &other.transform();
        c.relativeVelocity = Vector3(0.0f, 0.0f, -speed);
        return c;
    }
};

TEST_P(BrickImpact, ShakesTheCameraOnlyForAHardHitOnTheDummy) {
    const ShakeCase &c = GetParam();
    ImpactCameraShake &shake = Shake();
    const Vector3 rest = CameraPosition();
    shake.OnCollision(Hitting(*scene().Find(c.struck), c.speed));
    float strayed = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        Step(1);
        strayed = std::max(strayed, Distance(CameraPosition(), rest));
    }
    EXPECT_EQ(strayed > 1e-3f, c.shakes) << "strayed " << strayed;
}

INSTANTIATE_TEST_SUITE_P(Impacts, BrickImpact,
                         ::testing::Values(ShakeCase{"HardOnTheDummy", kSpine, 9.0f, true},
                                           ShakeCase{"SoftOnTheDummy", kSpine, 4.0f, false},
                                           ShakeCase{"HardOnTheGround", "/Ground", 9.0f, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BrickImpact, ShakesOnTopOfEachOtherStillEndWhereTheCameraRests) {
    ImpactCameraShake &shake = Shake();
    const Vector3 rest = CameraPosition();
    SceneObject &spine = *scene().Find(kSpine);
    shake.OnCollision(Hitting(spine, 9.0f));
    Step(5);
    ASSERT_GT(Distance(CameraPosition(), rest), 1e-3f) << "caught the camera off its rest for the second shake";
    shake.OnCollision(Hitting(spine, 9.0f));
    Step(60);
    EXPECT_LT(Distance(CameraPosition(), rest), 1e-4f);
}

TEST_F(ItemTemplates, EveryCopyAndEveryEffectIsRemovedByItsOwnTimer) {
    arena.dummy().SetHealth(1000.0f);  // every item may hit without ending the stage and its sweep
    const std::vector<std::string> items = TemplatesIn("items");
    ASSERT_FALSE(items.empty());
    std::vector<int> thrownAt;  // frame of each item's throw, in `items` order
    int frame = 0;
    for (const std::string &name : items) {
        Select(name);
        thrownAt.push_back(frame);
        TapAt(Chest());
        Step(40);
        frame += 42;
    }
    std::vector<Template> effects;
    for (const std::string &name : TemplatesIn("fx")) effects.push_back(Item(name));
    auto liveEffects = [&] {
        size_t n = 0;
        for (const Template &fx : effects) n += RootCopies(fx).size();
        return n;
    };
    Step(6);
    frame += 6;
    EXPECT_GT(liveEffects(), 0u) << "the hits showed no effect";
    // Copies that stuck in the dummy are its children now, and still keep their own time; only what
    // breaks on impact is gone early. Each copy's time runs from its own throw, so with many items the
    // first thrown may rightly be gone already.
    Step(90);
    frame += 90;
    size_t lasting = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const SceneObject *proto = Item(items[i]).prototype();
        // A self-managed item's live copy goes when the next item is picked, not by a timer.
        if (proto->GetComponent<BreakOnImpact>() || Settings(Item(items[i])).SelfManaged) continue;
        const SelfDestruct *timed = proto->GetComponent<SelfDestruct>();
        // A frame's margin either way of the deadline: the copy's timer starts at the tap's release.
        const float age = static_cast<float>(frame - thrownAt[i]) / 60.0f;
        if (!timed || age < timed->delay - 0.1f) ++lasting;
        else EXPECT_GT(age, timed->delay + 0.1f) << items[i] << " is too near its deadline to count";
    }
    EXPECT_EQ(scene().FindObjectsOfType<StuffObject>().size(), lasting) << "a copy went before its time";
    Step(6 * 60);
    EXPECT_TRUE(scene().FindObjectsOfType<StuffObject>().empty());
    EXPECT_EQ(liveEffects(), 0u);
    EXPECT_EQ(scene().Find("HitRigidbody"), nullptr);
}

// Every item template is sold in the shop's item section, and an owned one is picked from it with one
// button and a tap on its cell: the item is selected, the menu gone and play resumed.
TEST_F(ItemTemplates, ItemMenuHasOneReachableCellPerItemThatPicksIt) {
    const ShopManager *shop = scene().FindObjectOfType<ShopManager>();
    ASSERT_NE(shop, nullptr);
    std::vector<std::string> templates = TemplatesIn("items");
    for (const char *folder : {"items/firearms", "items/melee", "items/drops", "items/explosives", "items/launchers",
                               "items/shurikens", "items/paint", "items/sky"})
        for (const std::string &name : TemplatesIn(folder)) templates.push_back(name);
    for (const std::string &name : templates) {
        const auto n = std::count_if(shop->Stuff.items.begin(), shop->Stuff.items.end(),
                                     [&](const arena::Item &e) { return e.obj.name == name; });
        EXPECT_EQ(n, 1) << "entries selling " << name;
    }
    for (const arena::Item &entry : shop->Stuff.items) arena.settings().SetInt(entry.itemName, 1);

    SnapScrollList *list = shop->scrollViewStuff.Get();
    ASSERT_NE(list, nullptr);
    for (const arena::Item &entry : shop->Stuff.items) {
        SCOPED_TRACE(entry.itemName);
        std::string reason;
        ASSERT_TRUE(UiTree::Click(scene(), "PanelLeft/StuffButton", reason)) << reason;
        Step(1);
        ASSERT_TRUE(UiPanels::Find(scene())->IsVisible("StuffMenu", "MenuUI"));
        const size_t index = static_cast<size_t>(&entry - shop->Stuff.items.data());
        const int page = static_cast<int>(index) / shop->Stuff.elementsPerPanel;
        list->ScrollTo(page, false);
        Step(1);
        const std::string path = "Shop/StuffMenu/Card/List/Content/Panel" + std::to_string(page + 1) + "/" + entry.itemName;
        const SceneObject *cell = UiTree::FindByPath(scene(), path);
        ASSERT_NE(cell, nullptr) << path;
        const UiRect r = cell->GetComponent<RectTransform>()->screenRect();
        EXPECT_GE(r.width, 120.0f);
        EXPECT_GE(r.height, 120.0f);
        EXPECT_TRUE(r.xMin() >= 0.0f && r.yMin() >= 0.0f && r.xMax() <= 1920.0f && r.yMax() <= 1080.0f) << "off the screen";
        ASSERT_TRUE(UiTree::Click(scene(), path, reason)) << reason;
        Step(1);
        const SceneObject *proto = entry.obj.prototype();
        if (proto && proto->GetComponent<CloudRain>()) {
            // The cloud is left raining in the arena and the default item is back in hand.
            Step(1);
            EXPECT_EQ(StuffHandler::instance->currentStuffObject.name, StuffHandler::instance->defaultStuffObject.name);
            EXPECT_NE(scene().Find(proto->name + "(Clone)"), nullptr);
        } else {
            EXPECT_EQ(StuffHandler::instance->currentStuffObject.name, entry.obj.name);
        }
        EXPECT_EQ(arena.game().state, GameState::play);
        EXPECT_FALSE(UiPanels::Find(scene())->IsVisible("StuffMenu", "MenuUI"));
    }
}

}  // namespace
}  // namespace arena
