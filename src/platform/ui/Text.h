#pragma once

#include "platform/data/TypeInfoFwd.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

#include <string>

namespace arena {

/// A UTF-8 label (any script, Chinese included) drawn in its rect. Text takes no presses unless
/// raycastTarget is set, so a button's label never steals the button's press.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;      // UTF-8
    float fontSize = 32.0f;  // canvas units (line height); on screen times the canvas scale
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;      // break lines at the rect's width

    static void Describe(TypeInfo<Text> &t);
};

}  // namespace arena
