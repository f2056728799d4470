#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Color.h"

#include <span>

namespace arena {

enum class FogMode {
    Linear,       // clear up to fogStart, full fog colour from fogEnd
    Exponential,  // thickens with distance by fogDensity per unit
};

inline std::span<const EnumEntry> EnumEntries(FogMode *) {
    static const EnumEntry e[] = {{"Linear", 0}, {"Exponential", 1}};
    return e;
}

/// Scene-wide lighting and fog; the renderer uses the first enabled one (defaults without one).
/// Ambient light comes from the sky above and the ground below, blended by which way a surface faces.
class RenderSettings : public Component {
public:
    Color ambientSkyColor{0.50f, 0.56f, 0.66f, 1.0f};
    Color ambientGroundColor{0.30f, 0.27f, 0.24f, 1.0f};
    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.72f, 0.80f, 0.88f, 1.0f};
    float fogStart = 15.0f;    // units from the camera (Linear)
    float fogEnd = 60.0f;      // units (Linear)
    float fogDensity = 0.02f;  // per unit (Exponential)

    static void Describe(TypeInfo<RenderSettings> &t);

    /// How much of a surface's own colour is left at `distance` from the camera: 1 clear .. 0 all fog.
    float FogVisibility(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace arena
