#include "shop/ButtonOpenAD.h"

#include "platform/data/TypeInfo.h"
#include "platform/ui/Button.h"
#include "shop/OpenAD.h"

#include <memory>

namespace arena {

void Buttons::Describe(TypeInfo<Buttons> &t) {
    t.Field("brelNames", &Buttons::brelNames).Field("button", &Buttons::button);
}

void ButtonOpenAD::Start() {
    if (m_hooked) return;
    m_hooked = true;
    for (const Buttons &record : buttons) {
        // One listener per record, shared by its buttons.
        auto listener = [name = record.brelNames] { OpenAD::Instance().BrelAD(name, false); };
        for (const Ref<Button> &ref : record.button)
            if (Button *b = ref.Get()) b->onClick.AddListener(listener);
    }
}

void ButtonOpenAD::Describe(TypeInfo<ButtonOpenAD> &t) { t.Field("buttons", &ButtonOpenAD::buttons); }

ARENA_DESCRIBED(Buttons)
ARENA_DESCRIBED(ButtonOpenAD)

}  // namespace arena
