/*
 * Flattens a scene's canvases into an ordered stream of draw items, and answers hit tests and
 * scripted clicks from the same walk. Walker descends from each canvas, handing every child a Node
 * with the inherited placement, clip and alpha, and passes one item per enabled graphic to a sink.
 * A raycast is such a walk whose sink remembers the last item under the point. Click resolves a
 * path, checks visibility and groups by climbing the parents, then raycasts at the control's
 * centre before it clicks. Nothing is kept between calls.
 */
#include "platform/ui/UiTree.h"

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SnapScrollList.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiSystem.h"

#include <cstdio>
#include <vector>

namespace arena {
namespace {

/// Now: as drawn this frame. Target: as it will be once UiPanels' fades finish (for scripts).
enum class Mode { Now, Target };

// What a parent hands down. Every object changes its own copy, so a clip or fade set in one branch
// does not reach its siblings.
struct Node {
    RectTransform::Placement place;
    UiRect clip;
    float alpha = 1.0f;
    bool blocks = true;
};

// Returns the first component that is a T or derives from it, enabled or not; callers that care
// must test enabled() themselves.
template <class T>
const T *FindOn(const SceneObject &o) {
    for (const auto &c : o.components())
        if (const auto *t = dynamic_cast<const T *>(c.get())) return t;
    return nullptr;
}

class Walker {
public:
    Walker(Mode mode, UiTree::DrawSink sink, void *context) : m_mode(mode), m_sink(sink), m_context(context) {}

    void Run(const Scene &scene) {
        UiSystem *ui = UiSystem::Find(scene);
        if (!ui) return;
        for (Canvas *c : ui->canvases())
            if (c->isActiveAndEnabled() && c->IsRoot() && !c->gameObject().destroyPending()) VisitCanvas(*c);
    }

private:
    // The canvas starts a fresh Node, so its screen rect is the outermost clip for everything
    // below it.
    void VisitCanvas(const Canvas &canvas) {
        m_canvas = &canvas;
        Node n;
        n.place = canvas.Place();
        n.clip = canvas.screenRect();
        const SceneObject &o = canvas.gameObject();
        if (!Groups(o, n)) return;
        Emit(o, n, FindOn<RectTransform>(o));
        for (const Transform *child : o.transform().children()) Visit(child->gameObject(), n);
    }

    void Visit(const SceneObject &o, const Node &parent) {
        if (!o.activeInHierarchy() || o.destroyPending()) return;
        const RectTransform *rt = FindOn<RectTransform>(o);
        // Without a RectTransform there is no rect to place children in, so the whole branch ends
        // here, even if objects deeper down have one.
        if (!rt) return;
        Node n = parent;
        n.place = rt->PlaceIn(parent.place);
        if (!Groups(o, n)) return;
        Emit(o, n, rt);
        // Narrowed after Emit, so the list's own graphics keep the outer clip and only its
        // children are cut to its rect. Intersecting keeps a nested list inside the outer one.
        if (FindOn<SnapScrollList>(o)) n.clip = UiRect::Intersect(n.clip, n.place.space.Apply(n.place.layout));
        for (const Transform *child : o.transform().children()) Visit(child->gameObject(), n);
    }

    /// Applies the object's CanvasGroups; false when nothing below can be seen.
    bool Groups(const SceneObject &o, Node &n) const {
        // In Target mode a UiElement's shown() replaces the alpha of the groups beside it, which
        // may still be mid-fade. In Now mode it is left null and the current alphas count.
        const UiElement *element = m_mode == Mode::Target ? FindOn<UiElement>(o) : nullptr;
        if (element && !element->shown()) return false;
        for (const auto &c : o.components()) {
            const auto *g = dynamic_cast<const CanvasGroup *>(c.get());
            if (!g || !g->enabled()) continue;
            // Alphas multiply down the tree: a group at 0.5 inside another at 0.5 leaves 0.25.
            if (!element) n.alpha *= g->alpha;  // a panel being shown counts as fully faded in
            // Once one group stops blocking raycasts, nothing below it can turn that back on.
            n.blocks = n.blocks && g->blocksRaycasts;
        }
        return n.alpha > 0.0f;
    }

    void Emit(const SceneObject &o, const Node &n, const RectTransform *rt) {
        for (const auto &c : o.components()) {
            const auto *g = dynamic_cast<const Graphic *>(c.get());
            if (!g || !g->enabled()) continue;
            UiDrawItem item;
            item.object = &o;
            item.rectTransform = rt;
            item.canvas = m_canvas;
            item.graphic = g;
            item.image = dynamic_cast<const Image *>(g);
            item.text = dynamic_cast<const Text *>(g);
            item.screenRect = n.place.space.Apply(n.place.layout);
            item.clipRect = n.clip;
            item.color = g->tintedColor();
            // The group fade is multiplied into the colour here: a tint alpha of 0.8 under a group
            // alpha of 0.5 is drawn at 0.4. A sink must not apply groupAlpha to this colour again.
            item.color.a *= n.alpha;
            item.groupAlpha = n.alpha;
            item.scale = n.place.space.scale;
            item.sortingOrder = m_canvas->sortingOrder;
            item.order = m_order++;
            item.blocksRaycasts = n.blocks;
            m_sink(m_context, item);
        }
    }

    Mode m_mode;
    UiTree::DrawSink m_sink;
    void *m_context;
    // Set by VisitCanvas before any Emit, which dereferences it. Graphics under a nested canvas
    // still report the root one.
    const Canvas *m_canvas = nullptr;
    // Runs on across canvases, so each item of a walk has a unique, rising number.
    int m_order = 0;
};

// Travels through the sink's void pointer, because a plain function pointer cannot carry lambda
// captures.
struct RaycastState {
    Vector2 point;
    const Graphic *hit = nullptr;
};

// Both rects must contain the point, so a button scrolled out of its list cannot be hit even
// though its own rect is there. The hit's control may be null when the graphic belongs to none.
UiHit RaycastIn(const Scene &scene, Vector2 point, Mode mode) {
    RaycastState state{point};
    Walker walker(mode, [](void *c, const UiDrawItem &item) {
        auto &s = *static_cast<RaycastState *>(c);
        if (item.graphic->raycastTarget && item.blocksRaycasts && item.clipRect.Contains(s.point) &&
            item.screenRect.Contains(s.point))
            s.hit = item.graphic;  // later items are on top
    }, &state);
    walker.Run(scene);
    UiHit hit;
    if (!state.hit) return hit;
    hit.graphic = const_cast<Graphic *>(state.hit);
    hit.control = UiTree::ControlOf(state.hit->gameObject());
    return hit;
}

// Searches from the scene roots rather than UiSystem's list, which holds enabled canvases only, so
// that paths can also name switched-off ones.
std::vector<const SceneObject *> RootCanvasObjects(const Scene &scene) {
    std::vector<const SceneObject *> out;
    for (const Transform *root : scene.roots())
        for (const Canvas *c : root->gameObject().GetComponentsInChildren<Canvas>(true))
            if (c->IsRoot() && !c->gameObject().destroyPending()) out.push_back(&c->gameObject());
    return out;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string ChildNames(const Transform &t) {
    std::string out;
    for (const Transform *c : t.children()) out += (out.empty() ? "" : ", ") + c->gameObject().name;
    return out.empty() ? "no children" : out;
}

/// Says how far a path that resolves to nothing gets.
std::string MissingHint(const std::vector<const SceneObject *> &canvases, std::string_view path) {
    // Follows the path one name at a time and stops at the first that is missing. For
    // "Menu/Panel/Play", where Panel holds Start and Quit, the hint is: "Menu/Panel" has Start,
    // Quit. If the first name matches no canvas, the canvases are listed instead.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const SceneObject *c : canvases) {
        if (c->name != first || slash == std::string_view::npos) continue;
        const Transform *at = &c->transform();
        std::string_view rest = path.substr(slash + 1);
        std::string reached(first);
        while (!rest.empty()) {
            const size_t s = rest.find('/');
            const Transform *next = at->Find(rest.substr(0, s));
            if (!next) return Quoted(reached) + " has " + ChildNames(*at);
            reached += "/" + next->gameObject().name;
            at = next;
            rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
        }
    }
    std::string names;
    for (const SceneObject *c : canvases) names += (names.empty() ? "" : ", ") + c->name;
    return names.empty() ? "there is no canvas" : "canvases: " + names;
}

// Climbs from the object itself to the scene root and returns the nearest enabled group for which
// the predicate holds, or null.
const CanvasGroup *GroupAbove(const SceneObject &o, bool (*stops)(const CanvasGroup &)) {
    for (const Transform *t = &o.transform(); t; t = t->parent())
        for (const auto &c : t->gameObject().components())
            if (const auto *g = dynamic_cast<const CanvasGroup *>(c.get()); g && g->enabled() && stops(*g)) return g;
    return nullptr;
}

}  // namespace

void UiTree::Walk(const Scene &scene, DrawSink sink, void *context) { Walker(Mode::Now, sink, context).Run(scene); }

UiHit UiTree::Raycast(const Scene &scene, Vector2 screenPoint) { return RaycastIn(scene, screenPoint, Mode::Now); }

bool UiTree::HitsInteractable(const Scene &scene, Vector2 screenPoint) {
    const UiHit hit = Raycast(scene, screenPoint);
    return hit.control && hit.control->IsInteractable();
}

UiControl *UiTree::ControlOf(const SceneObject &object) {
    // A disabled control is passed over and the climb goes on, so a press on it can belong to an
    // enabled control further up.
    for (const Transform *t = &object.transform(); t; t = t->parent()) {
        const SceneObject &o = t->gameObject();
        for (const auto &c : o.components())
            if (auto *control = dynamic_cast<UiControl *>(c.get()); control && control->isActiveAndEnabled())
                return control;
        // Tested after the canvas object's own components, so a control sitting on the root canvas
        // is still found.
        if (const Canvas *canvas = FindOn<Canvas>(o); canvas && canvas->IsRoot()) break;
    }
    return nullptr;
}

SceneObject *UiTree::FindByPath(const Scene &scene, std::string_view path) {
    while (path.starts_with('/')) path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const std::vector<const SceneObject *> canvases = RootCanvasObjects(scene);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const SceneObject *c : canvases) {
        if (c->name != first) continue;
        if (slash == std::string_view::npos) return const_cast<SceneObject *>(c);
        // A miss does not end the search: another canvas may carry the same name and hold the rest
        // of the path.
        if (Transform *t = c->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    for (const SceneObject *c : canvases)
        if (Transform *t = c->transform().Find(path)) return &t->gameObject();
    return nullptr;
}

bool UiTree::IsShown(const SceneObject &object, std::string *reason) {
    auto fail = [&](std::string why) {
        if (reason) *reason = std::move(why);
        return false;
    };
    if (!object.activeInHierarchy()) {
        // Overwritten on the way up, so it ends at the outermost switched-off object. If both Menu
        // and its child Panel are off, Menu is named.
        const SceneObject *off = &object;
        for (const Transform *t = &object.transform(); t; t = t->parent())
            if (!t->gameObject().activeSelf()) off = &t->gameObject();
        return fail(Quoted(off->path()) + " is inactive");
    }
    float alpha = 1.0f;
    const SceneObject *faded = nullptr;
    // Climbs the parents by the same rule as Walker's Target mode: a shown UiElement cancels the
    // alpha of the groups on its own object, while other enabled groups multiply.
    for (const Transform *t = &object.transform(); t; t = t->parent()) {
        const SceneObject &o = t->gameObject();
        const UiElement *element = FindOn<UiElement>(o);
        if (element && !element->shown())
            return fail("UI element " + Quoted(element->elementName) + " (category " + Quoted(element->category) +
                        ") is hidden");
        if (element) continue;  // being shown: its fade counts as done
        for (const auto &c : o.components())
            if (const auto *g = dynamic_cast<const CanvasGroup *>(c.get()); g && g->enabled()) {
                alpha *= g->alpha;
                // Keeps the nearest group at zero for the message. It stays null if small alphas
                // only underflow to zero as a product, and the object's own path is used then.
                if (g->alpha <= 0.0f && !faded) faded = &o;
            }
    }
    if (alpha <= 0.0f)
        return fail("the CanvasGroup on " + Quoted(faded ? faded->path() : object.path()) + " has alpha 0");
    return true;
}

bool UiTree::Click(Scene &scene, std::string_view path, std::string &reason) {
    const std::string shown = Quoted(path);
    SceneObject *o = FindByPath(scene, path);
    if (!o) {
        std::string_view trimmed = path;
        while (trimmed.starts_with('/')) trimmed.remove_prefix(1);
        reason = "no UI object at " + shown + " (" + MissingHint(RootCanvasObjects(scene), trimmed) + ")";
        return false;
    }
    UiControl *control = nullptr;
    // Looks on the named object only, not its parents, and accepts a disabled control so that the
    // checks below can say why it fails.
    for (const auto &c : o->components())
        if ((control = dynamic_cast<UiControl *>(c.get()))) break;
    if (!control) {
        reason = shown + " has no Button or Toggle to click";
        return false;
    }
    if (!control->clickable()) {
        reason = shown + " is a " + control->typeName() + "; only Buttons and Toggles can be clicked";
        return false;
    }
    std::string why;
    if (!IsShown(*o, &why)) {
        reason = shown + " is hidden: " + why;
        return false;
    }
    // Tested before the raycast, which would just skip these graphics and could not name the group
    // responsible.
    if (const CanvasGroup *g = GroupAbove(*o, [](const CanvasGroup &x) { return !x.blocksRaycasts; })) {
        reason = shown + " takes no presses: the CanvasGroup on " + Quoted(g->gameObject().path()) +
                 " blocks no raycasts";
        return false;
    }
    if (!control->enabled()) {
        reason = shown + " is not interactable: its " + control->typeName() + " is disabled";
        return false;
    }
    if (!control->interactable) {
        reason = shown + " is not interactable";
        return false;
    }
    if (const CanvasGroup *g = GroupAbove(*o, [](const CanvasGroup &x) { return !x.interactable; })) {
        reason = shown + " is not interactable: the CanvasGroup on " + Quoted(g->gameObject().path()) +
                 " is not interactable";
        return false;
    }
    const RectTransform *rt = FindOn<RectTransform>(*o);
    // With no RectTransform the canvas is null too, so the click fails below as off screen.
    const Vector2 centre = rt ? rt->screenRect().center() : Vector2();
    const Canvas *canvas = rt ? rt->canvas() : nullptr;
    if (canvas && !canvas->isActiveAndEnabled()) {
        reason = shown + " is hidden: the Canvas on " + Quoted(canvas->gameObject().path()) + " is disabled";
        return false;
    }
    if (!canvas || !canvas->screenRect().Contains(centre)) {
        char at[64];
        std::snprintf(at, sizeof at, "(%.0f, %.0f)", centre.x, centre.y);
        reason = shown + " is off screen: its centre is at " + at + " px";
        return false;
    }
    // Target mode lets a script click a button while its panel is still fading in.
    const UiHit hit = RaycastIn(scene, centre, Mode::Target);
    if (!hit.graphic) {
        reason = shown + " takes no presses at its centre: no graphic there with raycastTarget";
        return false;
    }
    // Compares controls, not graphics, so a label inside the button does not count as covering it.
    // A raycast target that belongs to no control does.
    if (hit.control != control) {
        reason = shown + " is covered by " + Quoted(hit.graphic->gameObject().path());
        return false;
    }
    return control->Click();
}

}  // namespace arena
