// The wardrobe on the real arena: a piece takes its slot and only its slot; skinned clothing follows the
// dummy's own bones by name, as closely as the dummy's skin does; a cape's loose parts swing through a
// storm of hard hits without flying off; opening the wardrobe brings the camera close and closing it
// puts the camera back; the outfit is there again after a restart.
#include "support/ArenaGame.h"

#include "dummy/Character.h"
#include "game/CameraFit.h"
#include "game/CameraFollow.h"
#include "game/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/puppet/DummyMesh.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/UiPanels.h"
#include "shop/ItemElement.h"
#include "shop/ShopManager.h"
#include "shop/wardrobe/ClothingExtraBones.h"
#include "shop/wardrobe/ClothingObject.h"
#include "shop/wardrobe/DummyBones.h"
#include "shop/wardrobe/ProfileHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace arena {
namespace {

class Wardrobe : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(a.started());
        a.RunFrames(2);
    }

    ProfileHandler &wardrobe() { return *a.scene().FindObjectOfType<ProfileHandler>(); }
    /// The catalogue's template "clothing/<name>".
    SceneObject *Template(const std::string &name) {
        for (const Item &entry : ShopManager::instance->Clothing.items)
            if (entry.obj.name == "clothing/" + name) return entry.obj.prototype();
        ADD_FAILURE() << "no clothing/" << name << " in the catalogue";
        return nullptr;
    }
    SceneObject *Wear(const std::string &name) {
        SceneObject *copy = wardrobe().PutOn(Template(name));
        a.RunFrames(2);
        return copy;
    }
    int Pieces(clothing_category category) {
        int n = 0;
        for (ClothingObject *c : a.scene().FindObjectsOfType<ClothingObject>()) n += c->ClothingCategory == category;
        return n;
    }
    /// Whether the clothing section's cell of "clothing/<name>" shows its "worn" badge.
    bool WornBadge(const std::string &name) {
        for (ItemElement *cell : ShopManager::instance->Clothing.menuViewport->gameObject().GetComponentsInChildren<ItemElement>(true))
            if (cell->item.obj.name == "clothing/" + name)
                if (Transform *badge = cell->transform().Find("ItemPurchased/Worn")) return badge->gameObject().activeSelf();
        ADD_FAILURE() << "no cell with a badge for clothing/" << name;
        return false;
    }
    /// Objects in the dummy's hierarchy.
    int DummyObjects() {
        int n = 0;
        std::vector<Transform *> open{&a.dummy().transform()};
        while (!open.empty()) {
            Transform *t = open.back();
            open.pop_back();
            ++n;
            for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
        }
        return n;
    }

    ArenaGame a;
};

TEST_F(Wardrobe, APieceTakesItsSlotAndLeavesTheOthersAlone) {
    struct Case {
        const char *first, *second;
        clothing_category slot;
    };
    const Case cases[] = {
        {"tshirt", "hoodie", clothing_category::body},     {"hoodie", "hoodie", clothing_category::body},
        {"shorts", "trousers", clothing_category::hips_legs}, {"sneakers", "boots", clothing_category::foots},
        {"cap", "helmet", clothing_category::head},          {"tshirt", "cape", clothing_category::body},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        wardrobe().TakeOffAll();
        a.RunFrames(1);
        // Something in another slot, which neither change may touch.
        const bool feet = c.slot == clothing_category::foots;
        SceneObject *other = Wear(feet ? "cap" : "sneakers");
        SceneObject *first = Wear(c.first);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(wardrobe().Worn(c.slot), first);
        SceneObject *second = Wear(c.second);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(second, first) << "the same piece twice is a fresh copy";
        EXPECT_EQ(Pieces(c.slot), 1) << "never two pieces of one slot";
        EXPECT_EQ(wardrobe().Worn(c.slot), second);
        EXPECT_EQ(wardrobe().Worn(feet ? clothing_category::head : clothing_category::foots), other);
        EXPECT_TRUE(DummyBones::InDummy(second->transform())) << "hangs on the dummy";
        EXPECT_TRUE(WornBadge(c.second)) << "its cell says it is worn";
        if (std::string(c.first) != c.second) {
            EXPECT_FALSE(WornBadge(c.first)) << "the piece taken off still says worn";
        }
    }
}

TEST_F(Wardrobe, NothingIsPutOnWhileTheDummyIsDown) {
    for (PuppetBehaviour::State state : {PuppetBehaviour::State::Unpinned, PuppetBehaviour::State::GetUp}) {
        a.dummy().puppet->SetState(state);
        EXPECT_EQ(wardrobe().PutOn(Template("tshirt")), nullptr);
        a.RunFrames(1);
        EXPECT_EQ(Pieces(clothing_category::body), 0);
        EXPECT_EQ(wardrobe().Worn(clothing_category::body), nullptr);
    }
}

TEST_F(Wardrobe, SkinnedClothingBendsWithTheDummysBonesLikeItsOwnSkin) {
    // A piece cut exactly like the dummy's skin (the same vertices and weights), modelled on its own
    // copy of the skeleton: bound by name, it must land on the skin at any pose.
    SkinnedMeshRenderer *skin = DummyBones::Skin(a.scene());
    ASSERT_NE(skin, nullptr);
    SceneObject *piece = Wear("tshirt");
    ASSERT_NE(piece, nullptr);
    SkinnedMeshRenderer *cloth = piece->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(cloth, nullptr);
    ASSERT_EQ(cloth->bones.size(), static_cast<size_t>(DummyMesh::kBoneCount));
    for (int b = 0; b < DummyMesh::kBoneCount; ++b)
        EXPECT_EQ(cloth->bones[static_cast<size_t>(b)].Get(), skin->bones[static_cast<size_t>(b)].Get()) << DummyMesh::BonePath(b);

    // A copy of the skin's mesh on a fresh piece: bind to its own skeleton, then to the dummy's.
    SceneObject &probe = a.scene().Instantiate(*Template("tshirt"), a.dummy().transform().position(),
                                               Quaternion::Euler(0.0f, 180.0f, 0.0f));
    SkinnedMeshRenderer *mirror = probe.GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(mirror, nullptr);
    mirror->mesh = skin->mesh;
    mirror->BindToCurrentPose();
    a.RunFrames(2);
    ASSERT_EQ(mirror->bones.size(), skin->bones.size());

    Transform *elbow = skin->bones[DummyMesh::kArmLowL].Get();
    Transform *knee = skin->bones[DummyMesh::kLegLowR].Get();
    for (float bend : {0.0f, -60.0f, -145.0f}) {
        elbow->SetLocalRotation(Quaternion::Euler(bend, 0.0f, 0.0f));
        knee->SetLocalRotation(Quaternion::Euler(-bend * 0.7f, 0.0f, 0.0f));
        skin->Skin();
        mirror->Skin();
        const std::vector<Vector3> &want = skin->WorldVertices();
        const std::vector<Vector3> &got = mirror->WorldVertices();
        ASSERT_EQ(want.size(), got.size());
        float worst = 0.0f;
        for (size_t v = 0; v < want.size(); ++v) worst = std::max(worst, Vector3::Distance(want[v], got[v]));
        EXPECT_LT(worst, 0.001f) << "elbow at " << bend << "°";
    }
}

TEST_F(Wardrobe, BonesAreBoundByNameToTheDummyThenToTheExtraBonesAndTheRestLeftUnbound) {
    SceneObject &piece = a.scene().CreateObject("Piece");
    auto bone = [&](const char *name) -> Transform * { return &a.scene().CreateObject(name, &piece.transform()).transform(); };
    Transform *armL = bone("ArmL"), *hips = bone("Hips"), *tip = bone("CapeTip"), *stray = bone("Tail");
    SkinnedMeshRenderer &mesh = piece.AddComponent<SkinnedMeshRenderer>();
    mesh.bones = {armL, hips, tip, stray};
    ClothingExtraBones &clothing = piece.AddComponent<ClothingExtraBones>();
    clothing.targetSkinnedMesh = &mesh;
    clothing.extraBones = {tip};
    clothing.AttachClothing();
    ASSERT_EQ(clothing.newBones.size(), 4u);
    EXPECT_EQ(clothing.newBones[0].Get(), DummyBones::Skin(a.scene())->bones[DummyMesh::kArmL].Get());
    EXPECT_EQ(clothing.newBones[1].Get(), DummyBones::Skin(a.scene())->bones[DummyMesh::kHips].Get());
    EXPECT_EQ(clothing.newBones[2].Get(), tip) << "its own extra bone";
    EXPECT_EQ(clothing.newBones[3].Get(), nullptr) << "a name neither has stays unbound";
}

TEST_F(Wardrobe, TakingOffTheCapeLeavesNothingOfItInTheScene) {
    const int before = DummyObjects();
    const size_t objects = a.scene().objectCount();
    SceneObject *cape = Wear("cape");
    ASSERT_NE(cape, nullptr);
    a.RunFrames(10);
    EXPECT_GT(DummyObjects(), before);
    cape->GetComponent<ClothingObject>()->DestroyClothingObjects();
    a.RunFrames(2);
    EXPECT_EQ(DummyObjects(), before);
    EXPECT_EQ(a.scene().objectCount(), objects) << "the loose parts that hung in the world went too";
    EXPECT_EQ(wardrobe().Worn(clothing_category::body), nullptr);
}

TEST_F(Wardrobe, TheCapeSwingsThroughAThousandHardHitsAndNeverFliesOff) {
    a.game().StartGame(0);
    a.RunSeconds(0.5f);
    a.dummy().SetHealth(1.0e9f);  // the storm must not end the stage
    SceneObject *cape = Wear("cape");
    ASSERT_NE(cape, nullptr);
    a.RunSeconds(1.0f);
    std::vector<RigidBody *> loose;
    for (const char *name : {"CapeMid", "CapeLow"}) {
        SceneObject *o = a.scene().Find(std::string(name) + "(Clone)") ? a.scene().Find(std::string(name) + "(Clone)")
                                                                         : a.scene().Find(name);
        ASSERT_NE(o, nullptr) << name;
        loose.push_back(o->GetComponent<RigidBody>());
        ASSERT_NE(loose.back(), nullptr);
    }
    HingeJoint *hinge = loose[0]->gameObject().GetComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    ASSERT_NE(hinge->connectedBody.Get(), nullptr) << "held to the dummy's body";

    std::vector<MuscleHitRelay *> muscles = a.scene().FindObjectsOfType<MuscleHitRelay>();
    ASSERT_FALSE(muscles.empty());
    Random::InitState(18);
    float lowest = 0.0f, highest = 0.0f, farthest = 0.0f;
    const Transform &spine = hinge->connectedBody->transform();
    for (int hit = 0; hit < 1000; ++hit) {
        MuscleHitRelay &m = *muscles[static_cast<size_t>(Random::Range(0, static_cast<int>(muscles.size())))];
        const Vector3 dir = Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-0.2f, 1.0f), Random::Range(-1.0f, 1.0f)).normalized();
        m.Hit(Random::Range(0.0f, 1.0f), dir * Random::Range(20.0f, 400.0f), m.transform().position());
        a.RunFrames(hit % 7 == 0 ? 6 : 1);
        for (RigidBody *b : loose) {
            const Vector3 p = b->transform().position(), v = b->velocity();
            ASSERT_TRUE(std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z)) << "hit " << hit;
            farthest = std::max(farthest, Vector3::Distance(p, spine.position()));
        }
        lowest = std::min(lowest, hinge->angle());
        highest = std::max(highest, hinge->angle());
    }
    EXPECT_LT(farthest, 1.6f) << "a loose part left the dummy";
    EXPECT_GT(highest - lowest, 15.0f) << "the cape hung stiff instead of swinging";
    EXPECT_EQ(wardrobe().Worn(clothing_category::body), cape);
}

TEST_F(Wardrobe, OpeningBringsTheCameraCloseAndClosingPutsItBack) {
    Camera *camera = Camera::main(a.scene());
    ASSERT_NE(camera, nullptr);
    const Vector3 home = camera->transform().position();
    const float fov = camera->fieldOfView;
    // A block lying in the arena: dressing starts on a clear floor.
    const arena::Template block = a.scene().GetSystem<TemplateLibrary>()->Get("items/block");
    ASSERT_TRUE(block);
    SceneObject &lying = a.scene().Instantiate(block, Vector3(1.0f, 0.3f, 1.0f), Quaternion::identity);
    const Ref<SceneObject> lyingRef(&lying);
    UiPanels &panels = *UiPanels::Find(a.scene());
    panels.ShowElement("WardrobeMenu", "MenuUI");
    a.RunSeconds(1.0f);
    EXPECT_TRUE(wardrobe().isOpen());
    EXPECT_FALSE(lyingRef.Get()) << "the arena was not cleared of items";
    EXPECT_LT(Vector3::Distance(camera->transform().position(), wardrobe().cameraPosition), 0.01f);
    EXPECT_FALSE(camera->gameObject().GetComponent<CameraFollow>()->enabled()) << "the follow would pull it away";
    EXPECT_LT(Vector3::Distance(a.dummy().CharacterModel->position(), wardrobe().dummyPosition), 0.05f);
    const Vector3 facing = a.dummy().CharacterModel->forward();
    EXPECT_LT(facing.z, -0.9f) << "the dummy faces the camera";

    panels.HideElement("WardrobeMenu", "MenuUI");
    a.RunSeconds(1.0f);
    EXPECT_FALSE(wardrobe().isOpen());
    EXPECT_LT(Vector3::Distance(camera->transform().position(), home), 0.05f);
    EXPECT_TRUE(camera->gameObject().GetComponent<CameraFollow>()->enabled());
    EXPECT_TRUE(camera->gameObject().GetComponent<CameraFit>()->enabled());
    EXPECT_NEAR(camera->fieldOfView, fov, 0.5f);
}

TEST_F(Wardrobe, TheOutfitIsOnAgainAfterARestartAndAStalePieceIsSkipped) {
    for (const char *name : {"披风", "长裤", "棒球帽"}) a.settings().SetInt(name, 1);  // owned
    Wear("cape");
    Wear("trousers");
    Wear("cap");
    a.settings().SetString(ProfileHandler::StoredKey(clothing_category::foots), "GlassSlippers");
    a.Restart();
    ASSERT_TRUE(a.started());
    a.RunFrames(3);
    auto worn = [&](clothing_category c) -> std::string {
        const SceneObject *o = wardrobe().Worn(c);
        return o ? o->name : "";
    };
    EXPECT_EQ(worn(clothing_category::body), "Cape(Clone)");
    EXPECT_EQ(worn(clothing_category::hips_legs), "Trousers(Clone)");
    EXPECT_EQ(worn(clothing_category::head), "Cap(Clone)");
    EXPECT_EQ(worn(clothing_category::foots), "");
    EXPECT_EQ(a.log.CountContaining({"GlassSlippers", "not in the wardrobe"}), 1) << "the stale piece is reported";
}

}  // namespace
}  // namespace arena
