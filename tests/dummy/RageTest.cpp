// The stand-alone rage on the real arena: its own timer starts it, the GUI goes and comes back, the
// dummy freezes kinematic, throws what splashes the screen and is active again; a rage asked for
// while the dummy lies waits for it to stand.
#include "ReactionArena.h"
#include "app/HeadlessRunner.h"

#include "dummy/ActionManager.h"
#include "dummy/AnimationMessage.h"
#include "dummy/Character.h"
#include "dummy/CharacterReaction.h"
#include "dummy/RageBehaviour.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "game/UISplatEffect.h"
#include "interaction/MoveObject.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Validator.h"
#include "platform/puppet/Puppet.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/ui/UiPanels.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace arena {
namespace {

// True only if both panels are visible. Without a UiPanels in the scene this and HudHidden both
// give false, as they do when just one panel shows, so neither can stand in for the negation of
// the other.
bool HudShown(ReactionArena &r) {
    UiPanels *panels = UiPanels::Find(r.a.scene());
    return panels && panels->IsVisible("PanelBottom", "GameUI") && panels->IsVisible("PanelTop", "GameUI");
}

bool HudHidden(ReactionArena &r) {
    UiPanels *panels = UiPanels::Find(r.a.scene());
    return panels && !panels->IsVisible("PanelBottom", "GameUI") && !panels->IsVisible("PanelTop", "GameUI");
}

// Adds up the live copies of each template in the list. Copies are matched by name, so two entries
// whose roots share a name would be counted twice.
int CopiesOfAny(ReactionArena &r, const std::vector<Template> &list) {
    int n = 0;
    for (const Template &t : list) n += static_cast<int>(r.CopiesOf(t).size());
    return n;
}

Timer &EpisodeTimer(ReactionArena &r) { return r.a.At<Timer>("/Dummy/RageEpisode"); }

// Follows one rage from timer to splash. The waits are chained in the order of the clip's events,
// shockwave, spawn, throw, finish, and each limit counts from the moment the previous event was
// seen.
TEST(RageBehaviour, ItsTimerStartsARageThatHidesTheGuiFreezesThrowsAndLetsGo) {
    ReactionArena r(3);
    ASSERT_TRUE(r.a.started());
    RageBehaviour &rage = r.rage();
    UISplatEffect *splat = r.a.scene().FindObjectOfType<UISplatEffect>();
    ASSERT_NE(splat, nullptr);
    AnimationMessage &relay = *r.model().gameObject().GetComponent<AnimationMessage>();
    int begun = 0, finished = 0;
    rage.OnRageBegin.AddListener([&] { ++begun; });
    rage.OnRageFinish.AddListener([&] { ++finished; });
    const float before = r.playerHealth();
    ASSERT_TRUE(HudShown(r));

    // A throw in progress when the rage's time comes is called off.
    r.StartList({"Attack"});
    r.a.RunSeconds(0.3f);
    // 0.01 s is less than one frame of 1/60 s, so the timer runs out in the first of the two
    // frames. It is resumed explicitly because the arena holds it.
    EpisodeTimer(r).timer = 0.01f;
    EpisodeTimer(r).ResumeTimer();
    r.a.RunFrames(2);
    EXPECT_EQ(begun, 1);
    EXPECT_TRUE(rage.isRaged);
    EXPECT_FALSE(r.actions().inExecution);
    EXPECT_FALSE(r.lastListCompleted());
    EXPECT_TRUE(r.a.dummy().reactionTimer->pause) << "no reaction starts during the rage";
    EXPECT_TRUE(HudHidden(r));
    EXPECT_EQ(r.puppet().mode, Puppet::Mode::Kinematic);
    EXPECT_FALSE(r.a.dummy().canWalk);
    EXPECT_TRUE(r.animator().GetCurrentStateInfo(4).IsName("RageBegin"));
    EXPECT_EQ(relay.targetObject.Get(), &rage.gameObject()) << "the rage takes the model's events";
    // The camera position is flattened to the model's height, so only the turn about the vertical
    // axis is judged. A dot product above 0.999 means facing within about 2.6 degrees.
    const Vector3 eye = r.camera().position();
    EXPECT_GT(Vector3::Dot(r.model().forward(), (Vector3(eye.x, r.model().position().y, eye.z) - r.model().position()).normalized()),
              0.999f);

    // RunUntil returns -1 when the limit passes, so a result of zero or more means the event came.
    ASSERT_GE(r.RunUntil([&] { return !r.CopiesOf(rage.rageEffect).empty(); }, 0.8f), 0.0f) << "no rage moment";
    EXPECT_EQ(r.CopiesOf(rage.rageEffect).size(), 1u) << "one shockwave: the reactions stay out of it";
    ASSERT_GE(r.RunUntil([&] { return rage.throwObj.Get() != nullptr; }, 1.0f), 0.0f) << "nothing spawned";
    // The reference is bound to the object and not to the throwObj field, so the flight can be
    // followed whatever the rage does with that field afterwards.
    SceneObject &thrown = *rage.throwObj;
    EXPECT_EQ(thrown.transform().parent()->gameObject().name, "SpawnHandR");
    EXPECT_EQ(CopiesOfAny(r, rage.throwObjects), 1);
    EXPECT_FALSE(r.reaction().throwObj) << "the reactions made nothing of their own";
    ASSERT_GE(r.RunUntil([&] { return thrown.transform().parent() == nullptr; }, 0.5f), 0.0f);
    MoveObject &mover = *thrown.GetComponent<MoveObject>();
    // An empty targetTransform means the mover has a fixed point to reach and no object to follow.
    // That point is the camera position, which hasn't moved in this test.
    EXPECT_FALSE(mover.targetTransform) << "it flies to where the camera was";
    EXPECT_LT(Vector3::Distance(mover.targetPos, r.camera().position()), 1e-4f);

    // From here on the rage must undo what it took: puppet mode, walking, GUI, the receiver of the
    // model's events and both timers.
    ASSERT_GE(r.RunUntil([&] { return finished == 1; }, 1.0f), 0.0f);
    EXPECT_FALSE(rage.isRaged);
    EXPECT_EQ(r.puppet().mode, Puppet::Mode::Active);
    EXPECT_TRUE(r.a.dummy().canWalk);
    EXPECT_TRUE(HudShown(r)) << "the scene shows the GUI again at the end";
    EXPECT_EQ(relay.targetObject.Get(), &r.reaction().gameObject());
    EXPECT_FALSE(r.a.dummy().reactionTimer->pause) << "the reactions' pacing starts over";
    EXPECT_FALSE(EpisodeTimer(r).pause) << "and so does the wait for the next rage";
    EXPECT_GE(r.RunUntil([&] { return splat->isSplat; }, 1.0f), 0.0f) << "what it threw splashes the screen";
    // The extra second runs after the splash has been seen, so damage that arrives with the impact
    // or shortly after it would show in the exact comparison.
    r.a.RunSeconds(1.0f);
    EXPECT_EQ(r.playerHealth(), before) << "a rage never hurts";
}

TEST(RageBehaviour, ARageAskedForWhileTheDummyLiesWaitsUntilItStands) {
    ReactionArena r(3);
    ASSERT_TRUE(r.a.started());
    RageBehaviour &rage = r.rage();
    int begun = 0;
    rage.OnRageBegin.AddListener([&] { ++begun; });
    PuppetBehaviour &balance = *r.a.dummy().puppet;
    balance.SetState(PuppetBehaviour::State::Unpinned);
    r.a.RunFrames(1);
    // Set to true beforehand so that the clearing by RageInit can be seen; it is the one visible
    // change to the dummy while it lies.
    r.a.dummy().pointToTarget = true;
    // OnRageBegin fires right away even though the rage is put off, and fires again when it
    // resumes. Listeners therefore hear two begins for this single request, which is why the wait
    // below is for a count of 2.
    rage.RageInit();
    EXPECT_EQ(begun, 1);
    EXPECT_FALSE(r.a.dummy().pointToTarget);
    EXPECT_TRUE(HudShown(r)) << "nothing else happens while it lies";
    EXPECT_EQ(r.puppet().mode, Puppet::Mode::Active);
    EXPECT_FALSE(r.animator().GetCurrentStateInfo(4).IsName("RageBegin"));

    ASSERT_GE(r.RunUntil([&] { return begun == 2; }, 15.0f), 0.0f) << "the rage never resumed";
    EXPECT_EQ(balance.state, PuppetBehaviour::State::Normal);
    EXPECT_TRUE(HudHidden(r));
    EXPECT_EQ(r.puppet().mode, Puppet::Mode::Kinematic);
    // The dummy returns to Normal in the same stretch in which the rage resumes. One more frame
    // gives the handling of standing up a chance to override the animation, which must still be
    // RageBegin.
    r.a.RunFrames(1);
    EXPECT_TRUE(r.animator().GetCurrentStateInfo(4).IsName("RageBegin")) << "standing up must not cut the rage off";
    ASSERT_GE(r.RunUntil([&] { return !rage.isRaged; }, 2.0f), 0.0f);
    EXPECT_EQ(begun, 2);
}

TEST(RageBehaviour, EverySpawnMakesANewCopyAndOnlyTheLastIsThrown) {
    ReactionArena r(3);
    ASSERT_TRUE(r.a.started());
    RageBehaviour &rage = r.rage();
    // The test sends the clip's event names to the rage directly, which gives it spawn and throw
    // orders that a normal clip wouldn't produce.
    rage.AnimationMessage("ThrowHandR");  // before any spawn: nothing to throw
    rage.AnimationMessage("SpawnHandR");
    SceneObject *first = rage.throwObj.Get();
    // The second spawn overwrites throwObj without removing the first copy, so two copies live and
    // only the newer one can still be thrown.
    rage.AnimationMessage("SpawnHandR");
    SceneObject *second = rage.throwObj.Get();
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    EXPECT_EQ(CopiesOfAny(r, rage.throwObjects), 2);
    const Vector3 throwFrom = r.camera().position();
    rage.AnimationMessage("ThrowHandR");
    EXPECT_EQ(first->transform().parent()->gameObject().name, "SpawnHandR") << "the first stays in the hand";
    // isTargetPos goes false on the thrown copy alone; the one left in the hand keeps it true.
    EXPECT_TRUE(first->GetComponent<MoveObject>()->isTargetPos);
    EXPECT_EQ(second->transform().parent(), nullptr);
    EXPECT_FALSE(second->GetComponent<MoveObject>()->isTargetPos);
    // The camera moving away afterwards changes nothing: the goal is where it was.
    r.camera().SetPosition(throwFrom + Vector3(1.5f, 0.0f, 0.0f));
    // The copy is destroyed at the end of its flight. The Ref turns empty then, whereas testing
    // the raw pointer would tell nothing and reading through it would touch a dead object.
    const Ref<SceneObject> flying(second);
    ASSERT_GE(r.RunUntil([&] { return !flying; }, 2.0f), 0.0f);
    EXPECT_TRUE(rage.gameObject().activeInHierarchy());
}

TEST(RageBehaviour, TheEndOfTheRageAloneDoesNotBringTheGuiBack) {
    ReactionArena r(3);
    ASSERT_TRUE(r.a.started());
    RageBehaviour &rage = r.rage();
    // Dropping the bindings separates the two halves of the ending: the rage itself frees the
    // puppet and the walk, while showing the GUI belongs to the listener that the scene attaches
    // to OnRageFinish.
    rage.OnRageFinish.bindings.clear();  // without the scene's listener
    rage.RageInit();
    ASSERT_TRUE(HudHidden(r));
    rage.AnimationMessage("ThrowFinish");
    EXPECT_FALSE(rage.isRaged);
    EXPECT_EQ(r.puppet().mode, Puppet::Mode::Active);
    EXPECT_TRUE(r.a.dummy().canWalk);
    // Two frames pass so that a GUI brought back with a delay would be noticed too.
    r.a.RunFrames(2);
    EXPECT_TRUE(HudHidden(r));
}

TEST(RageBehaviour, ARageWithNothingToThrowIsAFault) {
    RegisterAllComponents();  // the check reads the whole arena, every kind of component in it
    const std::filesystem::path source = std::filesystem::path(ARENA_SOURCE_DIR) / "data";
    const TempDir scratch("rage-faults");
    const std::filesystem::path data = scratch / "data";
    std::filesystem::create_directories(data);
    std::filesystem::copy(source, data, std::filesystem::copy_options::recursive);
    const std::filesystem::path arena = data / "scene" / "arena.json";
    std::stringstream text;
    text << std::ifstream(arena).rdbuf();
    std::string s = text.str();
    const std::string from = R"("type": "RageBehaviour", "throwObjects": [ "attacks/pie", "attacks/slime" ])";
    const size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos);
    s.replace(at, from.size(), R"("type": "RageBehaviour", "throwObjects": [])");
    std::ofstream(arena) << s;
    bool found = false;
    for (const LoadFault &f : ValidateAssets(data))
        found = found || (f.objectPath == "Dummy/RageEpisode" && f.component == "RageBehaviour" &&
                          f.field == "throwObjects" && f.file.find("arena.json") != std::string::npos && f.line > 0);
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace arena
