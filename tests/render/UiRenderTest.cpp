// The UI as it reaches the screen: rects where their layout says, fills, rounded corners, gradients and
// Chinese labels in the WenQuanYi font. Needs a display (xvfb-run -a); skipped otherwise.
#include "platform/input/InputSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/FontGlyphs.h"
#include "render/GlTestWindow.h"
#include "render/Screenshot.h"
#include "render/UiRenderer.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace arena {
namespace {

// Lays out elements on a test canvas, draws them over an otherwise empty scene and checks single
// pixels or the extent of yellow text. Rect, Panel and Label hang elements under the canvas made
// in SetUp; Draw renders them and copies the frame into pixels, which the reading helpers then
// search. Positions are given in canvas units but sampled through screenRect, so the samples
// follow the canvas scale. The y axis runs upwards in the layout and in the pixel rows alike.
struct Box {
    // The low edges start above any pixel and the high edges below, so the first Add sets all
    // four. While count is 0 the edges mean nothing.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
    void Add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ++count;
    }
};

class UiRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GlTestWindow::HasDisplay()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run -a to draw real frames";
        std::string error;
        gl = GlTestWindow::Get(error);
        ASSERT_TRUE(gl) << error;
        width = gl->window.drawableWidth();
        height = gl->window.drawableHeight();
        InputSource::Reset();
        InputSource::SetScreenSize(width, height);
        canvasObject = &world.Create("Hud");
        canvasObject->AddComponent<Canvas>();
        world.RunFrames(1);
    }
    void TearDown() override { InputSource::Reset(); }

    // A rect laid out from the canvas's bottom-left corner, canvas units.
    RectTransform &Rect(const std::string &name, Vector2 min, Vector2 size) {
        SceneObject &o = world.Create(name, canvasObject);
        RectTransform &rt = o.AddComponent<RectTransform>();
        // With anchors and pivot all at zero, anchoredPosition is the bottom-left corner and
        // sizeDelta the full size: (100, 100) with (300, 200) covers x 100 to 400 and y 100 to
        // 300.
        rt.anchorMin = rt.anchorMax = rt.pivot = Vector2::zero;
        rt.anchoredPosition = min;
        rt.sizeDelta = size;
        return rt;
    }
    Image &Panel(const std::string &name, Vector2 min, Vector2 size, Color color) {
        Image &image = Rect(name, min, size).gameObject().AddComponent<Image>();
        image.color = color;
        return image;
    }
    Text &Label(const std::string &name, Vector2 min, Vector2 size, const std::string &text) {
        Text &t = Rect(name, min, size).gameObject().AddComponent<Text>();
        t.text = text;
        // YellowPixels finds text by this colour, so a label in another colour may not be counted.
        t.color = Color(1, 0.9f, 0.1f);
        t.fontSize = 60.0f;
        return t;
    }

    // Pass more than one frame when something met in one frame only shows in the next; only the
    // last frame is read back.
    void Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            gl->renderer.Render(world.scene(), width, height);  // no camera: a dark clear
            gl->gui.BeginFrame();
            // Must come between BeginFrame and EndFrame, and after Render, whose clear would
            // otherwise wipe the UI.
            ui.Draw(world.scene(), gl->gui, gl->renderer.textures(), height);
            gl->gui.EndFrame();
        }
        Screenshot::ReadPixels(width, height, pixels);
    }
    const std::uint8_t *At(float x, float y) const {
        // Clamping lets a sample on or past the frame's edge read the nearest pixel. The pointer
        // leads into pixels, so use it before the next Draw.
        const int px = std::clamp(static_cast<int>(x), 0, width - 1), py = std::clamp(static_cast<int>(y), 0, height - 1);
        return &pixels[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
    }
    // Screen px of a point given as fractions of an element's rect.
    const std::uint8_t *In(const RectTransform &rt, float fx, float fy) const {
        // Fractions outside 0 to 1 are allowed and sample beside the rect: fx = 1.1 lies a tenth
        // of its width past the right edge.
        const UiRect r = rt.screenRect();
        return At(r.x + r.width * fx, r.y + r.height * fy);
    }
    // Where text-coloured (yellow) pixels are, within the whole picture.
    Box YellowPixels() const {
        Box b;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t *p = At(static_cast<float>(x), static_cast<float>(y));
                // The label colour is about (255, 230, 26). White fails on blue and the dark clear
                // on red, and the faint edge pixels of a glyph drop out too.
                if (p[0] > 150 && p[1] > 130 && p[2] < 90) b.Add(x, y);
            }
        return b;
    }

    GlTestWindow *gl = nullptr;
    int width = 0, height = 0;
    TestScene world;
    SceneObject *canvasObject = nullptr;
    UiRenderer ui;
    std::vector<std::uint8_t> pixels;
};

TEST_F(UiRenderTest, RectsShowWhereTheirLayoutPutsThemInTheirColour) {
    Image &red = Panel("Red", Vector2(100, 100), Vector2(300, 200), Color(1, 0, 0));
    Panel("Faded", Vector2(600, 100), Vector2(300, 200), Color(1, 1, 1, 0.5f));
    Draw();
    const RectTransform &rt = *red.GetComponent<RectTransform>();
    EXPECT_GT(In(rt, 0.5f, 0.5f)[0], 240);
    EXPECT_LT(In(rt, 0.5f, 0.5f)[1], 15);
    // This is x = 430 in canvas units, past the red panel's end at 400 and short of the faded one
    // at 600.
    EXPECT_LT(In(rt, 1.1f, 0.5f)[0], 40) << "red outside the rect";
    EXPECT_LT(In(rt, 0.5f, -0.1f)[0], 40) << "red below the rect: the UI's y axis is upside down";
    const std::uint8_t *faded = In(*world.scene().Find("Faded")->GetComponent<RectTransform>(), 0.5f, 0.5f);
    // Half of white gives 127.5; the rest comes from half of the dark clear.
    EXPECT_NEAR(faded[0], 130, 15) << "half white over the dark clear";
    EXPECT_EQ(ui.drawnItems(), 2);
}

struct FillCase {
    const char *name;
    FillMethod method;
    float amount;
    float inX, inY;    // fractions of the rect that must be filled
    float outX, outY;  // and one that must not
};

// Horizontal grows from the left and vertical from the bottom. Radial starts at the top and runs
// clockwise: a quarter fills the upper right, and three quarters leave only the upper left empty.
const FillCase kFills[] = {
    {"horizontal_half", FillMethod::Horizontal, 0.5f, 0.25f, 0.5f, 0.75f, 0.5f},
    {"vertical_third", FillMethod::Vertical, 0.33f, 0.5f, 0.15f, 0.5f, 0.6f},
    {"radial_quarter", FillMethod::Radial, 0.25f, 0.75f, 0.75f, 0.25f, 0.75f},
    {"radial_quarter_not_below", FillMethod::Radial, 0.25f, 0.9f, 0.6f, 0.75f, 0.25f},
    {"radial_three_quarters", FillMethod::Radial, 0.75f, 0.25f, 0.25f, 0.25f, 0.75f},
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class UiFillTest : public UiRenderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTest, ShowsOnlyTheFilledPart) {
    const FillCase &c = GetParam();
    Image &bar = Panel("Bar", Vector2(200, 200), Vector2(600, 400), Color(0.1f, 0.9f, 0.2f));
    bar.type = ImageType::Filled;
    bar.fillMethod = c.method;
    bar.fillAmount = c.amount;
    Draw();
    const RectTransform &rt = *bar.GetComponent<RectTransform>();
    // Channel 1 is green, about 230 where the bar is drawn, while the clear stays far below 40.
    EXPECT_GT(In(rt, c.inX, c.inY)[1], 200) << "not filled where it should be";
    EXPECT_LT(In(rt, c.outX, c.outY)[1], 40) << "filled where it should not be";
}

INSTANTIATE_TEST_SUITE_P(Fills, UiFillTest, ::testing::ValuesIn(kFills),
                         [](const ::testing::TestParamInfo<FillCase> &info) { return std::string(info.param.name); });

TEST_F(UiRenderTest, RoundedSpriteHasRoundCornersAndASolidMiddle) {
    Image &pill = Panel("Pill", Vector2(300, 300), Vector2(600, 240), Color::white);
    pill.sprite = Sprite::Builtin("builtin/rounded");
    // Without the sprite the panel would not have the shape under test, so there is no point in
    // going on.
    ASSERT_TRUE(pill.sprite);
    Draw();
    const RectTransform &rt = *pill.GetComponent<RectTransform>();
    const UiRect r = rt.screenRect();
    EXPECT_GT(In(rt, 0.5f, 0.5f)[0], 245);
    EXPECT_LT(At(r.x + 0.5f, r.y + 0.5f)[0], 60) << "a square corner";
    EXPECT_LT(At(r.xMax() - 1.5f, r.yMax() - 1.5f)[0], 60) << "a square corner";
    // Halfway along the bottom edge and just inside it, where the rounding of the corners must not
    // reach.
    EXPECT_GT(At(r.x + r.width * 0.5f, r.y + 1.5f)[0], 200) << "the straight edge is cut too";
}

TEST_F(UiRenderTest, GradientRunsAlongTheFill) {
    Image &g = Panel("Gauge", Vector2(200, 300), Vector2(800, 200), Color(1, 0, 0));
    g.useGradient = true;
    g.gradientColor = Color(0, 0, 1);
    Draw();
    const RectTransform &rt = *g.GetComponent<RectTransform>();
    // At 0.05 a linear run from red to blue gives about 242 red and 13 blue, a gap of 229 against
    // the 180 asked for; at the middle both are near 128.
    const std::uint8_t *left = In(rt, 0.05f, 0.5f), *right = In(rt, 0.95f, 0.5f), *mid = In(rt, 0.5f, 0.5f);
    EXPECT_GT(left[0], left[2] + 180);
    EXPECT_GT(right[2], right[0] + 180);
    EXPECT_NEAR(mid[0], mid[2], 30);
}

TEST_F(UiRenderTest, ChineseLabelRendersCentredInItsRect) {
    Text &label = Label("Stage", Vector2(400, 400), Vector2(800, 200), "阶段 3");
    Draw();
    // NextCodepoint advances i, and the space and the digit need glyphs just as the Chinese
    // characters do.
    for (size_t i = 0; i < label.text.size();) EXPECT_TRUE(gl->gui.HasGlyph(FontGlyphs::NextCodepoint(label.text, i)));
    const Box b = YellowPixels();
    // Checked before the edges are used, as an empty box has none.
    ASSERT_GT(b.count, 300) << "no text drawn";
    const UiRect r = label.GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR((b.x0 + b.x1) * 0.5f, r.center().x, 8.0f);
    EXPECT_NEAR((b.y0 + b.y1) * 0.5f, r.center().y, 10.0f);
    // 0.66 takes canvas units to px, so two glyphs of 60 units come to about 79 px.
    EXPECT_GT(b.x1 - b.x0, 60 * 0.66f * 2.0f) << "two full-width glyphs, a space and a digit at 60 units";
}

TEST_F(UiRenderTest, LabelsAlignToTheirCornerAndWrapAtTheirWidth) {
    Text &left = Label("Left", Vector2(100, 500), Vector2(1000, 200), "获取");
    left.alignment = TextAnchor::UpperLeft;
    Draw();
    const Box b = YellowPixels();
    const UiRect r = left.GetComponent<RectTransform>()->screenRect();
    ASSERT_GT(b.count, 100);
    EXPECT_NEAR(b.x0, r.x, 8.0f);
    // y1 is the highest text row, as y runs upwards. The tolerance leaves room for the gap between
    // the line's top and the ink.
    EXPECT_NEAR(b.y1, r.yMax(), 14.0f);

    left.text = "获取获取获取获取获取获取获取获取";
    left.GetComponent<RectTransform>()->anchoredPosition = Vector2(100, 200);
    // Five 60-unit glyphs fit across 300 units, so sixteen need four lines. The height check below
    // asks for more than three, about 119 px.
    left.GetComponent<RectTransform>()->sizeDelta = Vector2(300, 600);
    Draw();
    const Box wrapped = YellowPixels();
    const UiRect narrow = left.GetComponent<RectTransform>()->screenRect();
    EXPECT_LE(wrapped.x1, narrow.xMax() + 2.0f) << "a line runs past the rect";
    EXPECT_GT(wrapped.y1 - wrapped.y0, 3 * 60 * 0.66f) << "sixteen glyphs in a 300-unit rect take several lines";
}

TEST_F(UiRenderTest, MissingGlyphIsAddedToTheFont) {
    // Rare enough to lie outside the common set; the font file has it.
    const std::string rare = "龘";
    // The font belongs to the window shared by the whole run, so this also fails if an earlier
    // test has already drawn the character.
    ASSERT_FALSE(gl->gui.HasGlyph(0x9F98)) << "pick a character the common set lacks";
    Label("Rare", Vector2(400, 400), Vector2(800, 200), rare);
    // The first frame meets the missing glyph and the second can draw with it added.
    Draw(2);
    EXPECT_TRUE(gl->gui.HasGlyph(0x9F98));
    EXPECT_GT(YellowPixels().count, 100);
}

}  // namespace
}  // namespace arena
