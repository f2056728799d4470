// CPU skinning: vertices ride on their bones from the pose they were bound in.
#include "platform/graphics/SkinnedMeshRenderer.h"

#include "platform/math/MathExpect.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace arena {
namespace {

// Hangs a four-vertex mesh on two bones and checks where vertices and normals end up when the
// bones are moved, turned or destroyed. SetUp builds the hierarchy and connects mesh and bones;
// unless a test gives bind poses itself, the pose at the first frame is the one the mesh is bound
// in, so tests run a frame before they move a bone. Skinning happens on reading and at most once a
// frame, so a moved bone shows only after another frame has run.
BoneWeights Weights(std::uint16_t a, float wa, std::uint16_t b = 0, float wb = 0.0f) {
    BoneWeights w;
    // Unused slots name bone 0 with weight 0, so they add nothing.
    w.bones = {a, b, 0, 0};
    w.weights = {wa, wb, 0.0f, 0.0f};
    return w;
}

/// A two-bone arm: the shoulder at the body's origin, the forearm bone one unit out along x.
/// Vertex 0 is on the shoulder, 1 on the forearm, 2 half on each, 3 on neither.
class SkinningTest : public ::testing::Test {
protected:
    void SetUp() override {
        body = &world.Create("Body");
        body->transform().SetPosition(Vector3(0, 1, 0));
        shoulder = &world.Create("Shoulder", body);
        forearm = &world.Create("Forearm", shoulder);
        forearm->transform().SetLocalPosition(Vector3(1, 0, 0));

        auto mesh = std::make_shared<Mesh>();
        // Vertex 1 lies one unit beyond the forearm's joint, so a turn of that bone moves it and
        // not just a shift.
        mesh->vertices = {{0, 0, 0}, {2, 0, 0}, {1, 0.5f, 0}, {0, 2, 0}};
        mesh->normals = {Vector3::up, Vector3::up, Vector3::up, Vector3::up};
        mesh->boneWeights = {Weights(0, 1), Weights(1, 1), Weights(0, 0.5f, 1, 0.5f), Weights(0, 0)};
        mesh->triangles = {0, 1, 2, 0, 2, 3};

        SceneObject &skinObject = world.Create("Skin", body);
        skin = &skinObject.AddComponent<SkinnedMeshRenderer>();
        skin->mesh = mesh;
        // The order matters: the indices given to Weights point into this list, 0 for the shoulder
        // and 1 for the forearm.
        skin->bones = {Ref<Transform>(shoulder->transform()), Ref<Transform>(forearm->transform())};
    }

    Vector3 Vertex(int i) const { return skin->WorldVertices()[static_cast<size_t>(i)]; }

    TestScene world;
    SceneObject *body = nullptr, *shoulder = nullptr, *forearm = nullptr;
    SkinnedMeshRenderer *skin = nullptr;
};

TEST_F(SkinningTest, AtTheBindPoseVerticesSitWhereTheMeshPutsThem) {
    world.RunFrames(1);
    ASSERT_EQ(skin->WorldVertices().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(VectorNear(Vertex(i), skin->transform().TransformPoint(skin->mesh->vertices[static_cast<size_t>(i)]), 1e-5f));
}

TEST_F(SkinningTest, AVertexMovesWithItsBone) {
    world.RunFrames(1);
    const Vector3 onForearm = forearm->transform().InverseTransformPoint(Vertex(1));
    forearm->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    forearm->transform().SetLocalPosition(Vector3(1, 0.25f, 0));
    world.RunFrames(1);
    // The vertex keeps its offset of (1, 0, 0) from the joint. The joint moves to (1, 1.25, 0) and
    // the quarter turn points the offset up, so the vertex lands at (1, 2.25, 0).
    EXPECT_TRUE(VectorNear(Vertex(1), forearm->transform().TransformPoint(onForearm), 1e-5f));
    EXPECT_TRUE(VectorNear(Vertex(0), Vector3(0, 1, 0), 1e-5f)) << "the shoulder did not move";
    EXPECT_GT((Vertex(1) - Vector3(2, 1, 0)).magnitude(), 0.5f) << "the forearm vertex stayed put";
}

TEST_F(SkinningTest, SharedVertexMovesByTheWeightedPartOfEachBone) {
    world.RunFrames(1);
    const Vector3 before = Vertex(2);
    forearm->transform().SetLocalPosition(Vector3(1, 0.8f, 0));
    world.RunFrames(1);
    // Half of the forearm's rise of 0.8 is 0.4; the shoulder holds the other half still.
    EXPECT_TRUE(VectorNear(Vertex(2) - before, Vector3(0, 0.4f, 0), 1e-5f));
}

TEST_F(SkinningTest, MovingTheWholeRigCarriesEveryVertex) {
    world.RunFrames(1);
    const Vector3 v1 = Vertex(1), v3 = Vertex(3);
    body->transform().SetPosition(Vector3(5, 1, -2));
    world.RunFrames(1);
    EXPECT_TRUE(VectorNear(Vertex(1), v1 + Vector3(5, 0, -2), 1e-5f));
    EXPECT_TRUE(VectorNear(Vertex(3), v3 + Vector3(5, 0, -2), 1e-5f)) << "an unweighted vertex follows the renderer";
}

TEST_F(SkinningTest, NormalsTurnWithTheBone) {
    world.RunFrames(1);
    forearm->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    world.RunFrames(1);
    // Normals take only the bone's rotation, so up becomes -x here.
    EXPECT_TRUE(VectorNear(skin->worldNormals()[1], forearm->transform().rotation() * Vector3::up, 1e-5f));
    EXPECT_TRUE(VectorNear(skin->worldNormals()[0], Vector3::up, 1e-5f));
}

TEST_F(SkinningTest, AVanishedBoneLeavesItsVerticesWhereTheyWere) {
    forearm->transform().SetLocalPosition(Vector3(1, 0, 0));
    // Binds the mesh with the forearm at its original height; without this frame the raised pose
    // below would become the bind pose.
    world.RunFrames(1);
    forearm->transform().SetLocalPosition(Vector3(1, 1, 0));
    world.RunFrames(1);
    const Vector3 last = Vertex(1);
    world.scene().Destroy(*forearm);
    // The destruction has to take effect before the shoulder moves, or the forearm would still
    // carry its vertex along.
    world.RunFrames(2);
    shoulder->transform().SetLocalPosition(Vector3(0, 3, 0));
    world.RunFrames(1);
    EXPECT_TRUE(VectorNear(Vertex(1), last, 1e-5f));
    EXPECT_TRUE(VectorNear(Vertex(0), Vector3(0, 4, 0), 1e-5f));
}

TEST_F(SkinningTest, GivenBindPosesWinOverTheCurrentPose) {
    // Modelled with the forearm one unit higher than it stands now: vertex 1 drops by one.
    const Matrix4x4 self = skin->transform().localToWorldMatrix();
    const Matrix4x4 modelledForearm = Matrix4x4::TRS(Vector3(1, 2, 0), Quaternion::identity, Vector3::one);
    // Each matrix leads from mesh space to world to the bone, in the order of `bones`. Vertex 1
    // stands at (2, 1, 0), which is (1, -1, 0) from the modelled forearm; applied to the real
    // joint at (1, 1, 0) that gives (2, 0, 0).
    skin->SetBindPoses({shoulder->transform().worldToLocalMatrix() * self, modelledForearm.inverse() * self});
    world.RunFrames(1);
    EXPECT_TRUE(VectorNear(Vertex(1), Vector3(2, 0, 0), 1e-5f));
    EXPECT_TRUE(VectorNear(Vertex(0), Vector3(0, 1, 0), 1e-5f));
}

TEST_F(SkinningTest, FramesReuseTheVertexBuffersAndSkinOnlyWhenRead) {
    world.RunFrames(1);
    const Vector3 *data = skin->WorldVertices().data();
    const auto version = skin->skinVersion();
    forearm->transform().SetLocalPosition(Vector3(1, 1, 0));
    world.RunFrames(5);
    EXPECT_EQ(skin->skinVersion(), version) << "nobody looked: a headless frame pays no skinning";
    for (int i = 0; i < 5; ++i) {
        world.RunFrames(1);
        // An unchanged address shows that the buffer is refilled in place and not allocated anew
        // each frame.
        EXPECT_EQ(skin->WorldVertices().data(), data);
        // A second read in the same frame, which must not raise the version again.
        skin->WorldVertices();
    }
    EXPECT_EQ(skin->skinVersion(), version + 5) << "once a frame, however often it is read";
    skin->EnsureSkinned();
    EXPECT_EQ(skin->skinVersion(), version + 5) << "already skinned this frame";
}

}  // namespace
}  // namespace arena
