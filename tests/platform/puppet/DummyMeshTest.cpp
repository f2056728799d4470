// The dummy's skin: sound geometry, outward faces, weights that add up, a face, and bones that bend it.
#include "platform/puppet/DummyMesh.h"
#include "support/StandingJoints.h"

#include "PuppetArena.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace arena {
namespace {

DummyMesh::Joints Standing() { return test::StandingJoints(); }

TEST(DummyMesh, IsSoundGeometryWhoseWeightsAddUpToOneOnKnownBones) {
    const Mesh m = DummyMesh::Build(Standing());
    std::string error;
    ASSERT_TRUE(m.Validate(error)) << error;
    ASSERT_EQ(m.boneWeights.size(), m.vertices.size());
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    EXPECT_GT(m.triangleCount(), 2000u);
    for (const BoneWeights &w : m.boneWeights) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            sum += w.weights[k];
            // A slot with zero weight has no effect on the vertex, so its bone index is left
            // unchecked.
            if (w.weights[k] > 0.0f) {
                EXPECT_LT(w.bones[k], DummyMesh::kBoneCount);
            }
        }
        // Skinning sums the bones' results by weight, so a total of 0.9 would draw the vertex a
        // tenth of the way towards the origin.
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
    const Bounds b = m.ComputeBounds();
    EXPECT_NEAR(b.min().y, 0.0f, 0.02f) << "the soles touch the ground";
    EXPECT_NEAR(b.max().y, 1.78f, 0.04f) << "a person's height";
}

TEST(DummyMesh, EveryTriangleFacesTheWayItsNormalsPoint) {
    const Mesh m = DummyMesh::Build(Standing());
    int wrong = 0;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const std::uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        const Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        // The cross product follows the winding order, and only its sign against the normals
        // matters, so neither side is normalized. A triangle with no area gives 0 and counts as
        // wrong.
        if (Vector3::Dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // And the normals point out of the body: every closed part (a shell of triangles sharing vertices) is
    // rounded, so its normals point away from its own middle.
    std::vector<std::uint32_t> group(m.vertices.size());
    // Disjoint sets: each vertex starts as its own root, and the triangles then join their
    // corners, leaving one root for each shell.
    for (std::uint32_t v = 0; v < group.size(); ++v) group[v] = v;
    // Follows links up to the root and shortens the path on the way, which keeps later lookups
    // quick.
    auto find = [&](std::uint32_t v) {
        while (group[v] != v) v = group[v] = group[group[v]];
        return v;
    };
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        group[find(m.triangles[t + 1])] = find(m.triangles[t]);
        group[find(m.triangles[t + 2])] = find(m.triangles[t]);
    }
    std::vector<Vector3> middle(m.vertices.size());
    std::vector<int> count(m.vertices.size(), 0);
    for (std::uint32_t v = 0; v < group.size(); ++v) {
        // Sums collect at the root's index only; entries of other vertices stay zero and are never
        // read.
        middle[find(v)] += m.vertices[v];
        ++count[find(v)];
    }
    // Flat decals (the target marks) face one way throughout and the smile curves round the head: neither
    // has a middle inside it to point away from, so only the body's rounded parts are held to this.
    std::vector<bool> flat(m.vertices.size(), true);
    // One normal more than about 8 degrees away from the root's normal is enough to mark the whole
    // shell as rounded.
    for (std::uint32_t v = 0; v < group.size(); ++v)
        if (Vector3::Dot(m.normals[v], m.normals[find(v)]) < 0.99f) flat[find(v)] = false;
    int inward = 0, shells = 0;
    for (std::uint32_t v = 0; v < group.size(); ++v) {
        const std::uint32_t g = find(v);
        // Counted before the skip below, so flat and small shells are part of the total.
        if (g == v) ++shells;
        // Shells under 120 vertices are passed over even when they are not flat.
        if (flat[g] || count[g] < 120) continue;
        const Vector3 centre = middle[g] / static_cast<float>(count[g]);
        // The small negative margin lets a normal at right angles to the offset pass despite
        // rounding.
        if (Vector3::Dot(m.normals[v], m.vertices[v] - centre) < -1e-4f) ++inward;
    }
    EXPECT_GT(shells, 20) << "made of many rounded parts";
    EXPECT_EQ(inward, 0);
}

TEST(DummyMesh, HasAFaceOnTheFrontOfItsHead) {
    const Mesh m = DummyMesh::Build(Standing());
    int dark = 0, darkBehind = 0, marks = 0;
    for (size_t v = 0; v < m.vertices.size(); ++v) {
        // Keeps vertices that belong wholly to the head; any blended with another bone are left
        // out.
        if (m.boneWeights[v].bones[0] != DummyMesh::kHead || m.boneWeights[v].weights[0] < 1.0f) continue;
        const Color &c = m.colors[v];
        const Vector3 &p = m.vertices[v];
        const bool ink = c.r < 0.1f && c.g < 0.1f && c.b < 0.1f;
        if (ink && p.z > 0.09f) ++dark;
        // The front of the head is +z. Only a narrow strip down the middle of the back is checked,
        // so dark paint on the sides does not count.
        if (ink && p.z < -0.05f && std::fabs(p.x) < 0.05f) ++darkBehind;
        if (c.r > 0.9f && c.g > 0.8f && c.b < 0.2f) ++marks;
    }
    EXPECT_GT(dark, 50) << "eyes and a smile";
    EXPECT_EQ(darkBehind, 0) << "nothing painted on the back of the head";
    EXPECT_GT(marks, 10) << "the yellow target quarters";
}

TEST(DummyMesh, TheSkinBendsWithTheBonesOnTheRealDummy) {
    PuppetArena a;
    ASSERT_TRUE(a.loaded());
    SkinnedMeshRenderer &skin = *a.scene().FindWithTag("DummyMesh")->GetComponent<SkinnedMeshRenderer>();
    Puppet &p = a.puppet();
    p.mode = Puppet::Mode::Kinematic;  // so nothing but this test moves the bones
    a.test().RunFrames(2);
    Transform &forearm = *p.muscles[static_cast<size_t>(p.FindMuscle("ArmLowR"))].target;
    skin.Skin();
    // Must be a copy, since the second Skin call may overwrite the renderer's own vertices; after
    // can stay a reference because nothing skins again.
    const std::vector<Vector3> before = skin.WorldVertices();
    // Multiplying on the right turns the forearm about its own x axis, whatever way the upper arm
    // points.
    forearm.SetLocalRotation(forearm.localRotation() * Quaternion::Euler(-90, 0, 0));
    skin.Skin();
    const std::vector<Vector3> &after = skin.WorldVertices();
    const Mesh &m = *skin.mesh;
    // Tracks the hand vertex that moved least and the head vertex that moved most, so the limits
    // hold for each vertex checked. With Standing's lengths the wrist is 0.25 from the elbow, and
    // a quarter turn moves it about 0.35, well over 0.15.
    float handMoved = 1e9f, headMoved = 0.0f;
    for (size_t v = 0; v < m.vertices.size(); ++v) {
        const BoneWeights &w = m.boneWeights[v];
        const float d = Vector3::Distance(before[v], after[v]);
        if (w.bones[0] == DummyMesh::kHandR && w.weights[0] == 1.0f) handMoved = std::min(handMoved, d);
        if (w.bones[0] == DummyMesh::kHead && w.weights[0] == 1.0f) headMoved = std::max(headMoved, d);
    }
    EXPECT_GT(handMoved, 0.15f) << "the hand swings up with the forearm";
    EXPECT_LT(headMoved, 1e-5f);
}

// The garments are built from the very same shapes: the skin must not drift while they share them.
TEST(DummyMesh, KeepsItsShapeVertexForVertex) {
    const Mesh m = DummyMesh::Build(Standing());
    double position = 0, normal = 0, colour = 0, weight = 0;
    for (size_t v = 0; v < m.vertices.size(); ++v) {
        const Vector3 &p = m.vertices[v], &n = m.normals[v];
        position += (v % 7 + 1) * (p.x + 2.0 * p.y + 3.0 * p.z);
        normal += (v % 5 + 1) * (n.x - 2.0 * n.y + 3.0 * n.z);
        colour += (v % 3 + 1) * (m.colors[v].r + 2.0 * m.colors[v].g + 3.0 * m.colors[v].b);
        for (int k = 0; k < 4; ++k) weight += (k + 1) * m.boneWeights[v].weights[k] * (m.boneWeights[v].bones[k] + 1);
    }
    double winding = 0;
    for (size_t t = 0; t < m.triangles.size(); ++t) winding += static_cast<double>((t % 11 + 1) * m.triangles[t]);
    EXPECT_EQ(m.vertices.size(), 4703u);
    EXPECT_EQ(m.triangles.size(), 22548u);
    EXPECT_NEAR(position, 40607.7883, 0.01);
    EXPECT_NEAR(normal, 431.1570, 0.01);
    EXPECT_NEAR(colour, 26606.2105, 0.01);
    EXPECT_NEAR(weight, 42836.1723, 0.01);
    EXPECT_EQ(winding, 316023232.0);
}

}  // namespace
}  // namespace arena
