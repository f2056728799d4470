// The desktop stand-ins for the phone's services: the review prompt's rules and the simulated host.
#include "platform/services/HostBridge.h"
#include "platform/services/MobileServices.h"
#include "platform/prefs/StoredSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>

namespace arena {
namespace {

TEST(HostBridge, RewardedVideoCompletesAfterTheSimulatedViewOthersAtOnce) {
    HostBridge::ResetForTests();
    std::vector<std::string> done;
    // `done` keeps completed calls alone, so a callback reporting false would leave no entry.
    auto record = [&](const std::string &a, bool completed) { if (completed) done.push_back(a); };
    HostBridge::Call("WatchToGetCoins", record);
    HostBridge::Call("Show30s", record);
    EXPECT_EQ(done, (std::vector<std::string>{"Show30s"}));
    // Stopping 0.1 s short and then adding 0.2 s brackets the finish, so the check does not depend
    // on two floats being equal.
    HostBridge::Advance(HostBridge::kSimulatedVideoSeconds - 0.1f);
    EXPECT_EQ(done.size(), 1u);
    HostBridge::Advance(0.2f);
    EXPECT_EQ(done, (std::vector<std::string>{"Show30s", "WatchToGetCoins"}));
    // calls() keeps the order of the requests, while `done` holds the order of completion, hence
    // the swapped names.
    EXPECT_EQ(HostBridge::calls(), (std::vector<std::string>{"WatchToGetCoins", "Show30s"}));
    HostBridge::ResetForTests();
}

TEST(MobileServices, ReviewPromptAfterEnoughSessionsAndOnlyOnce) {
    const TempDir dir("services");
    StoredSettings settings(dir.path());
    StoredSettings::SetCurrent(&settings);
    for (int session = 1; session <= MobileServices::kSessionsBeforePrompt; ++session) {
        SCOPED_TRACE(session);
        MobileServices::ResetForTests();
        EXPECT_FALSE(MobileServices::CanRequestRating()) << "not before initialising";
        MobileServices::Initialize();
        EXPECT_EQ(MobileServices::CanRequestRating(), session == MobileServices::kSessionsBeforePrompt);
    }
    MobileServices::RequestRating();
    EXPECT_FALSE(MobileServices::CanRequestRating());
    MobileServices::ResetForTests();
    MobileServices::Initialize();
    EXPECT_FALSE(MobileServices::CanRequestRating()) << "a later run does not ask again";
    StoredSettings::SetCurrent(nullptr);
    MobileServices::ResetForTests();
}

// A counter that has reached the int limit stays there instead of wrapping to a negative count.
TEST(MobileServices, SessionCounterStopsAtTheIntLimit) {
    const TempDir dir("services");
    StoredSettings settings(dir.path());
    settings.SetInt(MobileServices::kSessionsKey, INT_MAX - 1);
    StoredSettings::SetCurrent(&settings);
    for (int run = 0; run < 3; ++run) {
        MobileServices::ResetForTests();
        MobileServices::Initialize();
    }
    EXPECT_EQ(settings.GetInt(MobileServices::kSessionsKey), INT_MAX);
    EXPECT_TRUE(MobileServices::CanRequestRating());
    StoredSettings::SetCurrent(nullptr);
    MobileServices::ResetForTests();
}

}  // namespace
}  // namespace arena
