#pragma once

namespace arena::shaders {

// GLSL 3.30 core sources of the renderer's programs.
extern const char *const kLitVertex;     // meshes: world position, normal, uv, colour, shadow-map position
extern const char *const kLitFragment;   // sun (Lambert + soft highlight), sky/ground ambient, shadow, fog
extern const char *const kDepthVertex;   // shadow casters seen from the sun
extern const char *const kDepthFragment;
extern const char *const kSkyVertex;     // one triangle over the screen
extern const char *const kSkyFragment;   // background gradient toward the horizon, a glow around the sun
extern const char *const kGlowVertex;    // strips and particles, already in world space
extern const char *const kGlowFragment;  // soft-edged ribbons and round particles

}  // namespace arena::shaders
