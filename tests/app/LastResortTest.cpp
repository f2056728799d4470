// What happens to faults nothing else caught: a message, the stored settings written, a non-zero exit.
#include "app/LastResort.h"

#include "app/GameSession.h"
#include "platform/core/MissingReference.h"

#include "platform/prefs/StoredSettings.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

namespace arena {
namespace {

using ::testing::HasSubstr;

int StoredCoins(const std::filesystem::path &folder) {
    StoredSettings settings(folder);
    settings.Load();
    return settings.GetInt("coins", -1);
}

/// A store with an unwritten change, as the game has in the middle of a frame.
struct DirtyStore {
    explicit DirtyStore(const std::filesystem::path &folder) : settings(folder) {
        settings.Load();
        settings.SetInt("coins", 42);
        StoredSettings::SetCurrent(&settings);
    }
    ~DirtyStore() { StoredSettings::SetCurrent(nullptr); }
    StoredSettings settings;
};

TEST(LastResortTest, AnEscapingExceptionIsReportedTheSettingsWrittenAndTheExitCodeNonZero) {
    struct Case {
        const char *name;
        void (*fail)();
        const char *expected;
    };
    const Case cases[] = {
        {"std exception", [] { throw std::runtime_error("the arena fell over"); }, "runtime_error: the arena fell over"},
        {"other exception", [] { throw 17; }, "not a std::exception"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir("last-resort");
        DirtyStore store(dir.path());
        ::testing::internal::CaptureStderr();
        const int code = RunGuarded([&] {
            c.fail();
            return 0;
        });
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, kFatalExitCode);
        EXPECT_NE(code, 0);
        EXPECT_THAT(err, HasSubstr("fatal error"));
        EXPECT_THAT(err, HasSubstr(c.expected));
        EXPECT_FALSE(store.settings.IsDirty());
        EXPECT_EQ(StoredCoins(dir.path()), 42);
    }
}

// The path main takes: a fault escapes a running session, which unwinds before the catch sees it;
// the session's own end writes what the player had earned in it.
TEST(LastResortTest, ASessionCutShortByAnExceptionKeepsTheEarnedSettings) {
    TempDir dir("last-resort");
    Options options;
    options.headless = true;
    options.scene = "puppet-demo";
    options.dataDir = (dir / "save").string();
    options.assets = (std::filesystem::path(ARENA_SOURCE_DIR) / "data").string();
    ::testing::internal::CaptureStderr();
    const int code = RunGuarded([&] {
        GameSession session(options);
        EXPECT_TRUE(session.Start());
        session.settings().SetInt("coins", 42);
        throw MissingReference("a reference to Camera is empty");
        return 0;
    });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, kFatalExitCode);
    EXPECT_THAT(err, HasSubstr("MissingReference: a reference to Camera is empty"));
    EXPECT_EQ(StoredCoins(dir / "save"), 42);
}

TEST(LastResortTest, AnOrdinaryRunKeepsItsExitCodeAndWritesNothing) {
    TempDir dir("last-resort");
    DirtyStore store(dir.path());
    EXPECT_EQ(RunGuarded([] { return 2; }), 2);
    EXPECT_TRUE(store.settings.IsDirty()) << "writing is the session's business while nothing failed";
}

// std::terminate (here: an exception leaving a noexcept function) cannot be caught; the handler
// still reports it, writes the settings and exits with the fatal code.
TEST(LastResortDeathTest, TerminateReportsWritesTheSettingsAndExitsNonZero) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must see this folder, not make its own
    TempDir dir("last-resort");
    EXPECT_EXIT(
        {
            InstallLastResortHandlers();
            DirtyStore store(dir.path());
            void (*fail)() = [] { throw std::logic_error("a destructor threw"); };
            [&]() noexcept { fail(); }();
        },
        ::testing::ExitedWithCode(kFatalExitCode), "fatal error: .*logic_error: a destructor threw");
    EXPECT_EQ(StoredCoins(dir.path()), 42);
}

// A crash signal prints one line and then gets the handling it had before (the default: death by the
// signal; under a sanitizer its report and exit), never a return to the faulty code.
TEST(LastResortDeathTest, ACrashSignalPrintsOneLineAndTheProcessStillDies) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallLastResortHandlers();
            std::raise(SIGSEGV);
            std::_Exit(0);
        },
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); },
        "fatal signal SIGSEGV");
}

}  // namespace
}  // namespace arena
