#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UiRect.h"

namespace arena {

class Canvas;
class Graphic;
class Image;
class RectTransform;
class SceneObject;
class Text;

/// One graphic to draw, as the UI walk hands it to the renderer: everything resolved, in draw order.
struct UiDrawItem {
    const SceneObject *object = nullptr;
    const RectTransform *rectTransform = nullptr;  // null for a graphic on the canvas object itself
    const Canvas *canvas = nullptr;  // the root canvas it is on
    const Graphic *graphic = nullptr;
    const Image *image = nullptr;    // the graphic, when it is an Image
    const Text *text = nullptr;      // the graphic, when it is a Text
    UiRect screenRect;               // px, origin bottom left
    UiRect clipRect;                 // px; draw nothing outside (the whole screen unless a list clips)
    Color color;                     // the graphic's tinted colour, alpha times the group alpha
    float groupAlpha = 1.0f;         // the product of the CanvasGroups above
    Vector2 scale = Vector2::one;    // screen px per canvas unit here (a Text's fontSize times scale.y is px)
    int sortingOrder = 0;            // of its canvas
    int order = 0;                   // 0, 1, ... over all canvases: later items are drawn on top
    bool blocksRaycasts = true;      // presses can reach it (with graphic->raycastTarget)
};

}  // namespace arena
