#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Sprite.h"
#include "spells/SpellButtonLetter.h"

#include <string>
#include <vector>

namespace arena {

class AudioSource;
class Image;
class MagicSpellObject;
class ParticleSystem;
class SceneObject;
class Text;
class Transform;

/// The spell panel and the cast, one per scene. Opening a spell shuffles the five letters over the
/// letter buttons and shows the ones to press, in order, on the sequence label. The whole sequence
/// casts the spell: magic is spent, the dummy drops what it does and plays the spell's animation while
/// the magic circle spins up and a glowing ring lies at its feet. A wrong letter fails, at the same cost.
class SpellHandler : public Component {
public:
    static SpellHandler *instance;  // the scene's spell panel, set when it starts if still empty

    static constexpr float kCastDelay = 0.4f;     // s from the last letter to the animation
    static constexpr float kFailClose = 0.5f;     // s from a wrong letter to the panel closing
    static constexpr float kOpenFade = 0.1f;      // s the magic circle takes to appear
    static constexpr float kPressedScale = 1.2f;  // of a rightly pressed letter button
    static constexpr float kPressedBounce = 0.4f; // s
    static constexpr float kRowShrink = 0.5f;     // s the button row takes to vanish on a cast

    Ref<Text> solutionLabel;            // the letters to press, in order
    Sprite spriteBtnSelected;           // background of a rightly pressed letter
    Sprite spriteBtnNormal;             // ... of one waiting to be pressed
    Sprite spriteBtnWrong;              // ... of a wrongly pressed one
    Ref<SceneObject> buttonCancel;      // shown while the panel waits for letters
    std::vector<Ref<Transform>> buttons;  // one per letter: children "Label" (Text) and "Background" (Image), one row
    Ref<Image> spellCircle;             // the magic circle
    Ref<ParticleSystem> spellCircleParticles;
    Template spellGroundCircle;         // the glowing ring laid at the dummy's feet
    AudioClipHandle rightSound, wrongSound, spellSound;
    std::vector<SpellButtonLetter> buttonsDictionary;  // the letter each active button shows
    std::vector<std::string> letters{"A", "E", "I", "O", "U"};  // shuffled: the first `difficulty` are the sequence
    int letterIdx = 0;                  // the next letter to press
    bool allowBtnTouch = true;          // letter presses count
    Ref<AudioSource> audioSource;       // the shared source, tagged "AudioSource"
    Ref<MagicSpellObject> spellObject;  // the spell on the panel or being cast
    bool isSpellExecution = false;      // the dummy performs the spell; the end watch runs

    /// Opens the panel for `spellObj`, picked on `itemElement` (where "NotEnoughMagic" shows when
    /// the magic does not cover a try). The dummy's spell animation and layer are set beforehand.
    void HandleSpell(SceneObject *itemElement, MagicSpellObject *spellObj);
    /// A letter button was pressed (its own object).
    void ButtonSelected(SceneObject *btn);
    /// Closes the panel; nothing is spent.
    void CancelSpell();

    /// The letter `button` shows now, or null when it shows none.
    const std::string *LetterOf(const Transform *button) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<SpellHandler> &t);

private:
    Routine CastRoutine();
    Routine FailRoutine();
    void SetBackground(Transform &button, const Sprite &sprite);
    void SpendMagic();
    void PlayOnce(const AudioClipHandle &clip);
    void FadeCircle(float alpha, float duration, Ease ease);
    /// The dummy is back from the spell: pacing, magic and loose joints as they were.
    void FinishExecution();
    Transform *ButtonRow() const;
    /// Closes the row up around the hidden buttons: the shown ones, in row order, centred on the row's slots.
    void LayoutRow();
    /// The letter buttons in the order they stand in the row.
    std::vector<Transform *> RowOrder() const;

    std::vector<Vector2> m_slots;  // the letter buttons' places in the row as laid out, left to right
};

}  // namespace arena
