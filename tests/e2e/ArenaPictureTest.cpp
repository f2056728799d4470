// A picture of the arena as a player first sees it: the world drawn, and the Chinese title really
// drawn where its label stands. Needs a display (make test provides Xvfb); skipped without one.
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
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

// The graphics quality setting draws the world at half the window's pixels a side and stretches it over
// the whole window: the same view, every quadrant of it, a little softer; the UI on top stays sharp.
TEST(ArenaPicture, AtHalfResolutionTheWorldStillFillsTheWindow) {
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run to draw pictures)";
    const TempDir scratch("picture-scale");
    const fs::path dir = scratch.path();
    struct Picture {
        int w = 0, h = 0;
        std::vector<unsigned char> rgba;
    };
    auto take = [&](const char *name, int scale) {
        const fs::path save = dir / name;
        fs::create_directories(save);
        std::ofstream(save / "settings.json") << "{ \"ResolutionScale\": " << scale << " }\n";
        const fs::path png = dir / (std::string(name) + ".png");
        const auto r = test::RunGame({"--headless", "--screenshot", png.string(), "--at", "1", "--data-dir", save.string()});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        Picture p;
        int n = 0;
        unsigned char *pixels = stbi_load(png.string().c_str(), &p.w, &p.h, &n, 4);
        if (pixels) p.rgba.assign(pixels, pixels + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(pixels);
        return p;
    };
    const Picture full = take("full", 100), half = take("half", 50);
    ASSERT_FALSE(full.rgba.empty());
    ASSERT_EQ(half.w, full.w);
    ASSERT_EQ(half.h, full.h);
    long long differing = 0;
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            double sum = 0.0;
            long long count = 0;
            for (int y = qy * full.h / 2; y < (qy + 1) * full.h / 2; y += 3)
                for (int x = qx * full.w / 2; x < (qx + 1) * full.w / 2; x += 3) {
                    const size_t i = (static_cast<size_t>(y) * full.w + x) * 4;
                    int d = 0;
                    for (int c = 0; c < 3; ++c) d += std::abs(int(full.rgba[i + c]) - int(half.rgba[i + c]));
                    sum += d;
                    differing += d > 24;
                    ++count;
                }
            SCOPED_TRACE("quadrant " + std::to_string(qx) + "," + std::to_string(qy));
            EXPECT_LT(sum / static_cast<double>(count), 12.0) << "the same view in every part of the window";
        }
    EXPECT_GT(differing, 100) << "half the pixels show: edges are softer than at full resolution";
}

}  // namespace
}  // namespace arena
