#pragma once

namespace arena {

class Scene;
class Transform;
struct RenderStats;

/// The developer's overlay: a "Scene" window with the frame time, what the renderer drew and the object
/// tree (objects can be switched on and off there) and every enabled component's own OnDebugGui,
/// called each frame inside the ImGui frame while the window is shown; components' OnGui every frame. Draw between GuiLayer::BeginFrame and EndFrame.
class DebugGui {
public:
    bool visible = false;  // the Scene window

    void Draw(Scene &scene, const RenderStats *stats, float frameMs);

private:
    void ObjectTree(Transform &t);
    void CallComponents(Scene &scene, Transform &t, bool overlay);

    float m_smoothedMs = 0.0f;
};

}  // namespace arena
