#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumEntry.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/math/Vector3.h"

#include <span>
#include <string>

namespace arena {

class Image;
class ProgressBarWidget;
class Scene;
class SceneObject;
struct Template;

/// How a tap throws the item: a launched physical copy, or a copy turned toward the touched point.
enum class ThrowModes { rigidbody = 0, raycast = 1 };
/// Orientation of a rigid-body throw.
enum class RotationModes { identity = 0, random = 1, ray_direction = 2 };

inline std::span<const EnumEntry> EnumEntries(ThrowModes *) {
    static const EnumEntry e[] = {{"rigidbody", 0}, {"raycast", 1}};
    return e;
}
inline std::span<const EnumEntry> EnumEntries(RotationModes *) {
    static const EnumEntry e[] = {{"identity", 0}, {"random", 1}, {"ray_direction", 2}};
    return e;
}

/// The item settings on the root of every item template and of every copy made from it. Relays the
/// router's gestures to the item's own behaviours as named messages.
class StuffObject final : public Component {
public:
    bool canDrop = false;
    bool canPlace = false;
    bool canSwipe = false;
    bool canThrow = false;
    ThrowModes throwMode = ThrowModes::rigidbody;
    RotationModes rotationMode = RotationModes::identity;
    Vector3 camOffset;                // added to the camera position where thrown copies appear
    AudioClipHandle throwSound;
    float force = 1.0f;               // m/s along the tap ray
    Ref<SceneObject> destroyEffect;   // where the sweep's clean-up effect appears
    std::string tutorialPOPUP;        // popup shown on selection; empty: none
    bool useRateLimit = false;
    float rateTimer = 0.2f;           // s between accepted taps
    bool SelfManaged = false;         // keeps a live copy that handles gestures itself
    bool Persistent = false;          // its live copy survives a change of selection
    float damage = 1.0f;              // health per hit
    int gain_coins = 1;               // coins per hit

    // Each sends its message to this object and all its children, the finger as the argument.
    void OnTouchDown(const Finger &finger);  // "OnTouchDownCall"
    void OnTouch(const Finger &finger);      // "OnTouchCall"
    void OnTouchUp(const Finger &finger);    // "OnTouchUpCall"
    void OnTap(const Finger &finger);        // "OnTapCall"
    void OnSwipeEnd(const Finger &finger);   // "OnSwipeEndCall"
    void DestroyStuffObj();

    /// The item settings on the root of `object`'s hierarchy, or null: how hit behaviours find theirs.
    static StuffObject *OfRoot(const SceneObject &object);
    /// The item load bar every item shares: the image on the first child of "StuffLoadingBar" (which
    /// may sit in a HUD panel hidden when this is asked); null when the scene has none.
    static Image *LoadBar(const Scene &scene);
    /// A copy of `display` (an item's own HUD panel: a magazine, a tank, a can's paint level) filling the
    /// scene's "StuffHUD", and its first progress bar in `bar`; null, and no copy, when either is missing.
    static SceneObject *ShowInHud(Scene &scene, const Template &display, ProgressBarWidget *&bar);

    void OnDestroy() override;

    static void Describe(TypeInfo<StuffObject> &t);
};

}  // namespace arena
