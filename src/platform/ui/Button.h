#pragma once

#include "platform/core/Event.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/ui/Pressable.h"

namespace arena {

/// A tappable button: onClick runs on a click (see Pressable), its bindings first, then code listeners.
class Button : public Pressable {
public:
    Event<> onClick;

    static void Describe(TypeInfo<Button> &t);

protected:
    void OnClick() override { onClick.Invoke(); }
};

}  // namespace arena
