#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"

#include <span>
#include <vector>

namespace arena {

class SceneObject;
class Transform;

/// Which two coordinates of the point under the pointer the cursor takes; it keeps its own third.
enum class AxisPair { XY, YZ, XZ };

inline std::span<const EnumEntry> EnumEntries(AxisPair *) {
    static const EnumEntry e[] = {{"XY", 0}, {"YZ", 1}, {"XZ", 2}};
    return e;
}

/// Keeps its object over whatever the pointer is over and leaves a marker at every press, with an
/// optional click sound (through this object's own AudioSource) and click effect.
/// - The pointer's ray passes layer 2 and the `seeThrough` layers; over nothing, the cursor stays.
/// - Markers and effects live under the scene object "EffectContainer", made empty if the scene lacks it.
/// - With a positive `markerLimit`, a frame that starts at the cap takes no press; it removes the
///   oldest marker first when `destroyOldestMarker` is set, so the press after it lands again.
class CursorManager : public Component {
public:
    static CursorManager *instance;  // the scene's cursor, the first one made

    AudioClipHandle clickAudio;
    Template clickMarker;               // each copy should carry a MarkerBehaviour, which ends it
    Template clickEffect;
    int markerLimit = 20;               // live markers at most; 0 or less: no limit
    bool limitMarkers = false;          // markerLimit > 0, taken when the cursor starts
    std::vector<Ref<SceneObject>> activeMarkers;  // oldest first
    bool destroyOldestMarker = false;
    bool hideMouseCursor = false;       // hides the system pointer when the cursor starts
    AxisPair axisPair = AxisPair::XY;
    LayerMask seeThrough;               // layers the pointer passes besides 2: invisible walls no one sees to touch
    float nearSkip = 0.0f;              // m of the pointer's ray, from the camera, in which nothing is touched:
                                        // an item thrown at the press sits there in the frame that marks it
    Ref<Transform> effectContainer;

    /// Forgets `marker` and destroys it: how a marker that has shrunk away leaves.
    void RemoveMarker(SceneObject &marker);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<CursorManager> &t);

private:
    void CreateMarker();
    void FollowPointer();
};

}  // namespace arena
