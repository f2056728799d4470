#include "spells/SpellHandler.h"

#include "dummy/ActionManager.h"
#include "dummy/Character.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "game/POPUPMessagesManager.h"
#include "interaction/ReactionAbort.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/puppet/Puppet.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPanels.h"
#include "spells/MagicSpellObject.h"

#include <algorithm>

namespace arena {

SpellHandler *SpellHandler::instance = nullptr;

namespace {

constexpr const char *kMenuUi = "MenuUI";
constexpr const char *kSpellMenu = "MagicSpellsMenu";
constexpr const char *kSpellPanel = "SpellInterface";

void Show(Scene &scene, const char *name, bool shown) {
    if (UiPanels *panels = UiPanels::Find(scene)) panels->SetShownIfPresent(name, kMenuUi, shown);
}

Puppet *DummyPuppet() { return Character::instance ? Character::instance->puppetController() : nullptr; }

}  // namespace

// ---- the panel ------------------------------------------------------------------------------------

void SpellHandler::HandleSpell(SceneObject *itemElement, MagicSpellObject *spellObj) {
    GameManager *game = GameManager::instance;
    if (!spellObj) return;
    // The cost is only compared here; SpendMagic takes it once the try has ended. With a cost of
    // 0.35, magic of 0.35 leaves 0 and opens the panel, while 0.3 leaves less than 0 and shows the
    // popup. Without a game manager the check is skipped.
    if (game && game->Magic() - spellObj->magicConsumption < 0.0f) {
        if (POPUPMessagesManager *popups = POPUPMessagesManager::instance)
            popups->ShowPopupMessage("NotEnoughMagic", panel_type::overlay_all,
                                     itemElement ? itemElement->transform().position() : Vector3::zero);
        return;
    }
    Show(scene(), kSpellMenu, false);
    if (game) {
        game->ShowHideGUI(true);
        game->state = GameState::play;
    }

    letterIdx = 0;
    spellObject = spellObj;
    buttonsDictionary.clear();
    // Both lists are shuffled, so the sequence and the places of its letters vary. From here on
    // letters[i] belongs to buttons[i].
    GameManager::ShuffleArray(letters);
    GameManager::ShuffleArray(buttons);

    std::string solution;
    for (size_t i = 0; i < letters.size() && i < buttons.size(); ++i) {
        Transform *button = buttons[i].Get();
        if (!button) continue;
        // With difficulty 3 and five buttons, indices 0 to 2 are shown and 3 and 4 are hidden.
        // Hidden buttons get no entry in buttonsDictionary, so LetterOf finds nothing for them.
        if (static_cast<int>(i) >= spellObj->difficulty) {
            button->gameObject().SetActive(false);
            continue;
        }
        buttonsDictionary.push_back({button, letters[i]});
        button->gameObject().SetActive(true);
        if (Transform *label = button->Find("Label"))
            if (Text *text = label->gameObject().GetComponent<Text>()) text->text = letters[i];
        // The last try may have left a selected or wrong background and a disabled button, so both
        // are reset.
        SetBackground(*button, spriteBtnNormal);
        if (Button *press = button->gameObject().GetComponent<Button>()) press->interactable = true;
        Tweens::Kill(*button);  // a bounce left from the last panel must not undo the reset
        button->SetLocalScale(Vector3::one);
        solution += letters[i] + " ";
    }
    if (Text *label = solutionLabel.Get()) label->text = solution;
    // Must follow the loop above, because it reads which buttons are active.
    LayoutRow();
    if (Transform *row = ButtonRow()) {
        // A cast shrinks the row to zero scale, so a shrink still running is stopped and the full
        // size restored, or the new letters would not be seen.
        Tweens::Kill(*row);
        row->SetLocalScale(Vector3::one);
    }

    if (Image *circle = spellCircle.Get()) {
        Transform &t = circle->transform();
        Tweens::Kill(*circle);  // the fade: its owner is the image
        Tweens::Kill(t);
        // A cast leaves the circle turned, enlarged and faded out; these steps bring back its
        // rotation, scale and alpha.
        Tweens::LocalRotate(t, Vector3::zero, kOpenFade, RotateMode::FastBeyond360);
        t.SetLocalScale(Vector3::one);
        FadeCircle(1.0f, kOpenFade, Tween::kDefaultEase);
    }
    if (ParticleSystem *sparkles = spellCircleParticles.Get()) sparkles->gameObject().SetActive(false);

    allowBtnTouch = true;
    if (SceneObject *cancel = buttonCancel.Get()) cancel->SetActive(true);
    Show(scene(), kSpellPanel, true);
}

void SpellHandler::ButtonSelected(SceneObject *btn) {
    // The flag is down after a wrong letter, a finished sequence or a cancel, so presses are
    // ignored until HandleSpell opens the panel again.
    if (!allowBtnTouch || !btn) return;
    Transform &button = btn->transform();
    const std::string *letter = LetterOf(&button);
    // Only the letter at the current place is right, not just any letter of the sequence. For E,
    // A, O with letterIdx 1, pressing O fails the spell.
    const bool right = letter && letterIdx >= 0 && letterIdx < static_cast<int>(letters.size()) && *letter == letters[letterIdx];
    if (!right) {
        // Lowered before the routine starts, so a second press during the closing delay cannot
        // spend magic twice.
        allowBtnTouch = false;
        SetBackground(button, spriteBtnWrong);
        PlayOnce(wrongSound);
        Log::Info("Spell failed!");
        StartRoutine(FailRoutine());
        return;
    }
    SetBackground(button, spriteBtnSelected);
    // A used letter no longer matches letters[letterIdx], so pressing it again would fail the
    // spell; HandleSpell enables it again.
    if (Button *press = btn->GetComponent<Button>()) press->interactable = false;
    PlayOnce(rightSound);
    ++letterIdx;
    const MagicSpellObject *spell = spellObject.Get();
    // letterIdx now equals the number of right presses. With difficulty 3 the first two bounce
    // their button and return; the third goes on to the cast.
    if (spell && letterIdx < spell->difficulty) {
        Tweens::Scale(button, Vector3(kPressedScale, kPressedScale, 1.0f), kPressedBounce).SetEase(Ease::OutBounce);
        return;
    }
    allowBtnTouch = false;
    StartRoutine(CastRoutine());
    Log::Info("Spell success!");
}

void SpellHandler::CancelSpell() {
    // letterIdx and spellObject keep their values; the next HandleSpell overwrites them.
    allowBtnTouch = false;
    Show(scene(), kSpellPanel, false);
}

// Matches by object, not by name. The returned pointer leads into buttonsDictionary, so it is good
// only until that list is cleared or grows.
const std::string *SpellHandler::LetterOf(const Transform *button) const {
    for (const SpellButtonLetter &entry : buttonsDictionary)
        if (entry.button.Get() == button) return &entry.letter;
    return nullptr;
}

// ---- the cast -------------------------------------------------------------------------------------

Routine SpellHandler::CastRoutine() {
    // Works in two parts around the wait: first the cost, the stop of the dummy's actions and the
    // panel effects, then the animation. isSpellExecution is raised only in the second, since
    // Update would otherwise find no spell state and finish at once.
    SpendMagic();
    ReactionAbort::Abort(scene());
    Character *dummy = Character::instance;
    // The stopped sequence reports its end, which starts the reaction timer again: it is paused
    // after the stop, so the dummy picks no reaction in the middle of the spell.
    if (dummy)
        if (ActionManager *reactions = dummy->actionManager.Get()) reactions->StopTaskSequence();
    if (dummy)
        if (Timer *timer = dummy->reactionTimer.Get()) timer->PauseTimer();
    if (SceneObject *cancel = buttonCancel.Get()) cancel->SetActive(false);
    if (Text *label = solutionLabel.Get()) label->text.clear();
    if (Transform *row = ButtonRow()) Tweens::Scale(*row, Vector3(0.0f, 0.0f, 1.0f), kRowShrink);
    if (ParticleSystem *sparkles = spellCircleParticles.Get()) {
        sparkles->gameObject().SetActive(true);
        sparkles->Play();
    }
    PlayOnce(spellSound);

    co_await Wait(kCastDelay);

    // The limits stay off for the length of the animation; FinishExecution turns them on again.
    if (Puppet *puppet = DummyPuppet()) puppet->angularLimits = false;
    // Fetched again because the dummy may have gone or been replaced during the wait.
    dummy = Character::instance;
    // The animation is requested before the flag goes up, because Update ends the spell when
    // neither the current nor the next state is the spell's.
    if (dummy) dummy->PlaySpellAnimation();
    isSpellExecution = true;
    // Stays off until FinishExecution, so a cast that never reached it would leave the magic
    // without regeneration.
    if (GameManager *game = GameManager::instance) game->regenerateMagic = false;

    if (Image *circle = spellCircle.Get()) {
        Transform &t = circle->transform();
        Tweens::LocalRotate(t, Vector3(0.0f, 0.0f, 360.0f), 0.9f, RotateMode::FastBeyond360);
        Tweens::Scale(t, Vector3(1.3f, 1.3f, 1.0f), 0.8f).SetEase(Ease::OutCubic);
        FadeCircle(0.0f, 0.8f, Ease::InQuad);
    }
    if (spellGroundCircle && dummy)
        if (Transform *model = dummy->CharacterModel.Get()) {
            SceneObject &ring = scene().Instantiate(spellGroundCircle, model->position(), Quaternion::Euler(-90.0f, 0.0f, 0.0f));
            // As a child of the model the ring moves along with it. The local position is set
            // after parenting because it is relative to the parent: 0.02 above the model's origin.
            ring.transform().SetParent(model);
            ring.transform().SetLocalPosition(Vector3(0.0f, 0.02f, 0.0f));
        }
    Show(scene(), kSpellPanel, false);
}

Routine SpellHandler::FailRoutine() {
    SpendMagic();
    isSpellExecution = false;
    // The panel stays open for this moment, so the player can see the wrong letter's background.
    co_await Wait(kFailClose);
    Show(scene(), kSpellPanel, false);
}

// ---- frame ----------------------------------------------------------------------------------------

void SpellHandler::Start() {
    // The first panel to start keeps the place; OnDestroy clears it only for the panel that holds
    // it.
    if (!instance) instance = this;
    if (SceneObject *holder = scene().FindWithTag("AudioSource")) audioSource = holder->GetComponent<AudioSource>();
    buttonsDictionary.clear();
    // The slots are taken from the laid-out row before LayoutRow first moves a button; read later,
    // they would hold shifted places.
    m_slots.clear();
    for (const Transform *button : RowOrder())
        if (const RectTransform *rect = button->gameObject().GetComponent<RectTransform>()) m_slots.push_back(rect->anchoredPosition);
    // Sorted by x, so that neighbouring entries are neighbouring places, as the centring in
    // LayoutRow needs.
    std::sort(m_slots.begin(), m_slots.end(), [](const Vector2 &a, const Vector2 &b) { return a.x < b.x; });
}

void SpellHandler::Update() {
    if (!isSpellExecution) return;
    const MagicSpellObject *spell = spellObject.Get();
    const Character *dummy = Character::instance;
    const Animator *animator = dummy ? dummy->animator.Get() : nullptr;
    // With no settings or animator there is nothing to wait for, so everything the cast switched
    // is given back at once.
    if (!spell || !animator) return FinishExecution();
    const std::string &state = spell->gameObject().name;
    const AnimatorStateInfo now = animator->GetCurrentStateInfo(0);
    // The spell ends as soon as its state starts to fade out. While it fades in, the current state
    // is still the old one and the next one is the spell's, so neither test ends it.
    if (now.IsName(state) && animator->IsInTransition(0)) return FinishExecution();
    // Left without a fade (a get-up played over it, a teleport): the spell is over all the same, or
    // the magic would never regenerate again.
    if (!now.IsName(state) && !animator->GetNextStateInfo(0).IsName(state)) FinishExecution();
}

void SpellHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Mirrors the changes CastRoutine made. Each step is skipped when its object is gone, and clearing
// the flag keeps Update from finishing twice.
void SpellHandler::FinishExecution() {
    if (Character *dummy = Character::instance)
        if (Timer *timer = dummy->reactionTimer.Get()) timer->ResumeTimer();
    if (GameManager *game = GameManager::instance) game->regenerateMagic = true;
    if (Puppet *puppet = DummyPuppet()) puppet->angularLimits = true;
    isSpellExecution = false;
}

// ---- pieces ---------------------------------------------------------------------------------------

void SpellHandler::SetBackground(Transform &button, const Sprite &sprite) {
    if (Transform *background = button.Find("Background"))
        if (Image *image = background->gameObject().GetComponent<Image>()) image->sprite = sprite;
}

// Both routines call this once, at their start, so a right and a wrong try cost the same. It reads
// spellObject, which must still be the spell that was tried.
void SpellHandler::SpendMagic() {
    const MagicSpellObject *spell = spellObject.Get();
    GameManager *game = GameManager::instance;
    if (spell && game) game->SetMagic(game->Magic() - spell->magicConsumption);
}

void SpellHandler::PlayOnce(const AudioClipHandle &clip) {
    if (!clip) return;
    if (AudioSource *source = audioSource.Get()) source->PlayOneShot(clip);
}

void SpellHandler::FadeCircle(float alpha, float duration, Ease ease) {
    Image *circle = spellCircle.Get();
    if (!circle) return;
    // Starts from the alpha the image has now, so a fade may begin halfway through; red, green and
    // blue are untouched.
    Tweens::To(*circle, [circle] { return circle->color.a; }, [circle](float a) { circle->color.a = a; }, alpha, duration)
        .SetEase(ease);
}

// Takes the parent of the first button that exists, which stands for the whole row because
// Describe's check demands one shared parent.
Transform *SpellHandler::ButtonRow() const {
    for (const Ref<Transform> &ref : buttons)
        if (const Transform *button = ref.Get()) return button->parent();
    return nullptr;
}

std::vector<Transform *> SpellHandler::RowOrder() const {
    std::vector<Transform *> row;
    for (const Ref<Transform> &ref : buttons)
        if (Transform *button = ref.Get()) row.push_back(button);
    // The buttons list is shuffled, so its order says nothing about places; the sibling index
    // does.
    std::sort(row.begin(), row.end(), [](const Transform *a, const Transform *b) { return a->GetSiblingIndex() < b->GetSiblingIndex(); });
    return row;
}

void SpellHandler::LayoutRow() {
    // The shuffle leaves gaps where it hid buttons; the shown ones keep their order and close up.
    std::vector<Transform *> shown;
    for (Transform *button : RowOrder())
        if (button->gameObject().activeSelf()) shown.push_back(button);
    // With fewer slots than shown buttons no centred fit exists, and the buttons stay where they
    // are.
    if (shown.empty() || m_slots.size() < shown.size()) return;
    // Five slots and three shown buttons give first = 1, so slots 1 to 3 are used and one stays
    // free on each side.
    const size_t first = (m_slots.size() - shown.size()) / 2;
    // An odd gap count lands half a slot off: shift by half a slot to stay centred.
    const bool half = (m_slots.size() - shown.size()) % 2 == 1 && m_slots.size() > 1;
    // Four shown of five give first = 0 and one gap: slots 0 to 3 move right by half a slot, which
    // puts their middle on slot 2. The step is taken from the first two slots, so the row is
    // expected to be evenly spaced.
    const Vector2 halfSlot = half ? (m_slots[1] - m_slots[0]) * 0.5f : Vector2::zero;
    for (size_t k = 0; k < shown.size(); ++k)
        if (RectTransform *rect = shown[k]->gameObject().GetComponent<RectTransform>())
            rect->anchoredPosition = m_slots[first + k] + halfSlot;
}

void SpellHandler::Describe(TypeInfo<SpellHandler> &t) {
    t.Field("solutionLabel", &SpellHandler::solutionLabel)
        .Field("spriteBtnSelected", &SpellHandler::spriteBtnSelected)
        .Field("spriteBtnNormal", &SpellHandler::spriteBtnNormal)
        .Field("spriteBtnWrong", &SpellHandler::spriteBtnWrong)
        .Field("buttonCancel", &SpellHandler::buttonCancel)
        .Field("buttons", &SpellHandler::buttons)
        .Field("spellCircle", &SpellHandler::spellCircle)
        .Field("spellCircleParticles", &SpellHandler::spellCircleParticles)
        .Field("spellGroundCircle", &SpellHandler::spellGroundCircle)
        .Field("rightSound", &SpellHandler::rightSound)
        .Field("wrongSound", &SpellHandler::wrongSound)
        .Field("spellSound", &SpellHandler::spellSound)
        .Field("buttonsDictionary", &SpellHandler::buttonsDictionary)
        .Field("letters", &SpellHandler::letters)
        .Field("letterIdx", &SpellHandler::letterIdx)
        .Field("allowBtnTouch", &SpellHandler::allowBtnTouch)
        .Field("audioSource", &SpellHandler::audioSource)
        .Field("spellObject", &SpellHandler::spellObject)
        .Field("isSpellExecution", &SpellHandler::isSpellExecution)
        .Method("ButtonSelected", &SpellHandler::ButtonSelected)
        .Method("CancelSpell", &SpellHandler::CancelSpell)
        .Check([](const SpellHandler &self, ValidateContext &ctx) {
            // HandleSpell pairs letters and buttons by index, so a letter beyond the last button
            // could be in the sequence with nothing to press.
            if (self.letters.size() > self.buttons.size())
                ctx.Fault("buttons", "there are " + std::to_string(self.letters.size()) + " letters but only " +
                                         std::to_string(self.buttons.size()) + " letter buttons; give every letter a button");
            const Transform *row = nullptr;
            for (size_t i = 0; i < self.buttons.size(); ++i) {
                const std::string field = "buttons[" + std::to_string(i) + "]";
                const Transform *button = self.buttons[i].Get();
                if (!button) {
                    ctx.Fault(field, "names no letter button");
                    continue;
                }
                if (!button->Find("Label") || !button->Find("Label")->gameObject().GetComponent<Text>())
                    ctx.Fault(field, "\"" + button->gameObject().name + "\" needs a child \"Label\" with a Text for its letter");
                if (!button->Find("Background") || !button->Find("Background")->gameObject().GetComponent<Image>())
                    ctx.Fault(field, "\"" + button->gameObject().name + "\" needs a child \"Background\" with an Image");
                // Each button is compared with the last one that exists before it; the first has
                // none to compare with.
                if (row && button->parent() != row)
                    ctx.Fault(field, "the letter buttons must share one parent: the row the cast shrinks");
                row = button->parent();
            }
            for (size_t i = 0; i < self.letters.size(); ++i)
                for (size_t k = 0; k < i; ++k)
                    if (self.letters[i] == self.letters[k])
                        ctx.Fault("letters[" + std::to_string(i) + "]", "\"" + self.letters[i] +
                                                                          "\" is there twice: a button could not tell which place it stands for");
        });
}

ARENA_DESCRIBED(SpellHandler)

}  // namespace arena
