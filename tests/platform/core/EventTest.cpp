#include "platform/core/Event.h"
#include "platform/core/MissingReference.h"
#include "platform/core/Scene.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/TypeInfo.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <string>
#include <vector>

namespace arena {
namespace {

using Lines = std::vector<std::string>;

Lines &Calls() {
    static Lines lines;
    return lines;
}

/// What scene data wires events to: a scoreboard with a method taking a number and one taking nothing.
class Scoreboard : public Component {
public:
    static void Describe(TypeInfo<Scoreboard> &t) {
        // Bindings look methods up by these strings, so a name changed here must change in the
        // tests as well.
        t.Method("AddPoints", &Scoreboard::AddPoints).Method("Ring", &Scoreboard::Ring);
    }
    void AddPoints(int points) { Calls().push_back(gameObject().name + ".AddPoints " + std::to_string(points)); }
    void Ring() { Calls().push_back(gameObject().name + ".Ring"); }
};

EventBinding Bind(SceneObject &target, const char *method) {
    // Runs for each binding made, so registering the same type repeatedly has to be accepted.
    ComponentRegistry::Register<Scoreboard>();
    EventBinding b;
    // The path is taken while the target exists; the Ref next to it becomes empty once the target
    // is destroyed.
    b.targetPath = target.path();
    b.target = target;
    b.component = TypeOf<Scoreboard>().name;
    b.method = method;
    return b;
}

// With hasArg set, the stored value replaces the one given to Invoke.
EventBinding BindWith(SceneObject &target, const char *method, Value arg) {
    EventBinding b = Bind(target, method);
    b.hasArg = true;
    b.arg = std::move(arg);
    return b;
}

TEST(EventTest, BindingsRunInOrderWithTheirOwnOrTheEventsArgumentThenListeners) {
    LogCapture log;
    TestScene world;
    SceneObject &home = world.Create("Home");
    SceneObject &away = world.Create("Away");
    home.AddComponent<Scoreboard>();
    away.AddComponent<Scoreboard>();

    Event<int> scored;
    // With Invoke(3), the first binding passes its own 7, the second takes the event's 3, and Ring
    // takes nothing, so the 3 is dropped.
    scored.bindings = {BindWith(away, "AddPoints", 7), Bind(home, "AddPoints"), Bind(away, "Ring")};
    scored.AddListener([](int n) { Calls().push_back("first " + std::to_string(n)); });
    scored.AddListener([](int n) { Calls().push_back("second " + std::to_string(n)); });
    Calls().clear();

    scored.Invoke(3);
    EXPECT_EQ(Calls(), (Lines{"Away.AddPoints 7", "Home.AddPoints 3", "Away.Ring", "first 3", "second 3"}));
    EXPECT_TRUE(log.errors().empty());
}

TEST(EventTest, BindingToADestroyedTargetIsReportedOnceAndSkipped) {
    LogCapture log;
    TestScene world;
    SceneObject &home = world.Create("Home");
    SceneObject &away = world.Create("Away");
    home.AddComponent<Scoreboard>();
    away.AddComponent<Scoreboard>();
    Event<int> scored;
    // The binding that will fail comes first, so the test also shows that it does not hold up
    // those after it.
    scored.bindings = {Bind(away, "AddPoints"), Bind(home, "AddPoints")};
    scored.AddListener([](int n) { Calls().push_back("listener " + std::to_string(n)); });

    world.scene().Destroy(away);
    // Destroy takes effect at the end of a frame; without this one the target would still be
    // there.
    world.RunFrames(1);
    Calls().clear();
    scored.Invoke(1);
    scored.Invoke(2);
    EXPECT_EQ(Calls(), (Lines{"Home.AddPoints 1", "listener 1", "Home.AddPoints 2", "listener 2"}));
    // Two invocations give one error. The ASSERT protects the indexing on the next line.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Away"), std::string::npos);
}

TEST(EventTest, BindingsThatDoNotFitAreReportedAndTheRestStillRun) {
    // Each row breaks one step of the call: finding the component, finding the method, or turning
    // a string into the int that AddPoints takes.
    const struct {
        const char *name;
        bool withComponent;
        const char *method;
        bool hasArg;
        Value arg;
    } cases[] = {
        {"NoComponent", false, "AddPoints", false, {}},
        {"NoMethod", true, "Explode", false, {}},
        {"WrongArgument", true, "AddPoints", true, Value(std::string("lots"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        TestScene world;
        SceneObject &home = world.Create("Home");
        home.AddComponent<Scoreboard>();
        SceneObject &odd = world.Create("Odd");
        if (c.withComponent) odd.AddComponent<Scoreboard>();
        EventBinding bad = c.hasArg ? BindWith(odd, c.method, c.arg) : Bind(odd, c.method);
        Event<int> scored;
        scored.bindings = {bad, Bind(home, "AddPoints")};
        Calls().clear();
        scored.Invoke(4);
        scored.Invoke(5);
        EXPECT_EQ(Calls(), (Lines{"Home.AddPoints 4", "Home.AddPoints 5"}));
        EXPECT_EQ(log.errors().size(), 1u);
    }
}

TEST(EventTest, ListenersChangedDuringInvokeTakeEffectNextTime) {
    Event<> fired;
    // Declared ahead so that the first listener can capture it by reference; it gets its value
    // before the first Invoke.
    Event<>::ListenerId second = 0;
    fired.AddListener([&] {
        Calls().push_back("first");
        // An invocation runs the listeners it began with, so the removed one still runs and the
        // added one waits. The second Invoke adds another "late", which again does not run in that
        // round, so just one shows up.
        fired.RemoveListener(second);
        fired.AddListener([] { Calls().push_back("late"); });
    });
    second = fired.AddListener([] { Calls().push_back("second"); });
    Calls().clear();
    fired.Invoke();
    EXPECT_EQ(Calls(), (Lines{"first", "second"}));
    Calls().clear();
    fired.Invoke();
    EXPECT_EQ(Calls(), (Lines{"first", "late"}));
    fired.RemoveAllListeners();
    Calls().clear();
    fired.Invoke();
    EXPECT_TRUE(Calls().empty());
}

// A listener that throws: the others still run, the exception still reaches the caller, and removals
// (made during that Invoke or afterwards) take effect as on any other Invoke.
TEST(EventTest, AThrowingListenerLeavesTheEventUsable) {
    Event<int> fired;
    Event<int>::ListenerId second = 0;
    fired.AddListener([&](int n) {
        Calls().push_back("thrower " + std::to_string(n));
        if (n == 1) fired.RemoveListener(second);
        throw MissingReference("gone");
    });
    second = fired.AddListener([](int n) { Calls().push_back("second " + std::to_string(n)); });
    const Event<int>::ListenerId third = fired.AddListener([](int n) { Calls().push_back("third " + std::to_string(n)); });
    Calls().clear();

    EXPECT_THROW(fired.Invoke(1), MissingReference);
    EXPECT_EQ(Calls(), (Lines{"thrower 1", "second 1", "third 1"}));
    EXPECT_EQ(fired.listenerCount(), 2u) << "the removal made during the faulty Invoke took effect";

    Calls().clear();
    fired.RemoveListener(third);  // after a faulty Invoke: at once, not someday
    EXPECT_EQ(fired.listenerCount(), 1u);
    EXPECT_THROW(fired.Invoke(2), MissingReference);
    EXPECT_EQ(Calls(), (Lines{"thrower 2"}));

    fired.RemoveAllListeners();
    Calls().clear();
    fired.Invoke(3);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(fired.listenerCount(), 0u);
}

TEST(EventTest, TheFirstOfSeveralFaultsIsTheOneThatGoesOn) {
    Event<> fired;
    fired.AddListener([] { throw std::runtime_error("first"); });
    fired.AddListener([] { throw std::logic_error("second"); });
    try {
        fired.Invoke();
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "first");
    }
}

// An Invoke from inside a listener that throws out of the inner Invoke: the outer one walks on, and
// what either removed is gone once the outer one ends.
TEST(EventTest, ANestedFaultyInvokeKeepsTheOuterOneConsistent) {
    Event<int> fired;
    Event<int>::ListenerId last = 0;
    fired.AddListener([&](int depth) {
        Calls().push_back("outer " + std::to_string(depth));
        if (depth > 0) return;
        try {
            fired.Invoke(1);
        } catch (const std::runtime_error &) {
            Calls().push_back("caught");
        }
        fired.RemoveListener(last);
    });
    fired.AddListener([](int depth) {
        if (depth == 1) throw std::runtime_error("inner");
    });
    last = fired.AddListener([](int depth) { Calls().push_back("last " + std::to_string(depth)); });
    Calls().clear();

    fired.Invoke(0);
    EXPECT_EQ(Calls(), (Lines{"outer 0", "outer 1", "last 1", "caught", "last 0"}));
    EXPECT_EQ(fired.listenerCount(), 2u);
    Calls().clear();
    fired.Invoke(5);
    EXPECT_EQ(Calls(), (Lines{"outer 5"}));
}

TEST(EventTest, TheCountIgnoresRemovalsOfUnknownOrAlreadyRemovedListeners) {
    Event<> fired;
    size_t during = 0;
    const Event<>::ListenerId first = fired.AddListener([&] {
        fired.RemoveListener(12345);
        fired.RemoveAllListeners();
        fired.RemoveAllListeners();
        during = fired.listenerCount();
    });
    fired.AddListener([] {});
    fired.RemoveListener(12345);
    EXPECT_EQ(fired.listenerCount(), 2u);
    fired.Invoke();
    EXPECT_EQ(during, 0u);
    EXPECT_EQ(fired.listenerCount(), 0u);
    fired.RemoveListener(first);
    EXPECT_EQ(fired.listenerCount(), 0u);
}

/// Listens while it lives, like the game's components do, and fails once its target is gone.
class Listening : public Component {
public:
    static void Describe(TypeInfo<Listening> &) {}
    Event<> *event = nullptr;
    Event<>::ListenerId id = 0;
    bool failing = false;
    void OnCreate() override {
        id = event->AddListener([this] {
            Calls().push_back(gameObject().name);
            if (failing) throw MissingReference("its target is gone");
        });
    }
    void OnDestroy() override { event->RemoveListener(id); }
};

TEST(EventTest, AComponentThatLeftAfterAFaultIsNotCalledAgain) {
    Event<> fired;  // outlives the scene, whose teardown still removes listeners
    LogCapture log;
    TestScene world;
    ComponentRegistry::Register<Listening>();
    auto listen = [&](const char *name, bool failing) -> Listening & {
        SceneObject &o = world.Create(name);
        o.SetActive(false);
        Listening &l = o.AddComponent<Listening>();
        l.event = &fired;
        l.failing = failing;
        o.SetActive(true);
        return l;
    };
    listen("Faulty", true);
    Listening &leaving = listen("Leaving", false);
    Calls().clear();
    EXPECT_THROW(fired.Invoke(), MissingReference);
    world.scene().Destroy(leaving.gameObject());
    world.RunFrames(1);
    Calls().clear();
    EXPECT_THROW(fired.Invoke(), MissingReference);
    EXPECT_EQ(Calls(), (Lines{"Faulty"}));
}

}  // namespace
}  // namespace arena
