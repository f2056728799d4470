#pragma once

namespace arena {

/// Registers the graphics components scene data may name (Camera, Light, RenderSettings, MeshRenderer,
/// SkinnedMeshRenderer, StripRenderer); safe to call more than once.
void RegisterGraphicsComponents();

}  // namespace arena
