#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>
#include <vector>

namespace arena {

class Scene;
class UiElement;

/// Shows and hides the UiElements below it by (name, category); one per scene, on the UI root.
/// - Showing activates the element's object and fades its CanvasGroup (added if missing) from 0 to 1;
///   hiding fades it to 0 and then deactivates the object. Either one takes over a fade still running.
/// - IsVisible answers where the element is headed, at once: true right after ShowElement.
/// - Scripts call ShowElement/HideElement(name, category); scene bindings, which pass one argument,
///   call Show/Hide/ShowOnly with "category/name".
class UiPanels : public Component {
public:
    float fadeSeconds = 0.15f;

    void ShowElement(const std::string &name, const std::string &category);
    void HideElement(const std::string &name, const std::string &category);
    /// Shows or hides the element when the scene has it; one the scene lacks (a shop-less scene's menu)
    /// is nothing to report. Returns whether it was there.
    bool SetShownIfPresent(const std::string &name, const std::string &category, bool shown);
    bool IsVisible(const std::string &name, const std::string &category) const;
    /// Shows this element and hides every other one of its category.
    void ShowOnly(const std::string &name, const std::string &category);
    void HideCategory(const std::string &category);

    // One-argument forms for scene bindings: "category/name".
    void Show(const std::string &categoryAndName);
    void Hide(const std::string &categoryAndName);
    void ShowOnlyOne(const std::string &categoryAndName);

    /// The element of that name and category below this object (active or not), or null.
    UiElement *FindElement(const std::string &name, const std::string &category) const;
    std::vector<UiElement *> Elements() const;

    /// The scene's UiPanels, or null.
    static UiPanels *Find(const Scene &scene);

    void OnEnable() override;

    static void Describe(TypeInfo<UiPanels> &t);

private:
    UiElement *Require(const std::string &name, const std::string &category) const;
    void FadeIn(UiElement &element);
    void FadeOut(UiElement &element);
};

}  // namespace arena
