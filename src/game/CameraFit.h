#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"
#include "platform/ui/UiRect.h"

#include <vector>

namespace arena {

class Camera;
class RectTransform;

/// Frames the play space for any window shape: each frame it opens its camera's view just enough
/// that the whole box where the dummy can stand or lie shows inside the part of the screen the HUD
/// leaves free. A wide window keeps the designed view; a squarer one, or a wider HUD, sees more.
class CameraFit : public Component {
public:
    Vector3 playCenter;                            // world, the middle of the play space
    Vector3 playSize{5.0f, 2.0f, 6.0f};            // m
    std::vector<Ref<RectTransform>> hudControls;   // HUD widgets that sit at the screen's edges
    float margin = 16.0f;                          // reference px kept between the play space and the HUD
    float minFieldOfView = 0.0f;                   // degrees; 0 = the camera's own at start
    float maxFieldOfView = 100.0f;                 // degrees

    /// The screen left to the play space, px (origin bottom left): the screen less, for each HUD
    /// control, the thinnest band along an edge that holds it, and the margin.
    UiRect FreeScreenRect() const;
    /// The vertical field of view that shows the play space inside `free` from the camera's pose.
    float FittingFieldOfView(const Camera &camera, const UiRect &free) const;

    void Start() override;
    void LateUpdate() override;

    static void Describe(TypeInfo<CameraFit> &t);
};

}  // namespace arena
