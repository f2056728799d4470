#include "items/sky/SkyCanvas.h"

#include "platform/core/SceneObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Canvas.h"

namespace arena {

void AttachUiCamera(Scene &scene, Canvas &canvas) {
    if (SceneObject *holder = SceneWalk::FindByName(scene, "UICamera"))
        if (Camera *camera = holder->GetComponent<Camera>()) canvas.worldCamera = camera;
}

}  // namespace arena
