// The loading bar: how fast it fills with a scene's load progress, what it reads, when it goes; and
// the scene loads it shows, as the session does them (start-up, and going home with ReturnHome).
#include "game/ProgressBar.h"

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "game/GameManager.h"
#include "game/ReturnHome.h"
#include "game/SceneLoading.h"
#include "platform/core/Scene.h"
#include "platform/services/MobileServices.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

namespace arena {
namespace {

// Checks the loading bar against reported load progress, first in a small scene and then in a real
// GameSession. Progress is reported by scene name, and the bar reads it through level_index, the
// scene's place in the build list. Each second adds that progress to the fill; the label shows the
// fill in percent, and the bar disappears at exactly 1. SceneLoading keeps its state for the whole
// process, so whoever sets a build list has to reset it afterwards.
class LoadingBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoading::SetBuildList({"loading", "arena"});
        SceneObject &holder = world.Create("LoadingBar");
        body = &world.CreateWith<Image>("Body", &holder);
        slider = &world.CreateWith<Image>("Slider", &body->gameObject());
        slider->type = ImageType::Filled;
        slider->fillAmount = 0.0f;
        label = &world.CreateWith<Text>("Percent", &body->gameObject());
        bar = &holder.AddComponent<ProgressBar>();
        bar->bar_body = body;
        bar->bar_slider = slider;
        bar->loading_Percent = label;
        // Index 1 is "arena" in the build list set above.
        bar->level_index = 1;
    }
    void TearDown() override { SceneLoading::Reset(); }

    bool Visible() const { return body->gameObject().activeInHierarchy() && slider->gameObject().activeInHierarchy(); }
    // Returns the number of the first frame after which the bar is gone, counted from 1. The limit
    // turns a bar that never goes into -1, so the test fails and does not hang.
    int FramesUntilHidden(int limit = 600) {
        for (int frame = 1; frame <= limit; ++frame) {
            world.RunFrames(1);
            if (!Visible()) return frame;
        }
        return -1;
    }

    TestScene world;
    Image *body = nullptr;
    Image *slider = nullptr;
    Text *label = nullptr;
    ProgressBar *bar = nullptr;
};

TEST_F(LoadingBarTest, ALoadedSceneFillsTheBarInOneSecondThenItGoes) {
    SceneLoading::ReportProgress("arena", 1.0f);
    // Thirty frames are half a second, and with progress 1 the fill gains 1 a second, hence 0.5.
    world.RunFrames(30);
    EXPECT_NEAR(slider->fillAmount, 0.5f, 1e-4f);
    EXPECT_EQ(label->text, "50 %");
    EXPECT_TRUE(Visible());

    // The fill is a sum of many small float steps, which may reach 1 a frame early or late.
    EXPECT_NEAR(FramesUntilHidden(), 30, 1);
    EXPECT_EQ(slider->fillAmount, 1.0f) << "kept within 0..1";
    EXPECT_EQ(label->text, "100 %");
    world.RunFrames(10);
    EXPECT_FALSE(Visible());
}

TEST_F(LoadingBarTest, FillsWithTheProgressOfItsOwnSceneOnly) {
    SceneLoading::ReportProgress("arena", 0.25f);
    SceneLoading::ReportProgress("loading", 1.0f);
    // Two seconds at progress 0.25 give 0.5. Had the finished "loading" scene counted, the bar
    // would be full and gone.
    world.RunSeconds(2.0f);
    EXPECT_NEAR(slider->fillAmount, 0.5f, 1e-3f) << "a quarter of the bar a second";
    EXPECT_EQ(label->text, "50 %");

    bar->level_index = 7;  // no such scene: nothing to show
    world.RunSeconds(1.0f);
    EXPECT_NEAR(slider->fillAmount, 0.5f, 1e-3f);
}

// A fill, and the text and visibility that one frame must make of it.
struct Reading {
    float fill;
    const char *text;
    bool visible;
};
void PrintTo(const Reading &r, std::ostream *os) { *os << r.fill; }

class LoadingBarReadings : public LoadingBarTest, public ::testing::WithParamInterface<Reading> {};

TEST_P(LoadingBarReadings, ReadsTheRoundedPercentAndGoesOnlyWhenExactlyFull) {
    // Nothing loading: the frame leaves the fill where it is and only reads it.
    slider->fillAmount = GetParam().fill;
    world.RunFrames(1);
    EXPECT_EQ(label->text, GetParam().text);
    EXPECT_EQ(Visible(), GetParam().visible);
}

// 0.996 and 0.99999 already read "100 %" but keep the bar on screen, so the label cannot tell
// whether it is about to go.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingBarReadings,
                         ::testing::Values(Reading{0.0f, "0 %", true}, Reading{0.004f, "0 %", true},
                                           Reading{0.006f, "1 %", true}, Reading{0.994f, "99 %", true},
                                           Reading{0.996f, "100 %", true}, Reading{0.99999f, "100 %", true},
                                           Reading{1.0f, "100 %", false}));

TEST(SceneLoadingTest, RequestsAreTakenOnceAndOnlyForScenesOfTheBuildList) {
    LogCapture log;
    // The order of the list gives the indices: "arena" is 0 and "physics-demo" is 1.
    SceneLoading::SetBuildList({"arena", "physics-demo"});
    EXPECT_EQ(SceneLoading::TakeRequest(), -1);
    SceneLoading::Request(1);
    EXPECT_EQ(SceneLoading::TakeRequest(), 1);
    EXPECT_EQ(SceneLoading::TakeRequest(), -1) << "taken once";
    // Index 2 is one past the end of the list. The request is dropped, so the next take finds
    // nothing, and the log names the index.
    SceneLoading::Request(2);
    EXPECT_EQ(SceneLoading::TakeRequest(), -1);
    EXPECT_EQ(log.CountContaining({"build index 2"}), 1);

    SceneLoading::ReportProgress("physics-demo", 0.4f);
    SceneLoading::ReportProgress("elsewhere", 1.0f);  // not tracked
    EXPECT_FLOAT_EQ(SceneLoading::Progress(1), 0.4f);
    EXPECT_FLOAT_EQ(SceneLoading::Progress(0), 0.0f);
    SceneLoading::Reset();
}

/// The app's own session on the real arena, as ArenaGame runs it but with the session at hand.
class LoadingBarSession : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / ("arena-loading-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        options.headless = true;
        options.seed = 1;
        options.dataDir = dataDir.string();
        options.assets = (std::filesystem::path(ARENA_SOURCE_DIR) / "data").string();
        MobileServices::ResetForTests();
        session = std::make_unique<GameSession>(options);
    }
    void TearDown() override {
        // The session goes first, while its data folder still exists and before the shared loading
        // state is reset.
        session.reset();
        SceneLoading::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    // Seconds are rounded to whole frames at 60 a second: 0.5 gives 30 and 1.1 gives 66. A
    // requested scene is loaded between two ticks, so no object is replaced while the scene is
    // still updating. A failed ASSERT leaves this helper only, not the test that called it.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            session->scene().Tick(TestScene::kFrame);
            ASSERT_TRUE(session->LoadRequestedScene());
        }
    }
    // Looked up anew on each call, because loading a scene replaces its objects and a kept pointer
    // would be left behind. ASSERT macros need a void function, so a missing bar is reported by
    // throwing.
    ProgressBar &Bar() {
        ProgressBar *bar = session->scene().FindObjectOfType<ProgressBar>();
        if (!bar) throw std::runtime_error("the arena has no loading bar");
        return *bar;
    }
    bool BarShown() { return Bar().bar_body->gameObject().activeInHierarchy(); }

    std::filesystem::path dataDir;
    Options options;
    std::unique_ptr<GameSession> session;
};

TEST_F(LoadingBarSession, TheArenaShowsItsLoadAtStartAndAgainAfterGoingHome) {
    ASSERT_TRUE(session->Start());
    EXPECT_EQ(SceneLoading::Progress(Bar().level_index), 1.0f) << "the session reports the arena loaded";
    Run(0.5f);
    EXPECT_TRUE(BarShown());
    // That makes 1.1 seconds in all, just past the one second a finished load takes to fill the
    // bar.
    Run(0.6f);
    EXPECT_FALSE(BarShown()) << "full after a second, then gone";

    GameManager *game = session->scene().FindObjectOfType<GameManager>();
    ASSERT_NE(game, nullptr);
    // Leaving the menu first gives the later check its meaning: a state of menu can then only come
    // from a new arena.
    game->StartGame(0);
    Run(0.2f);
    ASSERT_EQ(game->state, GameState::play);

    // `home` and `game` belong to the scene that is about to be replaced, so neither may be used
    // after the next Run.
    ReturnHome &home = session->scene().CreateObject("Home").AddComponent<ReturnHome>();
    home.LoadScence();
    Run(1.0f / 60.0f);  // the frame ends, then the scene is replaced
    GameManager *fresh = session->scene().FindObjectOfType<GameManager>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->state, GameState::menu) << "a new arena, at its menu";
    EXPECT_EQ(session->scene().FindObjectOfType<ReturnHome>(), nullptr) << "nothing of the old scene is left";
    EXPECT_TRUE(BarShown());
    // The new bar has started again from empty and has had at most a few frames to fill.
    EXPECT_LT(Bar().bar_slider->fillAmount, 0.1f);
    Run(1.1f);
    EXPECT_FALSE(BarShown());
}

}  // namespace
}  // namespace arena
