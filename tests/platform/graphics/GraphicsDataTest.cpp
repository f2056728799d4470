// Graphics components as scene data writes them: builtin meshes with their parameters, textures from
// data/textures, materials, and the faults a designer sees for mistakes.
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/graphics/BuiltinMeshes.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/graphics/MeshRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace arena {
namespace {

// Writes a small scene file into a temporary folder, loads it through SceneLoader and inspects the
// resulting mesh renderers or the reported faults. SetUp registers the component types and creates
// the folders, which must happen before a test calls Load; Load then turns JSON fragments into a
// scene and refills the fault list. Tests reach the results by object name through Renderer, and
// print Faults when a load goes wrong. Derived fixtures add a table of mistakes and a PNG on disk,
// while the closing bounds test builds its scene in code.
class GraphicsDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGraphicsComponents();
        // A random number in the name keeps test processes that run at the same time out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() / ("arena-graphics-" + std::to_string(std::random_device{}()));
        assets = root / "data";
        std::filesystem::create_directories(assets / "scene");
        std::filesystem::create_directories(assets / "textures");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // A scene of objects "A", "B", ... each with one MeshRenderer written as `renderers[i]`.
    bool Load(const std::vector<std::string> &renderers) {
        std::string objects;
        // Each fragment is the inside of a component object, without braces. The fragment "mesh":
        // "builtin/box" at index 0 becomes the object "A" with one MeshRenderer; names are single
        // letters, so a scene should hold at most 26.
        for (size_t i = 0; i < renderers.size(); ++i)
            objects += std::string(i ? "," : "") + R"({ "name": ")" + std::string(1, static_cast<char>('A' + i)) +
                       R"(", "components": [ { "type": "MeshRenderer", )" + renderers[i] + " } ] }";
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before SceneLoader opens it. A named stream would have to be closed
        // first.
        std::ofstream(assets / "scene/test.json") << R"({ "objects": [ )" + objects + " ] }";
        faults.clear();
        return SceneLoader(assets).Load(scene, "test", faults);
    }
    // Dereferences both lookups unchecked, so call it only after a successful Load that created an
    // object of this name.
    MeshRenderer &Renderer(const char *name) { return *scene.Find(name)->GetComponent<MeshRenderer>(); }
    std::string Faults() const {
        std::string s;
        for (const LoadFault &f : faults) s += f.ToString() + "\n";
        return s;
    }

    std::filesystem::path root, assets;
    Scene scene;
    LoadFaults faults;
};

TEST_F(GraphicsDataTest, BuiltinNamesShareTheBuiltinMesh) {
    ASSERT_TRUE(Load({R"("mesh": "builtin/capsule")", R"("mesh": "builtin/capsule")"})) << Faults();
    EXPECT_EQ(Renderer("A").mesh, BuiltinMeshes::Get("capsule"));
    // Compares the handles, not the contents: two separate meshes with equal vertices would fail.
    EXPECT_EQ(Renderer("A").mesh, Renderer("B").mesh);
}

TEST_F(GraphicsDataTest, ParametersShapeTheMeshAndEqualShapesAreShared) {
    // A and B differ only in the order of their keys, which must not produce a second mesh. C has
    // the same size but lies along z.
    ASSERT_TRUE(Load({R"("mesh": { "builtin": "capsule", "radius": 0.1, "height": 0.5 })",
                      R"("mesh": { "height": 0.5, "builtin": "capsule", "radius": 0.1 })",
                      R"("mesh": { "builtin": "capsule", "radius": 0.1, "height": 0.5, "direction": "z" })",
                      R"("mesh": { "builtin": "box", "size": [2, 0.5, 3] })"}))
        << Faults();
    const Bounds capsule = Renderer("A").mesh->ComputeBounds();
    // The height includes both round ends: radius 0.1 gives a width of 0.2, and the full length
    // stays 0.5.
    EXPECT_NEAR(capsule.size().x, 0.2f, 1e-4f);
    EXPECT_NEAR(capsule.size().y, 0.5f, 1e-4f);
    EXPECT_EQ(Renderer("A").mesh, Renderer("B").mesh);
    EXPECT_NEAR(Renderer("C").mesh->ComputeBounds().size().z, 0.5f, 1e-4f);
    EXPECT_NE(Renderer("A").mesh, BuiltinMeshes::Get("capsule"));
    const Bounds box = Renderer("D").mesh->ComputeBounds();
    // The product of the sides, 2 * 0.5 * 3 = 3, checks the size in one step.
    EXPECT_NEAR(box.size().x * box.size().y * box.size().z, 3.0f, 1e-4f);
}

TEST_F(GraphicsDataTest, HullOfPointsIsTheirConvexShape) {
    ASSERT_TRUE(Load({R"("mesh": { "builtin": "hull", "points": [[0,0,0],[1,0,0],[0,1,0],[0,0,1],[0.1,0.1,0.1]] })"}))
        << Faults();
    // The fifth point has coordinates summing to 0.3, below the 1 of the slanted face, so it lies
    // inside and only four corners remain.
    EXPECT_EQ(Renderer("A").mesh->triangleCount(), 4u) << "a tetrahedron; the inner point is no corner";
}

struct FaultCase {
    const char *name;
    const char *renderer;
    // Dotted path of the faulty value inside the component; it must match exactly.
    const char *field;
    // Only a part of the message, so the wording around it may change without breaking the test.
    const char *says;
};

const FaultCase kFaults[] = {
    {"unknown_name", R"("mesh": "builtin/teapot")", "mesh", "builtin/box"},
    {"name_without_prefix", R"("mesh": "box")", "mesh", "builtin/<kind>"},
    {"unknown_kind", R"("mesh": { "builtin": "teapot" })", "mesh.builtin", "capsule"},
    {"parameter_of_another_shape", R"("mesh": { "builtin": "box", "radius": 1 })", "mesh.radius", "size"},
    {"negative_radius", R"("mesh": { "builtin": "sphere", "radius": -1 })", "mesh.radius", "above 0"},
    {"bad_direction", R"("mesh": { "builtin": "capsule", "direction": "up" })", "mesh.direction", "\"x\""},
    {"flat_hull", R"("mesh": { "builtin": "hull", "points": [[0,0,0],[1,0,0],[0,1,0],[1,1,0]] })", "mesh", "four points"},
    {"missing_texture", R"("mesh": "builtin/box", "material": { "texture": "nowhere/none" })", "material.texture",
     "no texture \"nowhere/none\""},
    {"texture_outside_folder", R"("mesh": "builtin/box", "material": { "texture": "../secret" })", "material.texture",
     "inside data/textures"},
    {"glossy_beyond_one", R"("mesh": "builtin/box", "material": { "smoothness": 2 })", "material.smoothness", "0..1"},
};

// The base fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GraphicsDataFaults : public GraphicsDataTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(GraphicsDataFaults, PointAtTheFieldAndSayWhatToWrite) {
    const FaultCase &c = GetParam();
    EXPECT_FALSE(Load({c.renderer}));
    // Exactly one fault: a single mistake must not set off follow-up messages. The ASSERT also
    // guards the faults[0] reads below.
    ASSERT_EQ(faults.size(), 1u) << Faults();
    EXPECT_EQ(faults[0].component, "MeshRenderer");
    EXPECT_EQ(faults[0].field, c.field);
    EXPECT_NE(faults[0].message.find(c.says), std::string::npos) << faults[0].message;
}

INSTANTIATE_TEST_SUITE_P(Cases, GraphicsDataFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

class TextureDataTest : public GraphicsDataTest {
protected:
    void SetUp() override {
        // The base must run first, because it sets `assets` and creates the folder this PNG goes
        // into.
        GraphicsDataTest::SetUp();
        // 2 x 2, top row red then green, bottom row blue then white (PNG rows go top down).
        const unsigned char px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        std::filesystem::create_directories(assets / "textures/dummy");
        // The final 8 is the length of a row in bytes: 2 pixels of 4 channels.
        ASSERT_TRUE(stbi_write_png((assets / "textures/dummy/skin.png").string().c_str(), 2, 2, 4, px, 8));
    }
};

TEST_F(TextureDataTest, PngLoadsWithItsBottomRowFirst) {
    ASSERT_TRUE(Load({R"("mesh": "builtin/box", "material": { "texture": "dummy/skin", "color": "#ff8000" })"})) << Faults();
    const TextureHandle &t = Renderer("A").material.texture;
    ASSERT_TRUE(t);
    ASSERT_EQ(t->width(), 2);
    ASSERT_EQ(t->height(), 2);
    // Row 0 is the bottom row, so the PNG's last row, blue then white, comes first and red ends up
    // at (0, 1).
    EXPECT_EQ(t->GetPixel(0, 0), Color::blue);
    EXPECT_EQ(t->GetPixel(1, 0), Color::white);
    EXPECT_EQ(t->GetPixel(0, 1), Color::red);
    EXPECT_EQ(t->GetPixel(1, 1), Color::green);
    EXPECT_NEAR(Renderer("A").material.color.g, 128.0f / 255.0f, 1e-3f);
}

TEST_F(TextureDataTest, PaintingOneRendererLeavesTheSharedTextureAlone) {
    ASSERT_TRUE(Load({R"("mesh": "builtin/box", "material": { "texture": "dummy/skin" })",
                      R"("mesh": "builtin/box", "material": { "texture": "dummy/skin" })"}))
        << Faults();
    MeshRenderer &a = Renderer("A");
    MeshRenderer &b = Renderer("B");
    ASSERT_EQ(a.material.texture, b.material.texture);
    // Gives the renderer a copy of its own and puts it into the material, as the last check
    // confirms; b keeps the shared handle.
    Texture2D &own = a.UniqueTexture();
    EXPECT_EQ(&a.UniqueTexture(), &own) << "asking again gives the same copy";
    EXPECT_EQ(own.GetPixel(0, 1), Color::red) << "the copy starts from the shared pixels";
    // The version has to grow when a pixel is written, so a reader can tell that the pixels
    // changed.
    const auto before = own.version();
    own.SetPixel(0, 0, Color::black);
    EXPECT_GT(own.version(), before);
    EXPECT_EQ(b.material.texture->GetPixel(0, 0), Color::blue);
    EXPECT_EQ(a.material.texture.get(), &own);
}

TEST(MeshRendererBounds, FollowRotationAndScale) {
    Scene scene;
    SceneObject &o = scene.CreateObject("Box");
    MeshRenderer &r = o.AddComponent<MeshRenderer>();
    r.mesh = BuiltinMeshes::Get("box");
    o.transform().SetPosition(Vector3(1, 2, 3));
    o.transform().SetLocalScale(Vector3(2, 1, 1));
    o.transform().SetEulerAngles(Vector3(0, 90, 0));
    // The unit box is scaled to 2 along its own x and then turned a quarter about y, so in world
    // axes it measures 1 on x and 2 on z.
    const Bounds b = r.bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.center.z, 3.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().z, 2.0f, 1e-4f) << "the long side turned from x to z";
    EXPECT_NEAR(b.size().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace arena
