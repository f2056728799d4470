#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/tween/Tween.h"

#include <string>

namespace arena {

/// A piece of UI that UiPanels shows and hides by name and category ("Settings", "Popup").
class UiElement : public Component {
public:
    std::string elementName;
    std::string category;

    /// Where it is headed: true right after ShowElement, false right after HideElement (even while the
    /// fade runs). Before either it is the object's own active flag.
    bool shown() const { return m_known ? m_shown : gameObject().activeSelf(); }
    /// A show or hide fade is running.
    bool fading() const { return m_fade.IsActive(); }

    static void Describe(TypeInfo<UiElement> &t);

private:
    friend class UiPanels;

    bool m_known = false;
    bool m_shown = false;
    Tween m_fade;
};

}  // namespace arena
