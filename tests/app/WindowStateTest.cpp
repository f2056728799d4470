// The window as the player left it: the stored file read back (whatever shape it is in), and where the
// window opens on today's displays.
#include "app/WindowState.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace arena {
namespace {

namespace fs = std::filesystem;

struct ParseCase {
    const char *what;
    const char *text;
    WindowState expected;
    size_t faults;
};

WindowState State(std::optional<WindowSize> size, std::optional<ScreenRect> place, bool maximized = false,
                  bool fullscreen = false) {
    WindowState s;
    s.size = size;
    s.place = place;
    s.maximized = maximized;
    s.fullscreen = fullscreen;
    return s;
}

TEST(WindowState, ParseKeepsTheSoundPartsAndNamesTheRest) {
    const ScreenRect at{40, 60, 0, 0};
    const ParseCase cases[] = {
        {"complete", R"({"width": 1100, "height": 700, "x": 40, "y": 60, "maximized": true, "fullscreen": false})",
         State(WindowSize{1100, 700}, at, true), 0},
        {"an empty object", "{}", WindowState{}, 0},
        {"empty file", "", WindowState{}, 1},
        {"cut off mid-write", R"({"width": 1100, "hei)", WindowState{}, 1},
        {"not an object", "[1100, 700]", WindowState{}, 1},
        {"a left display's place", R"({"width": 800, "height": 600, "x": -1500, "y": 10})",
         State(WindowSize{800, 600}, ScreenRect{-1500, 10, 0, 0}), 0},
        {"width alone", R"({"width": 1100, "x": 40, "y": 60})", State(std::nullopt, at), 1},
        {"size in words", R"({"width": "big", "height": 700, "fullscreen": true})", State(std::nullopt, std::nullopt, false, true), 1},
        {"fractional size", R"({"width": 1100.5, "height": 700})", WindowState{}, 1},
        {"too small to be a window", R"({"width": 100, "height": 700, "x": 40, "y": 60})", State(std::nullopt, at), 1},
        {"beyond any display", R"({"width": 40000, "height": 700})", WindowState{}, 1},
        {"beyond an int", R"({"width": 99999999999, "height": 700})", WindowState{}, 1},
        {"place without y", R"({"width": 1100, "height": 700, "x": 40})", State(WindowSize{1100, 700}, std::nullopt), 1},
        {"place far out", R"({"x": 900000, "y": 0})", WindowState{}, 1},
        {"flag as text", R"({"fullscreen": "yes", "maximized": 1})", WindowState{}, 2},
        {"null size", R"({"width": null, "height": null})", WindowState{}, 2},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> faults;
        const WindowState got = WindowState::Parse(c.text, faults);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(faults.size(), c.faults);
    }
}

TEST(WindowState, WhatIsWrittenReadsBackTheSame) {
    const WindowState states[] = {
        WindowState{},
        State(WindowSize{1024, 576}, ScreenRect{-1800, 33, 0, 0}, true, true),
        State(WindowSize{2560, 1080}, std::nullopt, false, true),
    };
    for (const WindowState &s : states) {
        std::vector<std::string> faults;
        EXPECT_EQ(WindowState::Parse(WindowState::Serialize(s), faults), s) << WindowState::Serialize(s);
        EXPECT_TRUE(faults.empty());
    }
}

class WindowStateFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("arena-window-state-" + std::to_string(std::random_device{}()));
        file = dir / "nested" / WindowState::kFileName;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, file;
};

TEST_F(WindowStateFile, SavedStateLoadsBackAndLeavesNoTemporaryFile) {
    const WindowState s = State(WindowSize{1200, 675}, ScreenRect{10, 20, 0, 0}, false, true);
    std::string error;
    ASSERT_TRUE(WindowState::Save(file, s, error)) << error;  // the folder does not exist yet
    EXPECT_EQ(WindowState::Load(file), s);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(WindowStateFile, AMissingFileIsTheDefaultsSilentlyADamagedOneSaysSoOnce) {
    LogCapture log;
    EXPECT_EQ(WindowState::Load(file), WindowState{});
    EXPECT_TRUE(log.lines().empty());

    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{\"width\": 1200, \"height\": 0, \"fullscreen\": true";
    EXPECT_EQ(WindowState::Load(file), WindowState{});
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find(file.string()), std::string::npos) << log.warnings()[0];
}

TEST(WindowPlacementTest, TheDefaultSizeIs720pOrTheLargest16By9ThatFits) {
    struct Case {
        ScreenRect usable;
        WindowSize expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {1280, 720}},
        {{0, 0, 2560, 1440}, {1280, 720}},
        {{0, 0, 1296, 768}, {1280, 720}},  // exactly room for 720p and its frame
        {{0, 0, 1280, 720}, {1194, 672}},  // a 720p screen: the frame must fit too
        {{0, 0, 1024, 768}, {1008, 567}},
        {{0, 27, 1024, 741}, {1008, 567}}, // with a top panel
        {{0, 0, 768, 1024}, {752, 423}},   // portrait
        {{0, 0, 300, 250}, {284, 202}},    // too small for a useful 16:9 window: all of it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.usable.w) + "x" + std::to_string(c.usable.h));
        const WindowSize got = DefaultWindowSize(c.usable);
        EXPECT_EQ(got.w, c.expected.w);
        EXPECT_EQ(got.h, c.expected.h);
        EXPECT_LE(got.w + kWindowFrameWidth, c.usable.w);
        EXPECT_LE(got.h + kWindowFrameHeight, c.usable.h);
    }
}

TEST(WindowPlacementTest, StoredAndAskedWindowsOpenWhereThePlayerCanReachThem) {
    const std::vector<ScreenRect> small = {{0, 0, 1024, 768}};
    const std::vector<ScreenRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char *what;
        WindowState stored;
        std::optional<WindowSize> asked;
        bool askedFullscreen;
        std::vector<ScreenRect> displays;
        bool centred;
        int display;
        ScreenRect rect;  // x, y checked only when not centred
        bool maximized, fullscreen;
    };
    const Case cases[] = {
        {"first run on a small screen", {}, std::nullopt, false, small, true, 0, {0, 0, 1008, 567}, false, false},
        {"first run, no display known", {}, std::nullopt, false, {}, true, 0, {0, 0, 1280, 720}, false, false},
        {"as left", State(WindowSize{900, 600}, ScreenRect{50, 70, 0, 0}), std::nullopt, false, small, false, 0,
         {50, 70, 900, 600}, false, false},
        {"on the second display", State(WindowSize{1000, 700}, ScreenRect{2000, 100, 0, 0}), std::nullopt, false, two,
         false, 1, {2000, 100, 1000, 700}, false, false},
        {"second display unplugged", State(WindowSize{1000, 700}, ScreenRect{2000, 100, 0, 0}), std::nullopt, false,
         small, true, 0, {0, 0, 1000, 700}, false, false},
        {"title bar above the screen", State(WindowSize{800, 600}, ScreenRect{100, -20, 0, 0}), std::nullopt, false,
         small, true, 0, {0, 0, 800, 600}, false, false},
        {"only a sliver on screen", State(WindowSize{1000, 600}, ScreenRect{-970, 100, 0, 0}), std::nullopt, false,
         small, true, 0, {0, 0, 1000, 600}, false, false},
        {"hanging off the right edge", State(WindowSize{1000, 600}, ScreenRect{600, 100, 0, 0}), std::nullopt, false,
         small, false, 0, {600, 100, 1000, 600}, false, false},
        {"a big screen's window on a small one", State(WindowSize{1920, 1080}, ScreenRect{0, 0, 0, 0}), std::nullopt,
         false, small, true, 0, {0, 0, 1008, 567}, false, false},
        {"a tall window shrinks keeping its shape", State(WindowSize{1280, 1024}, std::nullopt), std::nullopt, false,
         small, true, 0, {0, 0, 900, 720}, false, false},
        {"the command line wins and is not shrunk", State(WindowSize{900, 600}, std::nullopt), WindowSize{2560, 1080}, false, small,
         true, 0, {0, 0, 2560, 1080}, false, false},
        {"the asked size at the stored place", State(WindowSize{900, 600}, ScreenRect{50, 70, 0, 0}), WindowSize{640, 480},
         false, small, false, 0, {50, 70, 640, 480}, false, false},
        {"maximised last time", State(WindowSize{900, 600}, std::nullopt, true), std::nullopt, false, small, true, 0,
         {0, 0, 900, 600}, true, false},
        {"an asked size is not maximised", State(WindowSize{900, 600}, std::nullopt, true), WindowSize{800, 450}, false,
         small, true, 0, {0, 0, 800, 450}, false, false},
        {"full screen last time", State(std::nullopt, std::nullopt, false, true), std::nullopt, false, small, true, 0,
         {0, 0, 1008, 567}, false, true},
        {"--fullscreen", {}, std::nullopt, true, small, true, 0, {0, 0, 1008, 567}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlacement p = PlaceWindow(c.stored, c.asked, c.askedFullscreen, c.displays);
        EXPECT_EQ(p.centred, c.centred);
        EXPECT_EQ(p.display, c.display);
        EXPECT_EQ(p.rect.w, c.rect.w);
        EXPECT_EQ(p.rect.h, c.rect.h);
        if (!c.centred) {
            EXPECT_EQ(p.rect.x, c.rect.x);
            EXPECT_EQ(p.rect.y, c.rect.y);
        } else if (!c.displays.empty() && !c.asked) {
            const ScreenRect &d = c.displays[static_cast<size_t>(c.display)];
            EXPECT_GE(p.rect.x, d.x);
            EXPECT_GE(p.rect.y, d.y);
            EXPECT_LE(p.rect.x + p.rect.w, d.x + d.w);
            EXPECT_LE(p.rect.y + p.rect.h, d.y + d.h);
        }
        EXPECT_EQ(p.maximized, c.maximized);
        EXPECT_EQ(p.fullscreen, c.fullscreen);
    }
}

}  // namespace
}  // namespace arena
