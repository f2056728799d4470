// Pictures drawn on the CPU: the rasteriser's coverage and depth, the fixed camera's framing of a
// template, the badge for things without a model, and the folder that keeps pictures between starts.
#include "platform/graphics/TemplatePicture.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/graphics/BadgePicture.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/graphics/PictureCache.h"
#include "platform/graphics/SoftwareRaster.h"
#include "support/LogCapture.h"
#include "support/ScratchData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace arena {
namespace {

// A square of side 2 at depth `z`, facing the camera that looks along +z.
Mesh Square(float z) {
    Mesh m;
    m.vertices = {{-1, -1, z}, {1, -1, z}, {1, 1, z}, {-1, 1, z}};
    m.triangles = {0, 2, 1, 0, 3, 2};
    return m;
}

Material Flat(Color c) {
    Material m;
    m.color = c;
    m.unlit = true;
    return m;
}

TEST(SoftwareRaster, CoversTheTriangleAndLeavesTheRestClear) {
    SoftwareRaster r(40, 40);
    r.view.pixelsPerUnit = 10.0f;  // the 2 x 2 square covers the middle 20 x 20 px
    r.Draw(Square(0), Matrix4x4::identity, Flat(Color::red));
    EXPECT_FLOAT_EQ(r.At(20, 20).a, 1.0f);
    EXPECT_FLOAT_EQ(r.At(10, 10).a, 1.0f);
    EXPECT_FLOAT_EQ(r.At(29, 29).a, 1.0f);
    EXPECT_FLOAT_EQ(r.At(9, 20).a, 0.0f);
    EXPECT_FLOAT_EQ(r.At(30, 20).a, 0.0f);
    EXPECT_FLOAT_EQ(r.At(20, 30).a, 0.0f);
}

TEST(SoftwareRaster, TheNearerSurfaceWinsWhicheverIsDrawnFirst) {
    for (bool nearFirst : {true, false}) {
        SoftwareRaster r(20, 20);
        r.view.pixelsPerUnit = 5.0f;
        const Matrix4x4 shifted = Matrix4x4::Translate({0.6f, 0, 0});  // overlaps the left one in the middle
        if (nearFirst) r.Draw(Square(-1), Matrix4x4::identity, Flat(Color::red));
        r.Draw(Square(1), shifted, Flat(Color::blue));
        if (!nearFirst) r.Draw(Square(-1), Matrix4x4::identity, Flat(Color::red));
        EXPECT_GT(r.At(12, 10).r, 0.9f) << "near drawn first: " << nearFirst;  // both cover it; red is nearer
        EXPECT_GT(r.At(16, 10).b, 0.9f) << "near drawn first: " << nearFirst;  // only blue reaches here
    }
}

TEST(SoftwareRaster, ResolveTurnsPartialCoverIntoAlphaWithoutDarkening) {
    SoftwareRaster r(8, 8);
    r.view.pixelsPerUnit = 2.0f;
    r.view.center = {1.0f, 0, 0};  // the square's right edge runs down the middle of the target
    r.Draw(Square(0), Matrix4x4::identity, Flat(Color::white));
    const Texture2D t = r.Resolve(8);
    ASSERT_EQ(t.width(), 1);
    EXPECT_NEAR(t.GetPixel(0, 0).a, 0.25f, 0.01f);  // a quarter of the samples: half as wide, half as tall
    EXPECT_GT(t.GetPixel(0, 0).r, 0.99f);            // the covered part's own colour, not mixed with the clear
}

TEST(SoftwareRaster, FacesTurnedTowardTheLightAreBrighter) {
    SoftwareRaster r(20, 20);
    r.view.pixelsPerUnit = 5.0f;
    r.lighting.direction = Vector3(0, 0, 1);  // travels with the camera: straight onto the square
    Material m;
    m.smoothness = 0.0f;
    r.Draw(Square(0), Matrix4x4::identity, m);
    const float lit = r.At(10, 10).r;
    SoftwareRaster side(20, 20);
    side.view.pixelsPerUnit = 5.0f;
    side.lighting.direction = Vector3(1, 0, 0);  // grazes it
    side.Draw(Square(0), Matrix4x4::identity, m);
    EXPECT_GT(lit, side.At(10, 10).r + 0.3f);
}

class Pictures : public ::testing::Test {
protected:
    void SetUp() override { RegisterGraphicsComponents(); }

    Template Load(const std::string &name, const std::string &text) {
        data.Write("templates/" + name + ".json", text);
        return SceneLoader::LibraryOf(scene, data.root).Get(name);
    }

    static Color Pixel(const Texture2D &t, int x, int y) { return t.GetPixel(x, y); }

    ScratchData data{"pictures"};
    Scene scene;
};

// A red ball ahead (+z) of a blue one, and a third far above that is switched off.
const char *kTwoBalls = R"({ "name": "Balls", "children": [
  { "name": "Front", "position": [0, 0, 1], "components": [
      { "type": "MeshRenderer", "mesh": { "builtin": "sphere", "radius": 0.5 }, "material": { "color": [1, 0, 0] } } ] },
  { "name": "Back", "position": [0, 0, -1], "components": [
      { "type": "MeshRenderer", "mesh": { "builtin": "sphere", "radius": 0.5 }, "material": { "color": [0, 0, 1] } } ] },
  { "name": "Off", "active": false, "position": [0, 5, 0], "components": [
      { "type": "MeshRenderer", "mesh": { "builtin": "box" }, "material": { "color": [0, 1, 0] } } ] } ] })";

TEST_F(Pictures, AThingPointingForwardPointsRightAndFillsTheFrame) {
    const Template t = Load("balls", kTwoBalls);
    ASSERT_TRUE(t);
    const int size = 96;
    const TextureHandle pic = TemplatePicture::Render(*t.prototype(), size);
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->width(), size);

    double redX = 0, redN = 0, blueX = 0, blueN = 0;
    int minY = size, maxY = -1, minX = size, maxX = -1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Color c = Pixel(*pic, x, y);
            if (c.a < 0.5f) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            EXPECT_LT(c.g, 0.5f) << "the switched-off green box shows at " << x << "," << y;
            if (c.r > c.b) redX += x, ++redN;
            else blueX += x, ++blueN;
        }
    ASSERT_GT(redN, 100);
    ASSERT_GT(blueN, 100);
    EXPECT_GT(redX / redN, size * 0.6) << "the forward ball is not on the right";
    EXPECT_LT(blueX / blueN, size * 0.4) << "the back ball is not on the left";

    // Framed on what is drawn (the switched-off box far above takes no room): the wider extent spans
    // the frame inside the margins, and the picture is centred both ways.
    const int margin = static_cast<int>(std::lround(size * TemplatePicture::kMargin));
    EXPECT_NEAR(minX, margin, 1);
    EXPECT_NEAR(maxX, size - 1 - margin, 1);
    EXPECT_NEAR((minY + maxY) * 0.5, (size - 1) * 0.5, 1.0);
    EXPECT_FLOAT_EQ(Pixel(*pic, 0, 0).a, 0.0f);
    EXPECT_FLOAT_EQ(Pixel(*pic, size - 1, size - 1).a, 0.0f);
    // The outline is smoothed: some edge pixels are partly covered.
    int partial = 0;
    for (int x = 0; x < size; ++x)
        for (int y = 0; y < size; ++y) {
            const float a = Pixel(*pic, x, y).a;
            partial += a > 0.05f && a < 0.95f;
        }
    EXPECT_GT(partial, 20);
}

TEST_F(Pictures, ATemplateWithNothingToDrawHasNoPicture) {
    const Template t = Load("empty", R"({ "name": "Spell", "children": [ { "name": "Child" } ] })");
    ASSERT_TRUE(t);
    EXPECT_EQ(TemplatePicture::Render(*t.prototype(), 32), nullptr);
}

TEST_F(Pictures, AStoredPictureIsReadBackOnTheNextStartInsteadOfDrawn) {
    const Template t = Load("balls", kTwoBalls);
    ASSERT_TRUE(t);
    const std::filesystem::path folder = data.root / "cache";
    PictureCache first(folder);
    const TextureHandle drawn = TemplatePicture::For(t, &first, 48);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(first.made(), 1);

    PictureCache second(folder);  // what the next start makes of the same folder
    const TextureHandle read = TemplatePicture::For(t, &second, 48);
    ASSERT_TRUE(read);
    EXPECT_EQ(second.made(), 0);
    EXPECT_EQ(second.read(), 1);
    EXPECT_EQ(read->pixels(), drawn->pixels());
}

TEST_F(Pictures, AChangedTemplateFileIsDrawnAgainAndItsOldPictureRemoved) {
    const Template t = Load("balls", kTwoBalls);
    const std::filesystem::path folder = data.root / "cache";
    PictureCache first(folder);
    ASSERT_TRUE(TemplatePicture::For(t, &first, 48));

    // Only the file's text changes (a field the picture does not show): still a new key.
    data.Write("templates/balls.json", std::string(kTwoBalls) + "\n");
    PictureCache second(folder);
    ASSERT_TRUE(TemplatePicture::For(t, &second, 48));
    EXPECT_EQ(second.made(), 1);
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) files += entry.path().extension() == ".png";
    EXPECT_EQ(files, 1);
}

struct DamageCase {
    const char *name;
    std::string (*damage)(const std::string &png);
};

std::string Garbage(const std::string &) { return "not a picture at all"; }
std::string Truncated(const std::string &png) { return png.substr(0, png.size() / 2); }
std::string Empty(const std::string &) { return ""; }
std::string OtherSize(const std::string &) {
    std::string out;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() / "arena-picture-other-size.png";
    PictureCache::WritePng(tmp, Texture2D(7, 7, Color::red), out);
    std::ifstream in(tmp, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(tmp);
    return out;
}

const DamageCase kDamages[] = {
    {"Garbage", Garbage}, {"Truncated", Truncated}, {"Empty", Empty}, {"OtherSize", OtherSize}};

class DamagedPicture : public Pictures, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPicture, IsDrawnAgainAndReplaced) {
    const Template t = Load("balls", kTwoBalls);
    const std::filesystem::path folder = data.root / "cache";
    PictureCache first(folder);
    const TextureHandle drawn = TemplatePicture::For(t, &first, 48);
    ASSERT_TRUE(drawn);
    std::filesystem::path file;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) file = entry.path();
    std::string png;
    {
        std::ifstream in(file, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << GetParam().damage(png);

    LogCapture log;
    PictureCache second(folder);
    const TextureHandle again = TemplatePicture::For(t, &second, 48);
    ASSERT_TRUE(again);
    EXPECT_EQ(second.made(), 1);
    EXPECT_EQ(again->pixels(), drawn->pixels());
    EXPECT_EQ(log.CountContaining({"damaged", file.filename().string()}), 1);

    PictureCache third(folder);  // the replacement is sound
    ASSERT_TRUE(TemplatePicture::For(t, &third, 48));
    EXPECT_EQ(third.read(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedPicture, ::testing::ValuesIn(kDamages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(BadgePicture, ShowsTheGlyphAndOneMarkPerCount) {
    const int size = 128;
    const Color color = BadgePicture::ColorFor("spells/fireball");
    for (int marks : {0, 1, 3, 5}) {
        const TextureHandle badge = BadgePicture::Render("火球", color, marks, size);
        ASSERT_TRUE(badge);
        // Bright dots counted along the arc the marks sit on.
        int dots = 0;
        bool inDot = false;
        for (int i = 0; i <= 400; ++i) {
            const float a = -1.5707964f - 0.75f + 1.5f * static_cast<float>(i) / 400.0f;
            const float r = size * 0.45f * 0.72f;
            const Color c = badge->GetPixel(static_cast<int>(size * 0.5f + std::cos(a) * r),
                                            static_cast<int>(size * 0.5f + std::sin(a) * r));
            const bool bright = c.r > 0.9f && c.g > 0.85f;
            dots += bright && !inDot;
            inDot = bright;
        }
        EXPECT_EQ(dots, marks);
    }
    // The glyph: white strokes across the middle of the disc, absent without a glyph.
    auto whiteInMiddle = [&](const Texture2D &t) {
        int n = 0;
        for (int y = size / 3; y < size * 2 / 3; ++y)
            for (int x = size / 3; x < size * 2 / 3; ++x) {
                const Color c = t.GetPixel(x, y);
                n += c.r > 0.95f && c.g > 0.95f && c.b > 0.95f;
            }
        return n;
    };
    EXPECT_GT(whiteInMiddle(*BadgePicture::Render("火", color, 0, size)), 80);
    EXPECT_EQ(whiteInMiddle(*BadgePicture::Render("", color, 0, size)), 0);
    EXPECT_FLOAT_EQ(BadgePicture::Render("火", color, 0, size)->GetPixel(0, 0).a, 0.0f);
}

}  // namespace
}  // namespace arena
