#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/tween/Tween.h"

#include <string>

namespace arena {

/// A piece of UI that UiPanels shows and hides by name and category ("Settings", "Popup").
class UiElement final : public Component {
public:
    std::string elementName;
    std::string category;
    float pressDelay = 0.0f;  // seconds after it is shown in which its controls take no press

    /// Its controls take no press now: it was shown less than pressDelay ago. A tap meant for the game
    /// that lands the moment a screen appears over it must not press what appeared.
    bool holdingPresses() const;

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
    double m_shownAt = -1.0e9;  // game time of the last show
    Tween m_fade;
};

}  // namespace arena
