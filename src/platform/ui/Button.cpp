#include "platform/ui/Button.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void Button::Describe(TypeInfo<Button> &t) {
    DescribePressable(t);
    t.Field("onClick", &Button::onClick);
}

ARENA_DESCRIBED(Button)

}  // namespace arena
