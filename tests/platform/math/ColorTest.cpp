/*
 * Covers color parsing and printing as hex text, HSV conversion, blending, arithmetic and the
 * gamma curve. Most tests compare whole colors with the tolerant operator==, so small float errors
 * pass. Channels may leave 0..1 in arithmetic and unclamped blends, and are clamped when written
 * as hex.
 */
#include "platform/math/Color.h"

#include <gtest/gtest.h>

#include <string>

namespace arena {
namespace {

TEST(ColorTest, FromHexAcceptsTheHtmlForms) {
    // Short forms double each digit: f80 reads as FF8800, and 0x88 is 136. A fourth or eighth
    // digit position supplies alpha; without it alpha is 1.
    const struct {
        const char *text;
        Color expected;
    } cases[] = {
        {"#FF0000", Color::red},
        {"#00ff00", Color::green},
        {"#0000FF80", Color(0, 0, 1, 128.0f / 255.0f)},
        {"#336699", Color(0.2f, 0.4f, 0.6f)},
        {"#000000", Color::black},
        {"#FFFFFF00", Color(1, 1, 1, 0)},
        {"#f80", Color(1, 136.0f / 255.0f, 0)},
        {"#f808", Color(1, 136.0f / 255.0f, 0, 136.0f / 255.0f)},
    };
    for (const auto &c : cases) {
        // Magenta is not among the expected colors, so an output left unwritten fails.
        Color out = Color::magenta;
        EXPECT_TRUE(Color::FromHex(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(ColorTest, FromHexRejectsMalformedTextAndKeepsTheOutput) {
    // The accepted lengths are 3, 4, 6 and 8 digits after one leading #, so 5, 7 and 9 digits
    // fail, as do a space or a non-hex letter.
    for (const char *text :
         {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#12345678A", "#12 456", "red", "##FF0000"}) {
        Color out(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(Color::FromHex(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Color(0.1f, 0.2f, 0.3f, 0.4f)) << text;
    }
}

TEST(ColorTest, ToHexRoundTripsThroughFromHex) {
    // ToHex writes uppercase RRGGBBAA without the #. Neighbors such as 7F, 80 and 81 would expose
    // a truncating conversion.
    for (const char *text : {"12AB34FF", "00000000", "FFFFFF80", "7F8081C0"}) {
        Color c;
        ASSERT_TRUE(Color::FromHex(std::string("#") + text, c));
        EXPECT_EQ(Color::ToHex(c), text);
    }
    // Out-of-range channels clamp to FF and 00, 0.5 * 255 = 127.5 rounds to 80, and false drops
    // the alpha digits.
    EXPECT_EQ(Color::ToHex(Color(2, -1, 0.5f), false), "FF0080");
}

TEST(ColorTest, HsvConversionsMatchTheColourWheel) {
    // Hue is a fraction of a full turn. For (0.25, 0.5, 0.8) the lowest channel is 0.8 * (1 - 0.5)
    // = 0.4, and red lies halfway between 0.4 and 0.8.
    const struct {
        float h, s, v;
        Color rgb;
    } cases[] = {
        {0, 1, 1, Color::red},           {1.0f / 3, 1, 1, Color::green}, {2.0f / 3, 1, 1, Color::blue},
        {1.0f / 6, 1, 1, Color::yellow}, {0.5f, 1, 1, Color::cyan},      {5.0f / 6, 1, 1, Color::magenta},
        {0, 0, 0.5f, Color::gray},       {0, 0, 0, Color::black},        {0.25f, 0.5f, 0.8f, Color(0.6f, 0.8f, 0.4f)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Color::HSVToRGB(c.h, c.s, c.v), c.rgb) << c.h << " " << c.s << " " << c.v;
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(v, c.v, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        // Grays have no hue to recover, so hue is compared just for saturated colors.
        if (c.s > 0) {
            EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb;
        }
    }
    // Hue wraps: a full turn is red again.
    EXPECT_EQ(Color::HSVToRGB(1.0f, 1, 1), Color::red);
    EXPECT_EQ(Color::HSVToRGB(-1.0f / 3, 1, 1), Color::blue);
}

TEST(ColorTest, LerpClampsAndBlendsAlpha) {
    const Color a(0, 0.5f, 1, 0), b(1, 0.5f, 0, 1);
    EXPECT_EQ(Color::Lerp(a, b, 0.25f), Color(0.25f, 0.5f, 0.75f, 0.25f));
    EXPECT_EQ(Color::Lerp(a, b, -3), a);
    EXPECT_EQ(Color::Lerp(a, b, 7), b);
    // Extrapolates each channel: red is 0 + 2 * 1 = 2, blue is 1 - 2 = -1.
    EXPECT_EQ(Color::LerpUnclamped(a, b, 2), Color(2, 0.5f, -1, 2));
}

TEST(ColorTest, ArithmeticAndTolerantEquality) {
    EXPECT_EQ(Color(0.5f, 1, 0.2f) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.25f, 0.5f, 0.2f, 0.5f));
    // A scalar scales alpha along with the color channels.
    EXPECT_EQ(Color::white * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(2.0f * Color(0.1f, 0.2f, 0.3f, 0.4f), Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(Color::red + Color::green - Color(0, 0, 0, 1), Color(1, 1, 0, 1));
    // Pins the tolerance between 1e-6 and 1e-4.
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f, 1.0f + 1e-6f) == Color::gray);
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f, 1.0f - 1e-4f) == Color::gray);
    EXPECT_NE(Color::black, Color::clear);
}

TEST(ColorTest, GammaAndLinearAreInverse) {
    // These are sRGB curve values; a plain 2.2 power would give about 0.730 here.
    EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).gamma().r, 0.7353569f, 1e-5f);
    EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).linear().r, 0.2140411f, 1e-5f);
    for (float x : {0.0f, 0.001f, 0.04f, 0.2f, 0.5f, 0.9f, 1.0f}) {
        // Alpha is kept apart from the channels because the curve must leave it unchanged.
        const Color c(x, x * 0.5f, 1 - x, 0.3f);
        EXPECT_EQ(c.gamma().linear(), c) << x;
        EXPECT_FLOAT_EQ(c.gamma().a, 0.3f);
    }
}

}  // namespace
}  // namespace arena
