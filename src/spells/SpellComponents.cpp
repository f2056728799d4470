/*
 * Hands three component types to the registry, one call each, and keeps no record of its own
 * between calls.
 */
#include "spells/SpellComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "spells/MagicSpellObject.h"
#include "spells/SpellHandler.h"
#include "spells/SpellMenuButton.h"

namespace arena {

void RegisterSpellComponents() {
    ComponentRegistry::Register<MagicSpellObject>();
    ComponentRegistry::Register<SpellHandler>();
    ComponentRegistry::Register<SpellMenuButton>();
}

}  // namespace arena
