#include "spells/SpellButtonLetter.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void SpellButtonLetter::Describe(TypeInfo<SpellButtonLetter> &t) {
    t.Field("button", &SpellButtonLetter::button).Field("letter", &SpellButtonLetter::letter);
}

ARENA_DESCRIBED(SpellButtonLetter)

}  // namespace arena
