#pragma once

#include "platform/core/Component.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// A spell's cell in the spell menu: picking it makes the spell the dummy's next animation and opens
/// the letter panel for it.
class SpellMenuButton : public Component {
public:
    Template spell;  // a template whose root carries a MagicSpellObject ("spells/fireball")

    /// Sets the dummy's spell animation (the template's root name, on the spell's layer) and hands
    /// the spell to the spell panel.
    void Pick();

    static void Describe(TypeInfo<SpellMenuButton> &t);
};

}  // namespace arena
