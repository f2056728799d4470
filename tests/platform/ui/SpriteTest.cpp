// Sprites named in scene data: image files under data/sprites, built-in shapes, and the faults.
#include "platform/ui/Sprite.h"

#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiComponents.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace arena {
namespace {

// Turns the sprite field of an Image in scene JSON into a texture, or into a load fault, and
// checks the result. Every test gets its own temporary data folder with one valid 2 x 2 PNG and
// one file that is not a PNG. Load wraps the sprite JSON under test in a small scene, and the test
// then reads the Image at Menu/Coin or the faults. The parameterised suite at the end feeds the
// same folder with values that must be refused. SpriteLibrary is static state, so it is cleared
// before and after each test.
class UiSpriteData : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        SpriteLibrary::Clear();
        root = std::filesystem::temp_directory_path() / ("arena-ui-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "data" / "scene");
        std::filesystem::create_directories(root / "data" / "sprites" / "ui");
        // 2 x 2, rows top to bottom as PNG stores them: red green / blue white.
        const unsigned char px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
        const std::string file = (root / "data" / "sprites" / "ui" / "dot.png").string();
        // The last argument is the row stride: 2 pixels of 4 bytes make 8. stb returns 0 when it
        // can't write, and a fatal failure in SetUp keeps the test body from running without its
        // image.
        ASSERT_NE(stbi_write_png(file.c_str(), 2, 2, 4, px, 8), 0);
        std::ofstream(root / "data" / "sprites" / "ui" / "broken.png") << "not a png at all";
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        SpriteLibrary::Clear();
    }

    /// Loads a scene whose one object carries an Image with `sprite` as written.
    bool Load(Scene &scene, const std::string &sprite, LoadFaults &faults) {
        // The sprite text goes in raw, so a name must bring its own JSON quotes, while 42 or an
        // object goes in bare. The stream is a temporary that closes at the end of the statement,
        // so the file is complete before the loader opens it.
        std::ofstream(root / "data" / "scene" / "menu.json")
            << R"({ "objects": [ { "name": "Menu", "components": [ { "type": "Canvas" } ], "children": [
                 { "name": "Coin", "components": [ { "type": "RectTransform" }, { "type": "Image", "sprite": )"
            << sprite << " } ] } ] } ] }";
        return SceneLoader(root / "data").Load(scene, "menu", faults);
    }
    static std::string Joined(const LoadFaults &faults) {
        std::string s;
        for (const auto &f : faults) s += f.ToString() + "\n";
        return s;
    }

    std::filesystem::path root;
};

TEST_F(UiSpriteData, ImageFileLoadsBottomRowFirstAndIsShared) {
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, R"("ui/dot")", faults)) << Joined(faults);
    const Image *image = scene.Find("Menu/Coin")->GetComponent<Image>();
    ASSERT_TRUE(image->sprite);
    const Texture2D &t = *image->sprite.texture;
    EXPECT_EQ(t.width(), 2);
    // Row 0 of the texture is the bottom one, which is the second row of the PNG (blue, white).
    // Without the flip on loading, red would be found here.
    EXPECT_EQ(t.GetPixel(0, 0), Color::blue);  // bottom left
    EXPECT_EQ(t.GetPixel(0, 1), Color::red);   // top left
    // Bottom right is the white pixel with alpha byte 128, about 0.502 as a float, hence the
    // tolerance.
    EXPECT_NEAR(t.GetPixel(1, 0).a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(image->sprite.size(), Vector2(2, 2));

    std::string error;
    // Compares the texture pointers rather than pixels: a second load of the same name must hand
    // back the texture the scene already uses.
    EXPECT_EQ(SpriteLibrary::Load(root / "data", "ui/dot", error).texture, image->sprite.texture);
}

TEST_F(UiSpriteData, PartOfASheet) {
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, R"({ "texture": "ui/dot", "rect": [1, 0, 1, 2] })", faults)) << Joined(faults);
    const Sprite &s = scene.Find("Menu/Coin")->GetComponent<Image>()->sprite;
    // The rect is x, y, width, height in pixels, so this is the right-hand column at full height.
    // Dividing by the 2 x 2 size gives the UV rect: 1/2, 0/2, 1/2, 2/2.
    EXPECT_EQ(s.rect, UiRect(1, 0, 1, 2));
    EXPECT_EQ(s.uvRect(), UiRect(0.5f, 0, 0.5f, 1));
}

TEST_F(UiSpriteData, BuiltInShapesNeedNoFiles) {
    for (const char *name : {"builtin/white", "builtin/rounded", "builtin/circle", "builtin/ring"}) {
        Scene scene;
        LoadFaults faults;
        ASSERT_TRUE(Load(scene, std::string("\"") + name + "\"", faults)) << name << "\n" << Joined(faults);
        const Sprite &s = scene.Find("Menu/Coin")->GetComponent<Image>()->sprite;
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s.name, name);
        const Texture2D &t = *s.texture;
        // Solid in the middle; the round ones are clear in the corner.
        if (std::string(name) != "builtin/ring") {
            EXPECT_GT(t.GetPixel(t.width() / 2, t.height() / 2).a, 0.99f) << name;
        }
        if (std::string(name) != "builtin/white") {
            EXPECT_LT(t.GetPixel(0, 0).a, 0.01f) << name;
        }
    }
    const Sprite ring = Sprite::Builtin("builtin/ring");
    EXPECT_LT(ring.texture->GetPixel(ring.texture->width() / 2, ring.texture->height() / 2).a, 0.01f);  // hollow
    // Three pixels up from the bottom edge, halfway across, falls on the band.
    EXPECT_GT(ring.texture->GetPixel(ring.texture->width() / 2, 3).a, 0.99f);                          // the band
    EXPECT_GT(Sprite::Builtin("builtin/rounded").border.x, 0.0f);  // corners keep their radius when stretched
}

// One refused value: the suffix of the test's name, the raw JSON put in as the sprite, and a piece
// of text the fault message must contain.
struct SpriteFault {
    const char *name;
    const char *value;
    const char *says;
};
// GoogleTest finds this by argument lookup and prints the case name instead of the bytes of the
// struct.
void PrintTo(const SpriteFault &c, std::ostream *os) { *os << c.name; }

class UiSpriteDataFault : public UiSpriteData, public ::testing::WithParamInterface<SpriteFault> {};

TEST_P(UiSpriteDataFault, PointsAtTheFieldAndTheSceneDoesNotStart) {
    const SpriteFault &c = GetParam();
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(Load(scene, c.value, faults));
    // Fatal, because the checks below index the first fault. It also requires that one mistake is
    // reported once.
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].component, "Image");
    // A substring match, so a field path that leads deeper into the sprite object passes too.
    EXPECT_NE(faults[0].field.find("sprite"), std::string::npos) << Joined(faults);
    EXPECT_NE(faults[0].message.find(c.says), std::string::npos) << Joined(faults);
    EXPECT_GT(faults[0].line, 0);
}

// In RectOutsideTheImage the rect starts at x 1 and is 2 wide, so it ends at 3 in an image only 2
// wide; its height fits, as 1 + 1 is 2. UnknownBuiltIn expects a valid name in the message, so the
// writer of the scene sees what can be used. The case names become test names and must stay unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiSpriteDataFault,
    ::testing::Values(SpriteFault{"Missing", R"("ui/coin")", "not found (no sprites/ui/coin.png)"},
                      SpriteFault{"LeavesTheFolder", R"("../scene/menu")", "is not a sprite name"},
                      SpriteFault{"HidesAClimbInside", R"("ui/../../secret")", "is not a sprite name"},
                      SpriteFault{"AbsolutePath", R"("/etc/passwd")", "is not a sprite name"},
                      SpriteFault{"WithExtension", R"("ui/dot.png")", "without .png"},
                      SpriteFault{"NotAPng", R"("ui/broken")", "not a readable PNG"},
                      SpriteFault{"UnknownBuiltIn", R"("builtin/star")", "builtin/rounded"},
                      SpriteFault{"NotAName", "42", "expected a sprite name"},
                      SpriteFault{"RectOutsideTheImage", R"({ "texture": "ui/dot", "rect": [1, 1, 2, 1] })",
                                  "inside the 2 x 2 image"},
                      SpriteFault{"SheetMissing", R"({ "texture": "ui/sheet", "rect": [0, 0, 1, 1] })", "not found"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
