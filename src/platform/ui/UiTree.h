#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiHit.h"
#include "platform/ui/UiRect.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace arena {

class Scene;
class SceneObject;
class UiControl;

/// Reading the UI as a whole: the draw walk the renderer follows, hit tests, lookups by path, and
/// clicks by path for scripts.
/// Draw order: canvases by ascending sortingOrder; within one, parents before children and earlier
/// siblings before later ones, so later siblings and children are drawn (and hit) on top. Inactive
/// objects, disabled graphics and subtrees under a CanvasGroup at alpha 0 are skipped.
class UiTree {
public:
    using DrawSink = void (*)(void *context, const UiDrawItem &item);
    /// Calls `sink` for every visible graphic in draw order; allocates nothing.
    static void Walk(const Scene &scene, DrawSink sink, void *context);
    template <class Fn>
    static void ForEachVisible(const Scene &scene, Fn &&fn) {
        using F = std::remove_reference_t<Fn>;
        Walk(scene, [](void *c, const UiDrawItem &item) { (*static_cast<F *>(c))(item); },
             const_cast<void *>(static_cast<const void *>(&fn)));
    }

    /// The topmost raycast target under a screen point (px) that presses can reach, and its control.
    static UiHit Raycast(const Scene &scene, Vector2 screenPoint);
    /// Whether a press there is the UI's: the topmost target belongs to an interactable control.
    static bool HitsInteractable(const Scene &scene, Vector2 screenPoint);
    /// The nearest enabled control on `object` or above it (up to its canvas), or null.
    static UiControl *ControlOf(const SceneObject &object);

    /// "MainMenu/Play": the first name is a root canvas's object and the rest a path below it; failing
    /// that, the whole path is looked for below each root canvas. Inactive objects are found too.
    static SceneObject *FindByPath(const Scene &scene, std::string_view path);
    /// Whether the object would be seen once running fades finish: active, not hidden by UiPanels, and
    /// not under a CanvasGroup at alpha 0. `reason` (if given) says what hides it.
    static bool IsShown(const SceneObject &object, std::string *reason = nullptr);
    /// Clicks the Button or Toggle at `path` as a tap on its centre would. Fails, with `reason`, when
    /// nothing is there, it is no button or toggle, it is hidden, takes no presses, is not interactable,
    /// or something else lies on top of its centre.
    static bool Click(Scene &scene, std::string_view path, std::string &reason);
};

}  // namespace arena
