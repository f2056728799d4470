/*
 * Holds the GLSL text for four vertex and fragment pairs: lit meshes, depth only, sky and glow.
 * Each pair is joined by name, so an out of the vertex stage must match the in of its fragment
 * stage, and the uniform names are what the drawing code looks up. The lit and depth pairs also
 * share uLightViewProj: both must get the same matrix, or shadows land in the wrong place.
 */
#include "render/ShaderSources.h"

namespace arena::shaders {

// The normal is normalized after uNormalMatrix because scaling changes its length, and the shadow
// offset below needs a unit normal to be a distance in world units. Only the shadow lookup is
// offset; gl_Position uses the true surface point.
const char *const kLitVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uTiling;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vWorldPos = world.xyz;
    vNormal = n;
    vUv = aUv * uTiling;
    vColor = aColor;
    // Looked up a little off the surface, so a face does not shadow itself.
    vShadowPos = uLightViewProj * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// uLightDir is the way the light travels, so it is negated to point at the light. Shadow
// visibility averages four compared lookups 0.75 texels off centre, and anything outside the map
// counts as lit. Shadow dims only direct light and highlight: at strength 0.6, a fully shadowed
// point keeps 1 - 0.6 = 0.4 of them. Linear fog (mode 1) from 10 to 50 leaves (50 - 20) / 40 =
// 0.75 of the colour at distance 20; mode 2 is exponential, and other values turn fog off.
const char *const kLitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadowPos;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uEmission;
uniform int uUnlit;
uniform float uSmoothness;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
out vec4 oColor;

float ShadowVisibility() {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    vec2 edge = abs(p.xy * 2.0 - 1.0);
    if (max(edge.x, edge.y) >= 1.0 || p.z >= 1.0) return 1.0;
    float z = p.z - 0.0005;
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * uShadowTexel, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * uShadowTexel, z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * uShadowTexel, z));
    lit *= 0.25;
    // Fades out toward the end of the shadowed area instead of stopping at a line.
    float fade = smoothstep(0.85, 1.0, max(edge.x, edge.y));
    return mix(lit, 1.0, fade);
}

float FogVisibility(float d) {
    if (uFogMode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    if (uFogMode == 2) return exp(-uFogParams.z * d);
    return 1.0;
}

void main() {
    vec4 base = uColor * texture(uTexture, vUv) * vColor;
    vec3 color;
    if (uUnlit != 0) {
        color = base.rgb + uEmission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        vec3 v = normalize(uCameraPos - vWorldPos);
        float ndl = max(dot(n, l), 0.0);
        float shadow = ShadowVisibility();
        float direct = ndl * (1.0 - uShadowStrength * (1.0 - shadow));
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 h = normalize(l + v);
        float shininess = mix(8.0, 96.0, uSmoothness);
        float highlight = pow(max(dot(n, h), 0.0), shininess) * uSmoothness * 0.6;
        // A touch of light from the rim keeps shapes readable against the background.
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
        color = base.rgb * (ambient + uLightColor * direct) + uLightColor * highlight * direct + ambient * rim + uEmission;
    }
    float fog = FogVisibility(length(vWorldPos - uCameraPos));
    color = mix(uFogColor, color, fog);
    oColor = vec4(color, base.a);
}
)";

// Positions go through the same model and light matrices as in the lit shader, but without its
// normal offset, so the stored depth is that of the real surface.
const char *const kDepthVertex = R"(#version 330 core
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Empty because the rasterizer writes depth by itself and there is no colour output.
const char *const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers
// the whole screen without a diagonal seam. Depth comes out as exactly 1.0, so against a cleared
// depth buffer it passes LEQUAL but not LESS.
const char *const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is unprojected onto the far plane, and the direction to it from the camera picks the
// colour. Above the horizon it blends up to uTop; below, it reaches uGround by the time the
// direction dips to y = -0.2. The power of 300 makes the tight sun disc and the power of 12 the
// wide glow around it.
const char *const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    vec3 color;
    if (dir.y >= 0.0) color = mix(uHorizon, uTop, pow(smoothstep(0.0, 1.0, dir.y), 0.55));
    else color = mix(uHorizon, uGround, smoothstep(0.0, 0.2, -dir.y));
    float sun = max(dot(dir, -uSunDir), 0.0);
    color += uSunColor * (pow(sun, 300.0) * 0.8 + pow(sun, 12.0) * 0.12);
    oColor = vec4(color, 1.0);
}
)";

// There is no model matrix, so positions must arrive in world space.
const char *const kGlowVertex = R"(#version 330 core
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Round particles fade with distance from the uv centre; ribbons fade across v alone, so u has no
// effect. A ribbon at v = 0.75 has d = 0.5 and alpha 0.5^1.6, about 0.33. In additive mode the
// alpha is multiplied into the colour and written as 1, so a source factor of ONE or SRC_ALPHA
// adds the same light.
const char *const kGlowFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uRound;
uniform int uAdditive;
out vec4 oColor;
void main() {
    float a;
    vec3 color = vColor.rgb;
    if (uRound != 0) {
        float d = length(vUv * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.55, 1.0, d);
    } else {
        // A hot white core inside a coloured glow that fades to the edges.
        float d = abs(vUv.y * 2.0 - 1.0);
        a = pow(1.0 - d, 1.6);
        color = mix(color, vec3(1.0), smoothstep(0.45, 0.0, d) * 0.7);
    }
    a *= vColor.a;
    if (uAdditive != 0) oColor = vec4(color * a, 1.0);
    else oColor = vec4(color, a);
}
)";

}  // namespace arena::shaders
