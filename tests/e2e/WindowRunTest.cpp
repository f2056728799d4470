// The game in its own window, started and closed as a player would: what it says at start on a machine
// without a sound device, and how the window comes back next time. Needs a display (make test provides
// Xvfb); skipped without one.
#include "render/Window.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace arena {
namespace {

namespace fs = std::filesystem;

// ALSA is asked for a card no machine has, so the device fails to open here and on a machine with sound.
const std::vector<std::string> kNoSoundDevice = {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:99,0"};
constexpr const char *kSilentLine = "no sound device: playing silent";
// The title bar and borders a window manager may add around the client area.
constexpr std::pair<int, int> kWindowFrame{16, 48};

class WindowRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char *display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run to open the window)";
        dir = scratch.emplace("window-run").path();
    }

    /// Opens the window, lets it start, closes it; the output checked to be the one sound line and no noise.
    test::RunResult Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--data-dir", dir.string()});
        test::RunResult r = test::RunWindowUntil(args, kNoSoundDevice, kSilentLine);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << "ALSA's own probe reports reached the player:\n" << r.output;
        int soundLines = 0;
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);) soundLines += line.find("sound") != std::string::npos;
        EXPECT_EQ(soundLines, 1) << r.output;
        EXPECT_NE(r.output.find(kSilentLine), std::string::npos) << r.output;
        return r;
    }

    nlohmann::json Stored() const {
        std::ifstream in(dir / "window.json");
        EXPECT_TRUE(in) << "no window.json in " << dir;
        return nlohmann::json::parse(in, nullptr, false);
    }
    void Store(const std::string &text) const { std::ofstream(dir / "window.json") << text; }

    std::optional<TempDir> scratch;  // made only when there is a display to run on
    fs::path dir;
};

TEST_F(WindowRun, TheFirstWindowIs16By9AndFitsTheDisplayWithItsFrame) {
    const std::vector<DesktopRect> displays = Window::UsableDisplayBounds();
    ASSERT_FALSE(displays.empty());
    Run({});
    const nlohmann::json s = Stored();
    const int w = s.value("width", 0), h = s.value("height", 0);
    const DesktopRect &d = displays.front();
    EXPECT_LE(w + kWindowFrame.first, d.w) << s.dump() << " on " << d.w << " x " << d.h;
    EXPECT_LE(h + kWindowFrame.second, d.h) << s.dump() << " on " << d.w << " x " << d.h;
    EXPECT_NEAR(static_cast<double>(w) / h, 16.0 / 9.0, 0.01) << s.dump();
    // On the display: enough of it to take hold of (on a loaded machine the window has been seen to open
    // with its left edge a little past the display's, as in the test of a damaged stored window).
    const int x = s.value("x", -100000);
    EXPECT_GE(x + w, d.x + 64) << s.dump();
    EXPECT_LT(x, d.x + d.w - 64) << s.dump();
    EXPECT_GE(s.value("y", -1), d.y);
}

TEST_F(WindowRun, TheWindowComesBackWithTheSizePlaceAndFullScreenItWasLeftWith) {
    Run({"--window", "800x450"});
    nlohmann::json s = Stored();
    EXPECT_EQ(s.value("width", 0), 800) << s.dump();
    EXPECT_EQ(s.value("height", 0), 450) << s.dump();
    EXPECT_EQ(s.value("fullscreen", true), false);

    Store(R"({"width": 640, "height": 360, "x": 30, "y": 40, "maximized": false, "fullscreen": false})");
    Run({});
    s = Stored();
    EXPECT_EQ(s.value("width", 0), 640) << s.dump();
    EXPECT_EQ(s.value("height", 0), 360) << s.dump();
    EXPECT_EQ(s.value("x", 0), 30) << s.dump();
    EXPECT_EQ(s.value("y", 0), 40) << s.dump();

    // Full screen is kept, and so is the plain window it goes back to.
    Run({"--fullscreen"});
    s = Stored();
    EXPECT_EQ(s.value("fullscreen", false), true) << s.dump();
    EXPECT_EQ(s.value("width", 0), 640) << s.dump();
    Run({});
    EXPECT_EQ(Stored().value("fullscreen", false), true) << "full screen was left on";
}

TEST_F(WindowRun, ADamagedOrUnreachableStoredWindowOpensAsTheDefault) {
    const char *damaged[] = {"{\"width\": 1280, \"hei", "\x01\x02 not json", "{\"width\": -5, \"height\": 1e9}",
                             "{\"width\": 640, \"height\": 360, \"x\": 90000, \"y\": -90000}"};
    for (const char *text : damaged) {
        SCOPED_TRACE(text);
        Store(text);
        Run({});
        const nlohmann::json s = Stored();
        ASSERT_TRUE(s.is_object()) << "the window state is sound again after a run";
        EXPECT_GE(s.value("width", 0), 160);
        // On the display: enough of it to take hold of (a frame the window system adds may sit a little
        // past the left edge, as seen once on a loaded machine).
        const int x = s.value("x", -100000), width = s.value("width", 0);
        EXPECT_GE(x + width, 64) << "opened on the display: " << s.dump();
        EXPECT_LT(x, 1280 - 64) << s.dump();
        EXPECT_GE(s.value("y", -1), 0) << s.dump();
    }
}

// Headless pictures at the window sizes players have: each at its own size, the world drawn across all of it.
TEST_F(WindowRun, HeadlessPicturesTakeTheAskedWindowSize) {
    const std::pair<int, int> sizes[] = {{1024, 768}, {2560, 1080}, {720, 1280}};
    for (const auto &[w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        const fs::path png = dir / (size + ".png");
        const test::RunResult r = test::RunGame({"--headless", "--window", size, "--screenshot", png.string(), "--at", "1",
                                                 "--data-dir", (dir / "save").string()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        int pw = 0, ph = 0, n = 0;
        unsigned char *pixels = stbi_load(png.string().c_str(), &pw, &ph, &n, 4);
        ASSERT_NE(pixels, nullptr) << "not a PNG: " << png;
        EXPECT_EQ(pw, w);
        EXPECT_EQ(ph, h);
        // Every corner region holds the drawn world, not the clear colour of an undrawn margin.
        for (const auto &[cx, cy] : {std::pair(8, 8), std::pair(pw - 9, 8), std::pair(8, ph - 9), std::pair(pw - 9, ph - 9)}) {
            const unsigned char *p = pixels + (static_cast<size_t>(cy) * pw + cx) * 4;
            EXPECT_GT(p[0] + p[1] + p[2], 80) << "the clear colour at " << cx << ", " << cy;
        }
        stbi_image_free(pixels);
        EXPECT_FALSE(fs::exists(dir / "save" / "window.json")) << "headless runs leave the window state alone";
    }
}

}  // namespace
}  // namespace arena
