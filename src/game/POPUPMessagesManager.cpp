#include "game/POPUPMessagesManager.h"

#include "game/POPUPMessage.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

#include <string>

namespace arena {

POPUPMessagesManager *POPUPMessagesManager::instance = nullptr;

namespace {

constexpr float kScreenMargin = 16.0f;  // reference px a popup keeps from the screen's edges

// The pivot of a UI element in screen px, which is what its world position means for UI.
bool PivotOnScreen(const RectTransform &rect, Vector2 &out, Vector2 &scale) {
    const RectTransform::Placement p = rect.Place();
    if (!p.canvas) return false;
    // The pivot is a fraction of the rectangle: min (100, 50), size (200, 40) and pivot (0.5, 0.5)
    // give (200, 70), which the canvas space then maps to the screen.
    const Vector2 local = p.layout.min() + Vector2::Scale(p.layout.size(), rect.pivot);
    out = p.space.Apply(local);
    scale = p.space.scale;
    return true;
}

// Moves a UI element so that its pivot lands on `pos`; the transform carries pos too for non-UI readers.
void PlaceAt(SceneObject &object, const Vector3 &pos) {
    object.transform().SetPosition(pos);
    RectTransform *rect = object.GetComponent<RectTransform>();
    Vector2 now, scale;
    // Without a canvas there is no screen mapping, and a zero scale would divide by zero below, so
    // the transform position alone has to do.
    if (!rect || !PivotOnScreen(*rect, now, scale) || scale.x == 0.0f || scale.y == 0.0f) return;
    // The screen distance is divided by the scale to get canvas units: from 200 to 300 at scale 2
    // adds 50.
    rect->anchoredPosition.x += (pos.x - now.x) / scale.x;
    rect->anchoredPosition.y += (pos.y - now.y) / scale.y;
}

/// Slides a popup placed at some point (a button near the screen's edge, say) until the whole of it is
/// on screen, a small margin inside.
void KeepOnScreen(SceneObject &object) {
    RectTransform *rect = object.GetComponent<RectTransform>();
    if (!rect) return;
    const Vector2 scale = rect->screenScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    const UiRect r = rect->screenRect();
    const float margin = kScreenMargin * Input::ReferenceScale();
    const float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
    auto shift = [margin](float lo, float hi, float size) {
        if (hi - lo > size - 2.0f * margin) return (size - (hi - lo)) * 0.5f - lo;  // wider than the screen: centred
        if (lo < margin) return margin - lo;
        if (hi > size - margin) return size - margin - hi;
        return 0.0f;
    };
    rect->anchoredPosition.x += shift(r.xMin(), r.xMax(), w) / scale.x;
    rect->anchoredPosition.y += shift(r.yMin(), r.yMax(), h) / scale.y;
}

Vector3 WorldPositionOf(const Transform &panel) {
    const RectTransform *rect = panel.gameObject().GetComponent<RectTransform>();
    Vector2 pivot, scale;
    if (rect && PivotOnScreen(*rect, pivot, scale)) return {pivot.x, pivot.y, panel.position().z};
    return panel.position();
}

}  // namespace

void POPUPMessagesManager::Start() {
    if (!instance) instance = this;
}

void POPUPMessagesManager::OnDestroy() {
    // Only the registered manager clears the pointer, so destroying a second one leaves the first
    // in use.
    if (instance == this) instance = nullptr;
}

SceneObject *POPUPMessagesManager::ShowPopupMessage(std::string_view msgName, panel_type panelType, Vector3 pos) {
    const Template *found = nullptr;
    for (const Template &t : messages) {
        const SceneObject *proto = t.prototype();
        if (proto && proto->name == msgName) {
            found = &t;
            break;
        }
    }
    // An unknown name yields null without a log entry, so callers must check the result.
    if (!found) return nullptr;
    switch (panelType) {
    case panel_type::in_game: {
        Transform *panel = messagesPanelGame.Get();
        if (!panel) {
            Log::WarningOnce("POPUPMessagesManager.NoGamePanel", "POPUPMessagesManager: messagesPanelGame is not set");
            return nullptr;
        }
        // In-game messages ignore the caller's pos and appear at the panel's own pivot.
        return SpawnMessage(*found, panel, WorldPositionOf(*panel));
    }
    case panel_type::overlay_all:
        return SpawnMessage(*found, messagesPanelOverlay.Get(), pos);
    }
    return nullptr;
}

SceneObject *POPUPMessagesManager::SpawnMessage(const Template &msg, Transform *panel, Vector3 pos) {
    const SceneObject *proto = msg.prototype();
    if (!proto) return nullptr;
    const std::string cloneName = proto->name + "(Clone)";
    for (POPUPMessage *old : scene().FindObjectsOfType<POPUPMessage>())
        if (old->gameObject().name == cloneName) scene().Destroy(old->gameObject());

    SceneObject &copy = scene().Instantiate(msg, pos, Quaternion::identity);
    copy.transform().SetParent(panel, true);
    copy.transform().SetLocalScale(Vector3::one);
    PlaceAt(copy, pos);
    KeepOnScreen(copy);
    if (POPUPMessage *popup = copy.GetComponent<POPUPMessage>()) popup->SetEnabled(true);
    return &copy;
}

void POPUPMessagesManager::Describe(TypeInfo<POPUPMessagesManager> &t) {
    t.Field("messagesPanelOverlay", &POPUPMessagesManager::messagesPanelOverlay)
        .Field("messagesPanelGame", &POPUPMessagesManager::messagesPanelGame)
        .Field("messages", &POPUPMessagesManager::messages)
        .Check([](const POPUPMessagesManager &self, ValidateContext &ctx) {
            // A template without a prototype is not reported here; ShowPopupMessage skips it when
            // searching.
            for (const Template &m : self.messages)
                if (const SceneObject *p = m.prototype(); p && !p->GetComponent<POPUPMessage>())
                    ctx.Fault("messages", "template '" + p->name + "' needs a POPUPMessage component");
        });
}

ARENA_DESCRIBED(POPUPMessagesManager)

}  // namespace arena
