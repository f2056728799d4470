// The spell panel on the real arena, worked through its buttons: sequences of letter presses and
// what each leaves (magic spent, a cast or none, the panel, the dummy's animation), the shuffle, the
// cancel, and the cast's timing against magic regeneration and the dummy's pacing.
#include "spells/SpellHandler.h"

#include "dummy/ActionManager.h"
#include "dummy/ActionTask.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/input/InputSource.h"
#include "platform/puppet/Puppet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPanels.h"
#include "platform/ui/UiTree.h"
#include "shop/ShopManager.h"
#include "spells/MagicSpellObject.h"
#include "support/ArenaGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace arena {
namespace {

/// A stage in play, magic full and not regenerating unless a test says so, the spell menu one click away.
class SpellArena : public ::testing::Test {
protected:
    void SetUp() override {
        InputSource::Reset();
        ASSERT_TRUE(a.started());
        Click("MainMenu/Play");
        a.RunSeconds(1.0f);
        panel = SpellHandler::instance;
        ASSERT_NE(panel, nullptr);
        a.game().SetMagic(1.0f);
        // Every spell bought, so the shop's spell cells cast rather than sell.
        const ShopManager *shop = a.scene().FindObjectOfType<ShopManager>();
        ASSERT_NE(shop, nullptr);
        for (const Item &entry : shop->MagicSpell.items) a.settings().SetInt(entry.itemName, 1);
    }

    bool Click(const std::string &path) {
        std::string reason;
        const bool done = UiTree::Click(a.scene(), path, reason);
        EXPECT_TRUE(done) << reason;
        return done;
    }
    bool Visible(const char *name) {
        UiPanels *ui = UiPanels::Find(a.scene());
        return ui->IsVisible(name, "MenuUI");
    }
    /// Through the menu, as the player picks a spell: the shop cell of the spell whose template root is `spell`.
    void Open(const std::string &spell) {
        Click("PanelRight/SpellButton");
        a.RunFrames(1);
        const ShopManager *shop = a.scene().FindObjectOfType<ShopManager>();
        std::string entry;
        for (const Item &e : shop->MagicSpell.items)
            if (e.obj.prototype() && e.obj.prototype()->name == spell) entry = e.itemName;
        ASSERT_FALSE(entry.empty()) << "no shop entry casts " << spell;
        Click("Shop/MagicSpellsMenu/Card/List/Content/Panel1/" + entry);
        a.RunFrames(1);
    }
    std::string PathOf(const Transform &button) { return "SpellInterface/Letters/" + button.gameObject().name; }
    /// The button showing the letter due now.
    Transform *RightButton() {
        const std::string &due = panel->letters[static_cast<size_t>(panel->letterIdx)];
        for (const SpellButtonLetter &e : panel->buttonsDictionary)
            if (e.letter == due) return e.button.Get();
        return nullptr;
    }
    /// A button still waiting to be pressed whose letter is not the one due now.
    Transform *WrongButton() {
        const std::string &due = panel->letters[static_cast<size_t>(panel->letterIdx)];
        for (const SpellButtonLetter &e : panel->buttonsDictionary)
            if (e.letter != due && e.button->gameObject().GetComponent<Button>()->interactable) return e.button.Get();
        return nullptr;
    }
    std::vector<Transform *> Shown() {
        std::vector<Transform *> out;
        for (const Ref<Transform> &b : panel->buttons)
            if (b->gameObject().activeSelf()) out.push_back(b.Get());
        return out;
    }
    std::string DummyState() { return std::string(a.dummy().animator->GetCurrentStateInfo(0).name); }

    ArenaGame a;
    SpellHandler *panel = nullptr;
};

// Again: the first button once more. Pressed buttons take no taps, so this is the handler asked
// directly, as a binding would; the last letter of a sequence is the only one left to tap otherwise.
enum class Press { Right, Wrong, Again };

struct SequenceCase {
    const char *name;
    const char *spell;
    float magic;                 // at the start
    std::vector<Press> presses;
    bool pressDuringCast;        // one more press on a shown button once the sequence is done
    bool opens;                  // the magic covers a try
    int triesPaid;               // multiples of the spell's magicConsumption spent
    bool casts;
};

void PrintTo(const SequenceCase &c, std::ostream *os) { *os << c.name; }

class Sequences : public SpellArena, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(Sequences, SpendMagicAndCastOrFailAsPressed) {
    const SequenceCase &c = GetParam();
    a.game().magicRegenerationRate = 0.0f;  // what is spent is then all that changes
    a.game().SetMagic(c.magic);
    Open(c.spell);
    ASSERT_EQ(Visible("SpellInterface"), c.opens);
    if (!c.opens) {
        EXPECT_FLOAT_EQ(a.game().Magic(), c.magic) << "nothing is spent on a panel that does not open";
        EXPECT_EQ(a.game().state, GameState::pause) << "the spell menu stays";
        return;
    }
    const float cost = panel->spellObject->magicConsumption;
    Transform *first = RightButton();
    for (Press p : c.presses) {
        if (p == Press::Again) {
            panel->ButtonSelected(&first->gameObject());
        } else {
            Transform *button = p == Press::Right ? RightButton() : WrongButton();
            ASSERT_NE(button, nullptr);
            Click(PathOf(*button));
        }
        a.RunFrames(2);
    }
    const int idx = panel->letterIdx;
    if (c.pressDuringCast) {
        std::vector<Transform *> shown = Shown();
        ASSERT_FALSE(shown.empty());
        panel->ButtonSelected(&shown.back()->gameObject());
        EXPECT_EQ(panel->letterIdx, idx) << "a press while a cast runs is ignored";
    }
    EXPECT_FALSE(panel->allowBtnTouch);
    EXPECT_NEAR(a.game().Magic(), c.magic - c.triesPaid * cost, 1e-5f);

    a.RunSeconds(0.6f);
    EXPECT_FALSE(Visible("SpellInterface")) << "the panel closes after a cast or a failure";
    EXPECT_EQ(panel->isSpellExecution, c.casts);
    EXPECT_EQ(DummyState(), c.casts ? std::string(c.spell) : std::string("Idle"));
    EXPECT_EQ(a.game().state, GameState::play);
    EXPECT_NEAR(a.game().Magic(), c.magic - c.triesPaid * cost, 1e-5f) << "and nothing more later";
}

INSTANTIATE_TEST_SUITE_P(
    Spells, Sequences,
    ::testing::Values(
        SequenceCase{"AllRight", "Fireball", 1.0f, {Press::Right, Press::Right, Press::Right}, false, true, 1, true},
        SequenceCase{"WrongFirst", "Fireball", 1.0f, {Press::Wrong}, false, true, 1, false},
        SequenceCase{"WrongLast", "Fireball", 1.0f, {Press::Right, Press::Right, Press::Again}, false, true, 1, false},
        SequenceCase{"WrongSecondToLast", "ThunderStrike", 1.0f, {Press::Right, Press::Right, Press::Wrong}, false, true, 1, false},
        SequenceCase{"WrongThenMore", "FrostNova", 1.0f, {Press::Right, Press::Wrong}, true, true, 1, false},
        SequenceCase{"TooLittleMagic", "ThunderStrike", 0.44f, {}, false, false, 0, false},
        SequenceCase{"ExactlyEnough", "Levitate", 0.2f, {Press::Right, Press::Right}, false, true, 1, true},
        SequenceCase{"PressDuringCast", "Levitate", 1.0f, {Press::Right, Press::Right}, true, true, 1, true},
        SequenceCase{"EveryLetter", "Meteor", 0.9f,
                     {Press::Right, Press::Right, Press::Right, Press::Right, Press::Right}, false, true, 1, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SpellArena, TooLittleMagicShowsThePopupAtThePickedSpell) {
    a.game().SetMagic(0.1f);
    Open("Fireball");
    const SceneObject *popup = a.scene().Find("Canvas/PopupOverlay/NotEnoughMagic(Clone)");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Visible("SpellInterface"));
    EXPECT_TRUE(Visible("MagicSpellsMenu"));
}

TEST_F(SpellArena, EachOpeningShufflesEveryLetterAndButtonOffItsPlace) {
    std::vector<std::string> letters = panel->letters;
    std::vector<Transform *> buttons;
    for (const Ref<Transform> &b : panel->buttons) buttons.push_back(b.Get());
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        Open(round % 2 ? "Meteor" : "FrostNova");
        for (size_t i = 0; i < letters.size(); ++i) {
            EXPECT_NE(panel->letters[i], letters[i]) << "letter " << i << " stayed";
            EXPECT_NE(panel->buttons[i].Get(), buttons[i]) << "button " << i << " stayed";
        }
        std::vector<std::string> sorted = panel->letters;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"A", "E", "I", "O", "U"}));
        letters = panel->letters;
        buttons.clear();
        for (const Ref<Transform> &b : panel->buttons) buttons.push_back(b.Get());
        panel->CancelSpell();
        a.RunSeconds(0.3f);
    }
}

TEST_F(SpellArena, APanelShowsAsManyButtonsAsLettersAndTheirSequence) {
    Open("FrostNova");  // three letters
    const std::vector<Transform *> shown = Shown();
    ASSERT_EQ(shown.size(), 3u);
    std::string expected;
    for (int i = 0; i < 3; ++i) {
        expected += panel->letters[static_cast<size_t>(i)] + " ";
        Transform *button = panel->buttons[static_cast<size_t>(i)].Get();
        EXPECT_TRUE(button->gameObject().activeSelf());
        ASSERT_NE(panel->LetterOf(button), nullptr);
        EXPECT_EQ(*panel->LetterOf(button), panel->letters[static_cast<size_t>(i)]);
        EXPECT_EQ(button->Find("Label")->gameObject().GetComponent<Text>()->text, panel->letters[static_cast<size_t>(i)]);
    }
    for (size_t i = 3; i < panel->buttons.size(); ++i) EXPECT_FALSE(panel->buttons[i]->gameObject().activeSelf());
    EXPECT_EQ(panel->solutionLabel->text, expected);
    EXPECT_EQ(a.game().state, GameState::play) << "the letter game runs in play";
    EXPECT_FALSE(Visible("MagicSpellsMenu"));
}

TEST_F(SpellArena, CancellingCostsNothingAndIgnoresLaterPresses) {
    a.game().magicRegenerationRate = 0.0f;
    a.game().SetMagic(0.8f);
    Open("Fireball");
    Click(PathOf(*RightButton()));
    Click("SpellInterface/Cancel");
    EXPECT_FALSE(panel->allowBtnTouch);
    a.RunSeconds(0.5f);
    EXPECT_FALSE(Visible("SpellInterface"));
    EXPECT_FLOAT_EQ(a.game().Magic(), 0.8f);
    panel->ButtonSelected(&panel->buttons[0]->gameObject());
    EXPECT_FLOAT_EQ(a.game().Magic(), 0.8f);
    EXPECT_FALSE(panel->isSpellExecution);
    EXPECT_EQ(a.game().state, GameState::play);
}

TEST_F(SpellArena, ACastHoldsRegenerationAndTheDummyUntilItsAnimationEnds) {
    a.game().SetMagic(0.5f);
    Character &dummy = a.dummy();
    Timer &timer = *dummy.reactionTimer;
    Puppet &puppet = *dummy.puppetController();
    Open("Fireball");
    EXPECT_TRUE(a.game().regenerateMagic) << "it regenerates during the letter game";
    for (int i = 0; i < 2; ++i) Click(PathOf(*RightButton()));
    // The last letter comes while the dummy performs a reaction: the cast stops it, and the stopped
    // reaction's end must not set the timer going again.
    ActionManager &reactions = *dummy.actionManager;
    reactions.taskList = {&a.At<ActionTask>("Dummy/Reactions/Taunt")};
    reactions.StartTaskSequence();
    a.RunFrames(2);
    ASSERT_TRUE(reactions.inExecution);
    a.game().SetMagic(0.5f);
    Click(PathOf(*RightButton()));
    EXPECT_FALSE(reactions.inExecution);
    EXPECT_TRUE(timer.pause) << "the dummy picks no reaction during the spell";

    a.RunSeconds(0.3f);  // before the animation starts
    EXPECT_FALSE(panel->isSpellExecution);
    EXPECT_TRUE(a.game().regenerateMagic);
    a.RunSeconds(0.2f);
    ASSERT_TRUE(panel->isSpellExecution);
    EXPECT_FALSE(a.game().regenerateMagic);
    EXPECT_FALSE(puppet.angularLimits);
    EXPECT_EQ(DummyState(), "Fireball");
    const Transform *model = dummy.CharacterModel.Get();
    const Transform *ring = model->Find("SpellGlowRing(Clone)");
    ASSERT_NE(ring, nullptr) << "the glowing ring lies at its feet";
    EXPECT_NEAR(ring->localPosition().y, 0.02f, 1e-5f);
    const float magic = a.game().Magic();
    a.RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(a.game().Magic(), magic) << "no regeneration while it performs";

    // The clip is 1.8 s; its fade back to idle ends the watch.
    int frames = 0;
    while (panel->isSpellExecution && frames < 120) {
        a.RunFrames(1);
        ++frames;
    }
    EXPECT_FALSE(panel->isSpellExecution);
    EXPECT_TRUE(a.game().regenerateMagic);
    EXPECT_TRUE(puppet.angularLimits);
    EXPECT_FALSE(timer.pause);
    const float back = a.game().Magic();
    a.RunSeconds(0.5f);
    EXPECT_GT(a.game().Magic(), back);
}

TEST_F(SpellArena, APerformanceCutShortStillGivesRegenerationBack) {
    Open("Meteor");
    for (int i = 0; i < 5; ++i) Click(PathOf(*RightButton()));
    a.RunSeconds(0.5f);
    ASSERT_TRUE(panel->isSpellExecution);
    a.dummy().animator->Play("Idle", 0);  // knocked out of it without a fade
    a.RunFrames(2);
    EXPECT_FALSE(panel->isSpellExecution);
    EXPECT_TRUE(a.game().regenerateMagic);
}

}  // namespace
}  // namespace arena
