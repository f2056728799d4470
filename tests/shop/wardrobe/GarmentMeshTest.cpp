// Garments cut from the dummy's own shapes: sound meshes for every region, cloth that stays just outside
// the skin at the joints' limits, hems where a shell stops, faults for nonsense, and the same mesh for a
// picture of a template as for a worn copy.
#include "shop/wardrobe/GarmentMesh.h"
#include "support/StandingJoints.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/math/Quaternion.h"
#include "shop/ShopComponents.h"
#include "shop/wardrobe/GarmentSkin.h"
#include "support/ScratchData.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace arena {
namespace {

using Part = DummyMesh::Part;

DummyMesh::Joints Standing() { return test::StandingJoints(); }

const std::vector<Vector3> kChain = {{0, 1.2f, -0.2f}, {0, 0.95f, -0.2f}, {0, 0.7f, -0.2f}};

GarmentShell Shell(GarmentRegion region, float from, float to) {
    GarmentShell s;
    s.region = region;
    s.from = from;
    s.to = to;
    return s;
}

// One shell of every region, with its options, and open ends in the middle of a span.
std::vector<std::pair<std::string, GarmentShell>> EveryRegion() {
    GarmentShell striped = Shell(GarmentRegion::Trunk, 0.3f, 1.0f);
    striped.secondColor = Color::white;
    striped.stripes = 3;
    GarmentShell cap = Shell(GarmentRegion::HeadTop, 0.0f, 0.45f);
    cap.brim = 0.07f;
    cap.brimAngle = 140.0f;
    GarmentShell hood = Shell(GarmentRegion::HeadTop, 0.0f, 0.7f);
    hood.opening = 110.0f;
    GarmentShell hat = Shell(GarmentRegion::HeadTop, 0.0f, 0.4f);
    hat.brim = 0.05f;
    GarmentShell shoes = Shell(GarmentRegion::Feet, 0, 1);
    shoes.secondColor = Color::black;
    GarmentShell cape = Shell(GarmentRegion::Cape, 0, 1);
    cape.length = 0.9f;
    GarmentShell scarf = Shell(GarmentRegion::ScarfTail, 0, 1);
    scarf.length = 0.35f;
    scarf.width = 0.09f;
    return {
        {"trunk, pelvis only", Shell(GarmentRegion::Trunk, 0.0f, 0.3f)},
        {"trunk, striped shirt", striped},
        {"neck", Shell(GarmentRegion::Neck, 0.0f, 0.6f)},
        {"cap with a front brim", cap},
        {"hood", hood},
        {"hat with a brim all round", hat},
        {"short sleeves", Shell(GarmentRegion::UpperArms, 0.0f, 0.45f)},
        {"forearms, mid", Shell(GarmentRegion::Forearms, 0.2f, 0.8f)},
        {"thighs", Shell(GarmentRegion::Thighs, 0.0f, 1.0f)},
        {"boot tops", Shell(GarmentRegion::Shins, 0.55f, 1.0f)},
        {"shoes", shoes},
        {"cape", cape},
        {"scarf tail", scarf},
    };
}

TEST(GarmentMesh, EveryRegionIsSoundGeometryOnKnownBonesFacingOut) {
    const DummyMesh::Joints j = Standing();
    const int bones = DummyMesh::kBoneCount + static_cast<int>(kChain.size());
    for (const auto &[name, shell] : EveryRegion()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(shell.Faults().empty());
        const GarmentMesh::Built g = GarmentMesh::Build(j, {shell}, kChain);
        const Mesh &m = g.mesh;
        std::string error;
        ASSERT_TRUE(m.Validate(error)) << error;
        EXPECT_GT(m.triangleCount(), 20u);
        ASSERT_EQ(m.boneWeights.size(), m.vertices.size());
        ASSERT_EQ(m.colors.size(), m.vertices.size());
        ASSERT_EQ(g.covers.size(), m.vertices.size());
        bool chainUsed = false;
        for (const BoneWeights &w : m.boneWeights) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += w.weights[k];
                if (w.weights[k] > 0.0f) {
                    EXPECT_LT(w.bones[k], bones);
                    chainUsed = chainUsed || w.bones[k] >= DummyMesh::kBoneCount;
                }
            }
            EXPECT_NEAR(sum, 1.0f, 1e-5f);
        }
        EXPECT_EQ(chainUsed, shell.loose()) << "only the loose cloth hangs on the chain";
        int wrong = 0;
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            const std::uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
            const Vector3 face = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
            if (Vector3::Dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Linear-blend skinning of the 16 bones about their joints, each turned by its own local rotation.
class Pose {
public:
    Pose(const DummyMesh::Joints &j, const std::map<int, Vector3> &euler) {
        const std::array<Vector3, DummyMesh::kBoneCount> bind = {
            j.hips, j.spine, j.chest, j.head, j.shoulder[0], j.elbow[0], j.wrist[0], j.shoulder[1], j.elbow[1], j.wrist[1],
            j.hip[0], j.knee[0], j.ankle[0], j.hip[1], j.knee[1], j.ankle[1]};
        for (int b = 0; b < DummyMesh::kBoneCount; ++b) {
            const std::string_view path = DummyMesh::BonePath(b);
            int parent = -1;
            for (int p = 0; p < b; ++p)
                if (path.rfind('/') != std::string_view::npos && DummyMesh::BonePath(p) == path.substr(0, path.rfind('/'))) parent = p;
            const auto turn = euler.find(b);
            const Quaternion local = turn == euler.end() ? Quaternion::identity : Quaternion::Euler(turn->second.x, turn->second.y, turn->second.z);
            if (parent < 0) {
                m_rotation[b] = local;
                m_position[b] = bind[b];
            } else {
                m_rotation[b] = m_rotation[parent] * local;
                m_position[b] = m_position[parent] + m_rotation[parent] * (bind[b] - bind[parent]);
            }
            m_bind[b] = bind[b];
        }
    }

    void Skin(const Mesh &m, std::uint32_t v, Vector3 &p, Vector3 &n) const {
        p = n = Vector3::zero;
        for (int k = 0; k < 4; ++k) {
            const float w = m.boneWeights[v].weights[k];
            if (w <= 0.0f) continue;
            const int b = m.boneWeights[v].bones[k];
            p += (m_position[b] + m_rotation[b] * (m.vertices[v] - m_bind[b])) * w;
            n += m_rotation[b] * m.normals[v] * w;
        }
        n.Normalize();
    }

private:
    std::array<Quaternion, DummyMesh::kBoneCount> m_rotation;
    std::array<Vector3, DummyMesh::kBoneCount> m_position, m_bind;
};

// The joints at their limits (the dummy's ConfigurableJoint ranges: x bends, y twists, z swings sideways).
const std::vector<std::pair<std::string, std::map<int, Vector3>>> kLimits = {
    {"bind pose", {}},
    {"elbows and knees bent fully",
     {{DummyMesh::kArmLowL, {-145, 0, 0}}, {DummyMesh::kArmLowR, {-145, 0, 0}}, {DummyMesh::kLegLowL, {145, 0, 0}}, {DummyMesh::kLegLowR, {145, 0, 0}}}},
    {"hips up, knees bent, feet pointed",
     {{DummyMesh::kLegL, {-110, 30, 40}}, {DummyMesh::kLegR, {-110, -30, -40}}, {DummyMesh::kLegLowL, {145, 0, 0}},
      {DummyMesh::kLegLowR, {145, 0, 0}}, {DummyMesh::kFootL, {-35, 10, 20}}, {DummyMesh::kFootR, {45, -10, -20}}}},
    {"legs back", {{DummyMesh::kLegL, {30, 0, -40}}, {DummyMesh::kLegR, {30, 0, 40}}}},
    {"arms up and out", {{DummyMesh::kArmL, {-170, 60, 0}}, {DummyMesh::kArmR, {0, -60, 90}}, {DummyMesh::kArmLowR, {-145, 20, 5}}}},
    {"arms back and across", {{DummyMesh::kArmL, {60, 0, -90}}, {DummyMesh::kArmR, {60, 0, 90}}, {DummyMesh::kArmLowL, {5, -20, -5}}}},
    {"spine bent forward, head down and turned",
     {{DummyMesh::kSpine, {50, 35, 25}}, {DummyMesh::kHead, {45, 60, 30}}}},
    {"spine back, head back", {{DummyMesh::kSpine, {-25, -35, -25}}, {DummyMesh::kHead, {-40, -60, -30}}}},
};

TEST(GarmentMesh, ClothStaysJustOutsideTheSkinItCoversAtTheJointsLimits) {
    const DummyMesh::Joints j = Standing();
    DummyMesh::Layout layout;
    const Mesh body = DummyMesh::Build(j, &layout);
    for (const auto &[name, shell] : EveryRegion()) {
        if (shell.loose()) continue;
        const GarmentMesh::Built g = GarmentMesh::Build(j, {shell}, kChain);
        int covered = 0;
        for (const auto &[poseName, euler] : kLimits) {
            SCOPED_TRACE(name + " at " + poseName);
            const Pose pose(j, euler);
            int inside = 0, far = 0;
            float worst = 1e9f;
            for (std::uint32_t v = 0; v < g.mesh.vertices.size(); ++v) {
                const GarmentMesh::Cover &c = g.covers[v];
                if (c.part == Part::Count) continue;
                ++covered;
                const std::uint32_t under = layout[static_cast<size_t>(c.part)] + c.index;
                ASSERT_LT(under, body.vertices.size());
                Vector3 cloth, skin, clothNormal, skinNormal;
                pose.Skin(g.mesh, v, cloth, clothNormal);
                pose.Skin(body, under, skin, skinNormal);
                const float out = Vector3::Dot(cloth - skin, skinNormal);
                worst = std::min(worst, out);
                if (out <= 0.0f) ++inside;
                if (Vector3::Distance(cloth, skin) > 2.0f * shell.thickness) ++far;
            }
            EXPECT_EQ(inside, 0) << "deepest " << worst;
            EXPECT_EQ(far, 0);
        }
        EXPECT_GT(covered, 100) << name;
    }
}

// Where the cloth stops part-way it turns in to the skin: the only open edges left lie on the skin.
TEST(GarmentMesh, OpenEndsAreHemmedDownToTheSkin) {
    const DummyMesh::Joints j = Standing();
    DummyMesh::Layout layout;
    const Mesh body = DummyMesh::Build(j, &layout);
    for (const auto &[name, shell] : EveryRegion()) {
        if (shell.loose() || shell.brim > 0.0f) continue;
        SCOPED_TRACE(name);
        const GarmentMesh::Built g = GarmentMesh::Build(j, {shell}, kChain);
        const Mesh &m = g.mesh;
        // Welded by place: the cloth's grid and its hems share edges only by position.
        std::map<std::tuple<long, long, long>, int> ids;
        std::vector<int> id(m.vertices.size());
        for (size_t v = 0; v < m.vertices.size(); ++v) {
            const Vector3 &p = m.vertices[v];
            const auto key = std::make_tuple(std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5));
            id[v] = ids.emplace(key, static_cast<int>(ids.size())).first->second;
        }
        std::map<std::pair<int, int>, std::pair<int, std::uint32_t>> edges;  // uses, a vertex on it
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                const std::uint32_t a = m.triangles[t + e], b = m.triangles[t + (e + 1) % 3];
                auto &entry = edges[std::minmax(id[a], id[b])];
                ++entry.first;
                entry.second = a;
            }
        int open = 0, lifted = 0;
        for (const auto &[edge, use] : edges) {
            if (use.first != 1) continue;
            ++open;
            const GarmentMesh::Cover &c = g.covers[use.second];
            const Vector3 &skin = body.vertices[layout[static_cast<size_t>(c.part)] + c.index];
            if (Vector3::Distance(m.vertices[use.second], skin) > 0.5f * shell.thickness) ++lifted;
        }
        EXPECT_EQ(lifted, 0) << "of " << open << " open edges";
        const bool endsInside = shell.region == GarmentRegion::Feet || (shell.region == GarmentRegion::Thighs && shell.from == 0);
        if (!endsInside) {
            EXPECT_GT(open, 0) << "a shell that stops part-way has a hem";
        }
    }
}

TEST(GarmentShell, NonsenseValuesAreFaultsOnTheirField) {
    struct Case {
        const char *what;
        GarmentShell shell;
        const char *field;
    };
    auto with = [](GarmentRegion r, auto change) {
        GarmentShell s;
        s.region = r;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"to below from", with(GarmentRegion::Forearms, [](GarmentShell &s) { s.from = 0.6f, s.to = 0.4f; }), "to"},
        {"an empty span", with(GarmentRegion::Trunk, [](GarmentShell &s) { s.from = s.to = 0.5f; }), "to"},
        {"from below 0", with(GarmentRegion::Thighs, [](GarmentShell &s) { s.from = -0.2f; }), "from"},
        {"no thickness", with(GarmentRegion::Trunk, [](GarmentShell &s) { s.thickness = 0.0f; }), "thickness"},
        {"a 20 cm coat", with(GarmentRegion::Trunk, [](GarmentShell &s) { s.thickness = 0.2f; }), "thickness"},
        {"a brim on a sleeve", with(GarmentRegion::UpperArms, [](GarmentShell &s) { s.brim = 0.05f; }), "brim"},
        {"negative stripes", with(GarmentRegion::Trunk, [](GarmentShell &s) { s.stripes = -1; }), "stripes"},
        {"a cape of no length", with(GarmentRegion::Cape, [](GarmentShell &s) { s.length = 0.0f; }), "length"},
        {"a scarf tail too wide", with(GarmentRegion::ScarfTail, [](GarmentShell &s) { s.width = 3.0f; }), "width"},
        {"a face opening all round", with(GarmentRegion::HeadTop, [](GarmentShell &s) { s.opening = 360.0f; }), "opening"},
    };
    for (const Case &c : cases) {
        const std::vector<GarmentShell::Fault> faults = c.shell.Faults();
        ASSERT_EQ(faults.size(), 1u) << c.what;
        EXPECT_EQ(faults[0].field, c.field) << c.what;
        EXPECT_FALSE(faults[0].message.empty());
        EXPECT_TRUE(GarmentMesh::Build(Standing(), {c.shell}, kChain).mesh.vertices.empty()) << c.what << " builds nothing";
    }
    for (const auto &[name, shell] : EveryRegion()) EXPECT_TRUE(shell.Faults().empty()) << name;
}

// A piece as the wardrobe makes it: its own copy of the skeleton, a cape bone, a garment on its root.
const char *kPiece = R"({ "name": "Cloak", "children": [
  { "name": "Skeleton", "children": [
    { "name": "Hips", "position": [0, 0.97, 0], "children": [
      { "name": "Spine", "position": [0, 0.1, 0], "children": [
        { "name": "Chest", "position": [0, 0.21, 0], "children": [
          { "name": "Head", "position": [0, 0.25, 0] },
          { "name": "Cape1", "position": [0, -0.1, -0.2] },
          { "name": "ArmL", "position": [-0.22, 0.19, 0], "children": [
            { "name": "ArmLowL", "position": [0, -0.28, 0], "children": [ { "name": "HandL", "position": [0, -0.25, 0] } ] } ] },
          { "name": "ArmR", "position": [0.22, 0.19, 0], "children": [
            { "name": "ArmLowR", "position": [0, -0.28, 0], "children": [ { "name": "HandR", "position": [0, -0.25, 0] } ] } ] } ] } ] },
      { "name": "LegL", "position": [-0.1, -0.05, 0], "children": [
        { "name": "LegLowL", "position": [0, -0.43, 0], "children": [ { "name": "FootL", "position": [0, -0.41, 0] } ] } ] },
      { "name": "LegR", "position": [0.1, -0.05, 0], "children": [
        { "name": "LegLowR", "position": [0, -0.43, 0], "children": [ { "name": "FootR", "position": [0, -0.41, 0] } ] } ] } ] } ] } ],
  "components": [
    { "type": "SkinnedMeshRenderer" },
    { "type": "GarmentSkin", "skeleton": "Skeleton", "chain": ["Skeleton/Hips/Spine/Chest/Cape1"],
      "shells": [ { "region": "Trunk", "from": 0.4, "to": 1, "color": [0.7, 0.1, 0.1] },
                  { "region": "Cape", "length": 0.7, "width": 0.4 } ] } ] })";

class GarmentPiece : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGraphicsComponents();
        RegisterShopComponents();
    }
    Template Load(const std::string &name, const std::string &text) {
        data.Write("templates/" + name + ".json", text);
        return SceneLoader::LibraryOf(scene, data.root).Get(name);
    }
    ScratchData data{"garment"};
    Scene scene;
};

TEST_F(GarmentPiece, APictureOfTheTemplateShowsTheMeshAWornCopyIsDressedIn) {
    const Template t = Load("cloak", kPiece);
    ASSERT_TRUE(t);
    const MeshHandle pictured = GarmentSkin::MeshFor(*t.prototype());
    ASSERT_TRUE(pictured);
    SceneObject &worn = scene.Instantiate(t, Vector3(3, 0, 2), Quaternion::Euler(0, 40, 0));
    const SkinnedMeshRenderer *renderer = worn.GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh);
    EXPECT_EQ(renderer->mesh, pictured) << "one shared mesh for the same joints and shells";
    ASSERT_EQ(renderer->bones.size(), static_cast<size_t>(DummyMesh::kBoneCount) + 1);
    EXPECT_EQ(renderer->bones[DummyMesh::kBoneCount]->gameObject().name, "Cape1");
    EXPECT_TRUE(renderer->bound());

    // Built afresh it is the same mesh too: the cache only saves work.
    DummyMesh::Joints j = Standing();
    const Mesh fresh = GarmentMesh::Build(j, worn.GetComponent<GarmentSkin>()->shells, {{0, 1.18f, -0.2f}}).mesh;
    ASSERT_EQ(fresh.vertices.size(), pictured->vertices.size());
    for (size_t v = 0; v < fresh.vertices.size(); ++v) ASSERT_LT(Vector3::Distance(fresh.vertices[v], pictured->vertices[v]), 1e-5f);

    // Other shells, another mesh.
    std::string other = kPiece;
    other.replace(other.find(R"("from": 0.4)"), 11, R"("from": 0.2)");
    const Template changed = Load("cloak2", other);
    ASSERT_TRUE(changed);
    const MeshHandle second = GarmentSkin::MeshFor(*changed.prototype());
    ASSERT_TRUE(second);
    EXPECT_NE(second, pictured);
    EXPECT_NE(second->vertices.size(), pictured->vertices.size());
}

TEST_F(GarmentPiece, AGarmentThatCannotBeBuiltIsALoadFaultNamingWhatIsMissing) {
    std::string text = kPiece;
    auto change = [&](const std::string &from, const std::string &to) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
    };
    change(R"("chain": ["Skeleton/Hips/Spine/Chest/Cape1"],)", "");
    change(R"("name": "FootR")", R"("name": "Toe")");
    change(R"("from": 0.4, "to": 1)", R"("from": 0.4, "to": 0.2)");
    change(R"({ "type": "SkinnedMeshRenderer" },)", "");
    data.Write("templates/broken.json", text);
    LoadFaults loadFaults;
    EXPECT_FALSE(data.Load(scene, R"({ "template": "broken" })", loadFaults));
    const std::string faults = ScratchData::Joined(loadFaults);
    for (const char *expected : {"SkinnedMeshRenderer", "has no bone Hips/LegR/LegLowR/FootR", "shells[0].to", "shells[1].region"})
        EXPECT_NE(faults.find(expected), std::string::npos) << expected << " in\n" << faults;
    EXPECT_EQ(faults.find("shells[0].from"), std::string::npos) << faults;
}

}  // namespace
}  // namespace arena
