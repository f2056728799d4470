#include "game/POPUPMessage.h"

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace arena {

void POPUPMessage::Start() {
    SceneObject &self = gameObject();
    if (msgType == message_type::move_up) {
        RectTransform *rect = self.GetComponent<RectTransform>();
        if (!rect) {
            Log::WarningOnce("POPUPMessage.NoRect", "POPUPMessage: '" + self.path() + "' has no RectTransform to raise");
            DestroySelf();
            return;
        }
        const float to = rect->anchoredPosition.y + kRise;
        Tweens::To(
            *rect, [rect] { return rect->anchoredPosition.y; }, [rect](float y) { rect->anchoredPosition.y = y; }, to,
            kRiseSeconds)
            .OnComplete(DestroyWhenDone());
        return;
    }
    CanvasGroup *group = self.GetComponent<CanvasGroup>();
    if (!group) {
        Log::WarningOnce("POPUPMessage.NoGroup", "POPUPMessage: '" + self.path() + "' needs a CanvasGroup to fade");
        DestroySelf();
        return;
    }
    Tweens::To(
        *group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f, kFadeSeconds)
        .SetDelay(kFadeDelay)
        .OnComplete(DestroyWhenDone());
}

void POPUPMessage::DestroySelf() { scene().Destroy(gameObject()); }

// The tween belongs to the rect or the group, which may outlive this component: a handle, not `this`.
std::function<void()> POPUPMessage::DestroyWhenDone() {
    return [self = Ref<POPUPMessage>(this)] {
        if (POPUPMessage *message = self.Get()) message->DestroySelf();
    };
}

void POPUPMessage::Describe(TypeInfo<POPUPMessage> &t) { t.Field("msgType", &POPUPMessage::msgType); }

ARENA_DESCRIBED(POPUPMessage)

}  // namespace arena
