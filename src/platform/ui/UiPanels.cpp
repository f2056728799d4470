#include "platform/ui/UiPanels.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiElement.h"

#include <map>
#include <utility>

namespace arena {
namespace {

/// "Popup/Settings" → {"Settings", "Popup"}; without a slash the whole text is the name, category "".
std::pair<std::string, std::string> SplitCategory(const std::string &categoryAndName) {
    // The first slash splits, so "A/B/C" gives the name "B/C" in category "A". The name comes
    // first in the pair, the reverse of the text.
    const size_t slash = categoryAndName.find('/');
    if (slash == std::string::npos) return {categoryAndName, ""};
    return {categoryAndName.substr(slash + 1), categoryAndName.substr(0, slash)};
}

CanvasGroup &GroupOf(UiElement &element) {
    if (CanvasGroup *g = element.GetComponent<CanvasGroup>()) return *g;
    return element.gameObject().AddComponent<CanvasGroup>();
}

}  // namespace

UiElement *UiPanels::FindElement(const std::string &name, const std::string &category) const {
    // The true takes in inactive objects: a hidden element is one, and must be found to be shown
    // again. If two elements match, the first one met wins, and one about to be destroyed is
    // passed over so that a replacement can be found.
    for (UiElement *e : gameObject().GetComponentsInChildren<UiElement>(true))
        if (e->elementName == name && e->category == category && !e->gameObject().destroyPending()) return e;
    return nullptr;
}

std::vector<UiElement *> UiPanels::Elements() const { return gameObject().GetComponentsInChildren<UiElement>(true); }

UiElement *UiPanels::Require(const std::string &name, const std::string &category) const {
    if (UiElement *e = FindElement(name, category)) return e;
    std::string known;
    // Built only after a miss. An element without a category is listed with a leading slash, as in
    // "Popup/Settings, /Hud".
    for (const UiElement *e : Elements()) known += (known.empty() ? "" : ", ") + e->category + "/" + e->elementName;
    Log::ErrorOnce("ui|panels|" + category + "|" + name,
                   DescribeForLog() + ": no UI element \"" + name + "\" in category \"" + category +
                       "\" (there are: " + (known.empty() ? "none" : known) + ")");
    return nullptr;
}

void UiPanels::ShowElement(const std::string &name, const std::string &category) {
    if (UiElement *e = Require(name, category)) FadeIn(*e);
}

void UiPanels::HideElement(const std::string &name, const std::string &category) {
    if (UiElement *e = Require(name, category)) FadeOut(*e);
}

bool UiPanels::SetShownIfPresent(const std::string &name, const std::string &category, bool shown) {
    UiElement *e = FindElement(name, category);
    if (!e) return false;
    if (shown) FadeIn(*e);
    else FadeOut(*e);
    return true;
}

bool UiPanels::IsVisible(const std::string &name, const std::string &category) const {
    const UiElement *e = Require(name, category);
    return e && e->shown();
}

void UiPanels::ShowOnly(const std::string &name, const std::string &category) {
    // Looked up before anything is hidden, so a misspelt name leaves the category as it was.
    UiElement *keep = Require(name, category);
    if (!keep) return;
    for (UiElement *e : Elements())
        if (e != keep && e->category == category) FadeOut(*e);
    FadeIn(*keep);
}

void UiPanels::HideCategory(const std::string &category) {
    for (UiElement *e : Elements())
        if (e->category == category) FadeOut(*e);
}

void UiPanels::Show(const std::string &categoryAndName) {
    const auto [name, category] = SplitCategory(categoryAndName);
    ShowElement(name, category);
}

void UiPanels::Hide(const std::string &categoryAndName) {
    const auto [name, category] = SplitCategory(categoryAndName);
    HideElement(name, category);
}

void UiPanels::ShowOnlyOne(const std::string &categoryAndName) {
    const auto [name, category] = SplitCategory(categoryAndName);
    ShowOnly(name, category);
}

void UiPanels::FadeIn(UiElement &element) {
    CanvasGroup &group = GroupOf(element);
    const bool wasOff = !element.gameObject().activeSelf();
    element.m_fade.Kill();  // a hide still fading must not deactivate it afterwards
    if (!element.m_known || !element.m_shown || wasOff) element.m_shownAt = Time::timeAsDouble;
    element.m_known = true;
    element.m_shown = true;
    if (wasOff) group.alpha = 0.0f;
    element.gameObject().SetActive(true);
    if (group.alpha >= 1.0f) return;
    if (fadeSeconds <= 0.0f) {
        group.alpha = 1.0f;
        return;
    }
    CanvasGroup *g = &group;
    element.m_fade = Tweens::To(group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1.0f, fadeSeconds)
                         .SetEase(Ease::Linear);
}

void UiPanels::FadeOut(UiElement &element) {
    element.m_fade.Kill();
    element.m_known = true;
    element.m_shown = false;
    SceneObject &object = element.gameObject();
    // Already off, so there is nothing to fade. Its alpha can stay as it is, because FadeIn sets 0
    // for an object that was off.
    if (!object.activeSelf()) return;
    CanvasGroup &group = GroupOf(element);
    // With no fade time, or nothing left to see, the object goes off within this call instead of
    // when a tween completes.
    if (fadeSeconds <= 0.0f || group.alpha <= 0.0f) {
        group.alpha = 0.0f;
        object.SetActive(false);
        return;
    }
    CanvasGroup *g = &group;
    // The completion runs later, when the object may be gone; the ref then gives null and the step
    // is skipped.
    Ref<SceneObject> target(object);
    element.m_fade = Tweens::To(group, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.0f, fadeSeconds)
                         .SetEase(Ease::Linear)
                         .OnComplete([target] {
                             if (SceneObject *o = target.Get()) o->SetActive(false);
                         });
}

UiPanels *UiPanels::Find(const Scene &scene) { return scene.FindObjectOfType<UiPanels>(); }

void UiPanels::OnEnable() {
    // A second enabled UiPanels is only reported; neither is switched off.
    for (const UiPanels *other : scene().FindObjectsOfType<UiPanels>())
        if (other != this && other->isActiveAndEnabled())
            Log::ErrorOnce("ui|panels|twice",
                           DescribeForLog() + ": the scene already has a UiPanels on " + other->gameObject().path() +
                               "; keep one on the UI root");
}

void UiPanels::Describe(TypeInfo<UiPanels> &t) {
    t.Field("fadeSeconds", &UiPanels::fadeSeconds)
        .Method("ShowElement", &UiPanels::ShowElement)
        .Method("HideElement", &UiPanels::HideElement)
        .Method("ShowOnly", &UiPanels::ShowOnly)
        .Method("HideCategory", &UiPanels::HideCategory)
        .Method("Show", &UiPanels::Show)
        .Method("Hide", &UiPanels::Hide)
        .Method("ShowOnlyOne", &UiPanels::ShowOnlyOne)
        .Check([](const UiPanels &p, ValidateContext &ctx) {
            if (p.fadeSeconds < 0.0f) ctx.Fault("fadeSeconds", "must not be negative");
            // Maps each name and category pair to the path of the first element that has it, so a
            // failed emplace means a duplicate and the fault can give both paths. "Settings" may
            // appear once in each of two categories.
            std::map<std::pair<std::string, std::string>, std::string> seen;
            for (const UiElement *e : p.Elements()) {
                auto [it, fresh] = seen.emplace(std::make_pair(e->elementName, e->category), e->gameObject().path());
                if (!fresh)
                    ctx.Fault("", "two UI elements \"" + e->elementName + "\" in category \"" + e->category +
                                      "\": " + it->second + " and " + e->gameObject().path() + "; rename one");
            }
        });
}

ARENA_DESCRIBED(UiPanels)

}  // namespace arena
