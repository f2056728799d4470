#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <span>

namespace arena {

/// What a camera does to the picture before it draws.
enum class CameraClearFlags {
    SolidColor,  // the background colour (with a soft sky gradient toward the fog colour)
    DepthOnly,   // keeps what cameras of lower depth drew; draws over it
    Nothing,
};

inline std::span<const EnumEntry> EnumEntries(CameraClearFlags *) {
    static const EnumEntry e[] = {{"SolidColor", 0}, {"DepthOnly", 1}, {"Nothing", 2}};
    return e;
}

/// A perspective view of the scene from its object, looking down the object's +z with +y up.
/// Screen points are pixels with the origin at the bottom left, on the screen size Input reports.
/// Cameras draw in order of `depth`, lowest first; each draws the layers in its `cullingMask`.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;     // vertical, degrees
    float nearClipPlane = 0.1f;    // units
    float farClipPlane = 200.0f;   // units
    Color backgroundColor{0.55f, 0.70f, 0.86f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.0f;            // draw order among cameras
    LayerMask cullingMask = LayerMask::Everything();

    static void Describe(TypeInfo<Camera> &t);

    /// The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera *main(Scene &scene);

    int pixelWidth() const;   // px, the screen
    int pixelHeight() const;  // px
    float aspect() const;     // width / height

    /// The ray from the near plane through a screen point (px, origin bottom left).
    Ray ScreenPointToRay(Vector2 screen) const;
    /// The world point at screen (x, y) px and z units in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Screen (x, y) px of a world point, and z = its depth in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Viewport coordinates: (0, 0) bottom left to (1, 1) top right, z as in WorldToScreenPoint.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    /// View space is left-handed with +z forward, as Matrix4x4::Perspective expects.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    /// For the screen's aspect, or for a given one (a render target of another shape).
    Matrix4x4 projectionMatrix() const { return projectionMatrix(aspect()); }
    Matrix4x4 projectionMatrix(float aspectRatio) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace arena
