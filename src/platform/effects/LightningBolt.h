#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class SceneObject;
class StripRenderer;
template <class T>
class TypeInfo;

/// A jagged, flickering bolt from `startObject` to `endPoint`, drawn by a StripRenderer on this object
/// (added when missing). The kinks are drawn again every `refreshSeconds`; between redraws they ride along
/// with the ends, so a bolt that follows a moving hand does not shake more than it flickers.
class LightningBolt : public Component {
public:
    Ref<SceneObject> startObject;          // unset: this object
    Vector3 endPoint;                      // world
    int segments = 12;                     // straight pieces; the strip gets segments + 1 points
    float jitter = 0.15f;                  // m, furthest an inner point strays from the straight line
    float refreshSeconds = 0.05f;          // s between new kinks
    float width = 0.08f;                   // m
    Color color{0.75f, 0.88f, 1.0f, 1.0f}; // blue-white; the strip adds it to what is behind

    static void Describe(TypeInfo<LightningBolt> &t);

    /// Starts drawing with fresh kinks, from this frame on.
    void Cast();
    /// Empties the strip until the next Cast.
    void Stop();
    bool isCasting() const { return m_casting; }
    void SetEndPoint(const Vector3 &worldPoint) { endPoint = worldPoint; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    StripRenderer &Strip();
    void DrawKinks();
    void Rebuild();
    Vector3 StartPosition() const;

    Ref<StripRenderer> m_strip;
    std::vector<Vector2> m_kinks;  // per point: sideways offset across the bolt, in units of jitter
    float m_sinceRefresh = 0.0f;   // s
    bool m_casting = false;
};

}  // namespace arena
