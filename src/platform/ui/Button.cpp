/*
 * Registers a button's data fields: the pressable ones, then onClick.
 */
#include "platform/ui/Button.h"

namespace arena {

void Button::Describe(TypeInfo<Button> &t) {
    DescribePressable(t);
    t.Field("onClick", &Button::onClick);
}

}  // namespace arena
