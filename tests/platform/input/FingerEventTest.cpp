#include "platform/input/FingerEvent.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace arena {
namespace {

Finger FingerNo(int index) {
    Finger f;
    f.index = index;
    return f;
}

TEST(FingerEvent, ListenersRunInOrderAndRemovalDuringInvokeStopsLaterCalls) {
    FingerEvent event("onTest");
    std::vector<std::string> calls;
    // Declared ahead of the first listener so that its lambda can capture it; the real id is
    // assigned before Invoke runs.
    FingerEvent::ListenerId second = 0;
    event.AddListener([&](const Finger &f) {
        calls.push_back("first " + std::to_string(f.index));
        event.RemoveListener(second);
    });
    second = event.AddListener([&](const Finger &) { calls.push_back("second"); });
    const auto third = event.AddListener([&](const Finger &) { calls.push_back("third"); });
    EXPECT_EQ(event.listenerCount(), 3u);

    event.Invoke(FingerNo(4));
    // Removing "second" while "first" runs must neither call it nor make the loop skip "third".
    EXPECT_EQ(calls, (std::vector<std::string>{"first 4", "third"}));
    EXPECT_EQ(event.listenerCount(), 2u);

    calls.clear();
    event.RemoveListener(third);
    // The first listener removes `second` again here, so an id that is already gone has to be
    // harmless.
    event.Invoke(FingerNo(5));
    EXPECT_EQ(calls, std::vector<std::string>{"first 5"});
    event.RemoveAllListeners();
    event.Invoke(FingerNo(6));
    EXPECT_EQ(calls, std::vector<std::string>{"first 5"});
    EXPECT_EQ(event.listenerCount(), 0u);
}

TEST(FingerEvent, ListenerAddedDuringInvokeRunsFromTheNextInvoke) {
    FingerEvent event("onTest");
    std::vector<int> late;
    // Counts calls of the outer listener, so only the first Invoke adds the sixteen and the second
    // does not add more.
    int added = 0;
    event.AddListener([&](const Finger &) {
        // Enough listeners to make the list grow while this one runs.
        if (added++ == 0)
            for (int i = 0; i < 16; ++i) event.AddListener([&late, i](const Finger &) { late.push_back(i); });
    });
    event.Invoke(FingerNo(1));
    EXPECT_TRUE(late.empty());
    EXPECT_EQ(event.listenerCount(), 17u);
    event.Invoke(FingerNo(2));
    ASSERT_EQ(late.size(), 16u);
    EXPECT_EQ(late.front(), 0);
    EXPECT_EQ(late.back(), 15);
}

TEST(FingerEvent, ThrowingListenerIsLoggedOnceAndTheOthersStillRun) {
    LogCapture log;
    FingerEvent event("onTap");
    int after = 0;
    event.AddListener([](const Finger &) { throw std::runtime_error("gone target"); });
    event.AddListener([&](const Finger &) { ++after; });
    event.Invoke(FingerNo(1));
    event.Invoke(FingerNo(1));
    // The second listener ran in both Invokes, although the one before it threw each time; only
    // the log message is limited to one.
    EXPECT_EQ(after, 2);
    EXPECT_EQ(log.CountContaining({"onTap", "gone target"}), 1);
}

// Something thrown that is no std::exception: logged like the rest, and removals still take effect at once.
TEST(FingerEvent, AListenerThrowingSomethingElseLeavesRemovalsWorking) {
    LogCapture log;
    FingerEvent event("onSwipe");
    int calls = 0;
    event.AddListener([](const Finger &) { throw 7; });
    const FingerEvent::ListenerId counted = event.AddListener([&](const Finger &) { ++calls; });
    event.Invoke(FingerNo(0));
    event.RemoveListener(counted);
    event.Invoke(FingerNo(0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.listenerCount(), 1u);
    EXPECT_EQ(log.CountContaining({"onSwipe"}), 1);
}

}  // namespace
}  // namespace arena
