#pragma once

namespace arena {

/// Registers the effect components scene data may name (LightningBolt, Paintable, PaintBrush,
/// VertexMotionSensor); safe to call more than once.
void RegisterEffectsComponents();

}  // namespace arena
