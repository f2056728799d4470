#pragma once

namespace arena {

class Canvas;
class Scene;

/// Gives a strike's or a drone's own canvas the camera of the scene's "UICamera", which draws the UI
/// over the arena; nothing when the scene has none.
void AttachUiCamera(Scene &scene, Canvas &canvas);

}  // namespace arena
