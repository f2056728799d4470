// A picture of the arena as a player first sees it: the world drawn, and the Chinese title really
// drawn where its label stands. Needs a display (make test provides Xvfb); skipped without one.
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

namespace arena {
namespace {

namespace fs = std::filesystem;

TEST(ArenaPicture, ShowsTheWorldAndTheMenuTitle) {
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run to draw pictures)";
    const TempDir scratch("picture");
    const fs::path dir = scratch.path();
    const fs::path png = dir / "menu.png";

    const auto r = test::RunGame({"--headless", "--screenshot", png.string(), "--at", "1", "--data-dir", (dir / "save").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int w = 0, h = 0, n = 0;
    unsigned char *pixels = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr) << "not a PNG: " << png;
    ASSERT_EQ(w, 1920);
    ASSERT_EQ(h, 1080);
    auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * w + x) * 4; };

    std::set<unsigned> colours;
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 7) {
            const unsigned char *p = at(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 100u) << "a lit 3D scene has many shades; an empty frame has a handful";

    // The title "假人竞技场" is yellow text in a 1400 x 190 rect centred 168 px below the top edge.
    int yellow = 0;
    for (int y = 168 - 95; y < 168 + 95; ++y)
        for (int x = 960 - 700; x < 960 + 700; ++x) {
            const unsigned char *p = at(x, y);
            yellow += p[0] > 200 && p[1] > 160 && p[2] < 120;
        }
    EXPECT_GT(yellow, 3000) << "the Chinese title left its glyphs in the picture";
    stbi_image_free(pixels);
}

}  // namespace
}  // namespace arena
