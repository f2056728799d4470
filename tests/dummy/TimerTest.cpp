// The countdown that paces the dummy's reactions: it counts only in play, holds its time left
// while paused, and times out once per start.
#include "dummy/Timer.h"

#include "game/GameQueries.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

bool g_playing = true;
bool Playing() { return g_playing; }

class TimerTest : public ::testing::Test {
protected:
    TestScene world;
    Timer *timer = nullptr;
    int timeOuts = 0;
    int inits = 0;

    void SetUp() override {
        g_playing = true;
        m_previous = GameQueries::SetPlayQuery(&Playing);
        timer = &world.CreateWith<Timer>("ReactionTimer");
        timer->pause = true;  // held until a test starts it
        timer->OnTimeOut.AddListener([this] { ++timeOuts; });
        timer->OnTimeInit.AddListener([this] { ++inits; });
        world.RunFrames(1);  // Start has run; nothing counts yet
    }
    void TearDown() override { GameQueries::SetPlayQuery(m_previous); }

    /// Frames run until the time-out (0 when it did not come within `limit`).
    int FramesUntilTimeOut(int limit) {
        const int before = timeOuts;
        for (int frame = 1; frame <= limit; ++frame) {
            world.RunFrames(1);
            if (timeOuts > before) return frame;
        }
        return 0;
    }

private:
    GameQueries::Query m_previous = nullptr;
};

// 2 s at 60 frames a second: the frame that takes the countdown to zero, give or take float rounding.
void ExpectAbout(int frame, int expected) {
    EXPECT_GE(frame, expected);
    EXPECT_LE(frame, expected + 1);
}

TEST_F(TimerTest, TimesOutAfterItsTimeOfPlayAndOnlyOnce) {
    timer->time = 2.0f;
    timer->StartTimer();
    EXPECT_EQ(inits, 1);
    ExpectAbout(FramesUntilTimeOut(200), 120);
    EXPECT_EQ(timeOuts, 1);
    // One-shot: held with a full countdown afterwards.
    EXPECT_TRUE(timer->pause);
    EXPECT_FLOAT_EQ(timer->timer, 2.0f);
    world.RunFrames(300);
    EXPECT_EQ(timeOuts, 1);
}

TEST_F(TimerTest, TimeOutsideOfPlayDoesNotCount) {
    timer->time = 2.0f;
    timer->StartTimer();
    world.RunFrames(60);
    g_playing = false;  // pause, menu, game over or success screen
    world.RunFrames(600);
    EXPECT_EQ(timeOuts, 0);
    EXPECT_NEAR(timer->timer, 1.0f, 1e-3f);
    g_playing = true;
    ExpectAbout(FramesUntilTimeOut(200), 60);
}

TEST_F(TimerTest, CountsWhenNoGameControllerAnswers) {
    GameQueries::SetPlayQuery(nullptr);
    timer->StartTimer(0.5f);
    ExpectAbout(FramesUntilTimeOut(100), 30);
}

TEST_F(TimerTest, PauseKeepsTheTimeLeftForTheResume) {
    timer->StartTimer(1.0f);
    world.RunFrames(30);
    timer->PauseTimer();
    EXPECT_NEAR(timer->timer, 0.5f, 1e-3f);
    world.RunFrames(240);
    EXPECT_EQ(timeOuts, 0);
    EXPECT_NEAR(timer->timer, 0.5f, 1e-3f);
    timer->ResumeTimer();
    ExpectAbout(FramesUntilTimeOut(100), 30);
}

TEST_F(TimerTest, ResumeAfterATimeOutCountsAFullTimeAgain) {
    timer->StartTimer(0.5f);
    ExpectAbout(FramesUntilTimeOut(100), 30);
    timer->ResumeTimer();
    ExpectAbout(FramesUntilTimeOut(100), 30);
    EXPECT_EQ(timeOuts, 2);
    EXPECT_EQ(inits, 1);  // resuming is not a start
}

TEST_F(TimerTest, RestartingMidCountdownRefillsIt) {
    timer->StartTimer(1.0f);
    world.RunFrames(45);
    timer->StartTimer();
    EXPECT_EQ(inits, 2);
    ExpectAbout(FramesUntilTimeOut(100), 60);
}

TEST_F(TimerTest, TimeOutListenerThatRestartsGetsAFreshCountdown) {
    // The dummy's wiring restarts the timer from a chain the time-out sets off.
    timer->OnTimeOut.AddListener([this] { timer->StartTimer(); });
    timer->StartTimer(0.25f);
    ExpectAbout(FramesUntilTimeOut(100), 15);
    ExpectAbout(FramesUntilTimeOut(100), 15);
    EXPECT_FALSE(timer->pause);
}

TEST_F(TimerTest, InitIsRaisedBeforeTheNewCountdownIsSet) {
    timer->timer = 0.3f;
    float seen = -1.0f;
    timer->OnTimeInit.AddListener([&] { seen = timer->timer; });
    timer->StartTimer(4.0f);
    EXPECT_FLOAT_EQ(seen, 0.3f);
    EXPECT_FLOAT_EQ(timer->time, 4.0f);
    EXPECT_FLOAT_EQ(timer->timer, 4.0f);
    EXPECT_FALSE(timer->pause);
}

}  // namespace
}  // namespace arena
