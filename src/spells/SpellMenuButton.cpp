#include "spells/SpellMenuButton.h"

#include "dummy/Character.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "spells/MagicSpellObject.h"
#include "spells/SpellHandler.h"

namespace arena {

void SpellMenuButton::Pick() {
    SceneObject *root = spell.prototype();
    MagicSpellObject *settings = root ? root->GetComponent<MagicSpellObject>() : nullptr;
    if (!settings) return;
    if (Character *dummy = Character::instance) {
        dummy->emoteAnim = root->name;
        dummy->emoteLayer = settings->layerIndex;
    }
    // Runs even when no Character exists. With one, its emote is already set before the panel
    // handles the spell.
    if (SpellHandler *panel = SpellHandler::instance) panel->HandleSpell(&gameObject(), settings);
    else Log::WarningOnce("SpellMenuButton|no panel", DescribeForLog() + ": the scene has no SpellHandler to cast with");
}

void SpellMenuButton::Describe(TypeInfo<SpellMenuButton> &t) {
    t.Field("spell", &SpellMenuButton::spell)
        .Method("Pick", &SpellMenuButton::Pick)
        .Check([](const SpellMenuButton &self, ValidateContext &ctx) {
            const SceneObject *root = self.spell.prototype();
            if (!root) ctx.Fault("spell", "names no spell template");
            else if (!root->GetComponent<MagicSpellObject>())
                ctx.Fault("spell", "the template \"" + self.spell.name + "\" needs a MagicSpellObject on its root object");
        });
}

ARENA_DESCRIBED(SpellMenuButton)

}  // namespace arena
