/*
 * Checks how a message sent by name reaches the components of an object and, when broadcast, of
 * its active descendants. The small components register their handlers by name in Describe, and a
 * handler that runs appends a line with its object's name to the one list behind Heard().
 * Comparing that whole list checks order, arguments and absence together. The list outlives a
 * single test, so it has to be cleared before the sends being checked.
 */
#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {
namespace {

using Lines = std::vector<std::string>;

Lines &Heard() {
    static Lines lines;
    return lines;
}

class Armor : public Component {
public:
    static void Describe(TypeInfo<Armor> &t) { t.Message("OnHit", &Armor::OnHit); }
    void OnHit(int damage) { Heard().push_back(gameObject().name + ".Armor " + std::to_string(damage)); }
};

class Shield : public Component {
public:
    static void Describe(TypeInfo<Shield> &t) { t.Message("OnHit", &Shield::OnHit); }
    void OnHit(int damage) { Heard().push_back(gameObject().name + ".Shield " + std::to_string(damage)); }
};

/// Reacts to the message without caring about its argument.
class Flash : public Component {
public:
    // One method without parameters is registered under two names, so Flash answers both with and
    // without an argument and shows that a send went through even where typed handlers were
    // skipped.
    static void Describe(TypeInfo<Flash> &t) { t.Message("OnHit", &Flash::OnHit).Message("OnNamed", &Flash::OnHit); }
    void OnHit() { Heard().push_back(gameObject().name + ".Flash"); }
};

class Nameplate : public Component {
public:
    static void Describe(TypeInfo<Nameplate> &t) { t.Message("OnNamed", &Nameplate::OnNamed); }
    void OnNamed(const std::string &name) { Heard().push_back(gameObject().name + ".Nameplate " + name); }
};

/// Has nothing to say to any message.
class Deaf : public Component {};

TEST(MessageTest, SendReachesEveryHandlerOfTheObjectInComponentOrderEnabledOrNot) {
    LogCapture log;  // the argument-less send below is reported for the handlers that need one
    TestScene world;
    SceneObject &dummy = world.Create("Dummy");
    dummy.AddComponent<Armor>();
    dummy.AddComponent<Deaf>();
    // Disabling Shield does not silence it: only an inactive object stops messages, as
    // InactiveObjectsHearNothing shows.
    dummy.AddComponent<Shield>().SetEnabled(false);
    dummy.AddComponent<Flash>();
    world.Create("Other").AddComponent<Armor>();
    Heard().clear();

    dummy.SendMessage("OnHit", 7);
    EXPECT_EQ(Heard(), (Lines{"Dummy.Armor 7", "Dummy.Shield 7", "Dummy.Flash"}));
    Heard().clear();
    dummy.SendMessage("OnHit");
    EXPECT_EQ(Heard(), (Lines{"Dummy.Flash"})) << "handlers that need an argument are not called without one";
}

TEST(MessageTest, NoReceiverIsFine) {
    LogCapture log;
    TestScene world;
    SceneObject &dummy = world.Create("Dummy");
    dummy.AddComponent<Deaf>();
    Heard().clear();
    dummy.SendMessage("OnNobodyListens", 3);
    dummy.SendMessage("OnNobodyListens");
    dummy.BroadcastMessage("OnNobodyListens");
    EXPECT_TRUE(Heard().empty());
    // A name without a handler is not a mistake worth reporting, so the log must stay empty too.
    EXPECT_TRUE(log.lines().empty());
}

TEST(MessageTest, TextArgumentsArriveAsText) {
    TestScene world;
    SceneObject &dummy = world.Create("Dummy");
    dummy.AddComponent<Nameplate>();
    dummy.AddComponent<Flash>();
    Heard().clear();
    dummy.SendMessage("OnNamed", "Bob");
    dummy.SendMessage("OnNamed", std::string("Ann"));
    EXPECT_EQ(Heard(), (Lines{"Dummy.Nameplate Bob", "Dummy.Flash", "Dummy.Nameplate Ann", "Dummy.Flash"}));
}

TEST(MessageTest, WrongArgumentTypeIsReportedNotPassed) {
    LogCapture log;
    TestScene world;
    SceneObject &dummy = world.Create("Dummy");
    dummy.AddComponent<Armor>();
    dummy.AddComponent<Flash>();
    Heard().clear();
    // A float is not narrowed to int: Armor is skipped instead of hearing 2, while Flash still
    // runs on both sends.
    dummy.SendMessage("OnHit", 2.5f);
    dummy.SendMessage("OnHit", 2.5f);
    EXPECT_EQ(Heard(), (Lines{"Dummy.Flash", "Dummy.Flash"}));
    // Two identical mismatches leave one report, so a send repeated often does not flood the log.
    EXPECT_EQ(log.CountContaining({"Dummy", "OnHit"}), 1);
}

TEST(MessageTest, InactiveObjectsHearNothing) {
    TestScene world;
    SceneObject &parent = world.Create("Parent");
    SceneObject &child = world.Create("Child", &parent);
    parent.AddComponent<Armor>();
    child.AddComponent<Armor>();
    parent.SetActive(false);
    Heard().clear();
    parent.SendMessage("OnHit", 1);
    // The child's own switch is still on; it is deaf because its parent is off.
    child.SendMessage("OnHit", 1);
    parent.BroadcastMessage("OnHit", 1);
    EXPECT_TRUE(Heard().empty());
}

TEST(MessageTest, BroadcastGoesDepthFirstThroughActiveDescendants) {
    TestScene world;
    // Root -> A -> A1 -> A1x, Root -> B (off) -> B1, Root -> C; A2 is off below A.
    SceneObject &root = world.Create("Root");
    SceneObject &a = world.Create("A", &root);
    SceneObject &a1 = world.Create("A1", &a);
    SceneObject &a1x = world.Create("A1x", &a1);
    SceneObject &a2 = world.Create("A2", &a);
    SceneObject &b = world.Create("B", &root);
    SceneObject &b1 = world.Create("B1", &b);
    SceneObject &c = world.Create("C", &root);
    for (SceneObject *o : {&root, &a, &a1, &a1x, &a2, &b, &b1, &c}) o->AddComponent<Armor>();
    a.AddComponent<Flash>();
    b.SetActive(false);
    a2.SetActive(false);
    // A separate root, which a broadcast from Root must not reach.
    world.Create("Outside").AddComponent<Armor>();
    Heard().clear();

    root.BroadcastMessage("OnHit", 4);
    // B being off cuts off its whole branch, so B1 stays silent although it was never switched off
    // itself. A1x comes before C because a branch is finished before the next sibling starts.
    EXPECT_EQ(Heard(), (Lines{"Root.Armor 4", "A.Armor 4", "A.Flash", "A1.Armor 4", "A1x.Armor 4", "C.Armor 4"}));

    Heard().clear();
    // Starting at A includes A itself but neither its parent nor its sibling C.
    a.BroadcastMessage("OnHit", 5);
    EXPECT_EQ(Heard(), (Lines{"A.Armor 5", "A.Flash", "A1.Armor 5", "A1x.Armor 5"}));
}

}  // namespace
}  // namespace arena
