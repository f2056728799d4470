#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/puppet/PuppetBehaviour.h"

#include <vector>

namespace arena {

class Character;
class SceneObject;
class Transform;

/// The last line behind the fences: whatever still gets out of the arena is brought back or cleared.
/// - The dummy, once any of its bodies or its model leaves `dummyBox` (past the fences, under the ground), comes
///   back to its walk target at rest, standing, with `recoverEffect` where it reappears.
/// - A dummy wedged against a fence (on a curb, in a corner) that fails `stuckGetUps` get-ups in a row
///   comes back the same way: it would otherwise try for the rest of the stage.
/// - Thrown and dropped items (roots carrying item settings) that leave `arenaBox` are removed; the loose
///   bodies under an item that stays (rounds, charges, pieces) are put away when they leave it.
/// - `props` that leave `arenaBox` go back to where they stood at the start, at rest.
class ArenaBounds : public Component {
public:
    Vector3 dummyBoxCenter{0.0f, 2.0f, 0.75f};
    Vector3 dummyBoxSize{6.0f, 6.0f, 7.5f};
    Vector3 arenaBoxCenter{0.0f, 4.0f, 0.5f};
    Vector3 arenaBoxSize{15.5f, 12.0f, 19.0f};
    Vector3 openFloorCenter{0.0f, 0.0f, 0.8f};   // where the dummy gets up by itself (x, z)
    Vector3 openFloorSize{4.6f, 0.0f, 5.6f};
    int stuckGetUps = 3;
    std::vector<Ref<SceneObject>> props;
    Template recoverEffect;
    int dummyRecoveries = 0;  // how often the dummy was brought back (the dump shows it)

    static bool Inside(const Vector3 &p, const Vector3 &center, const Vector3 &size);
    /// Whether the dummy is where it may be; false without a dummy.
    bool DummyInside(const Character &dummy) const;
    void RecoverDummy(Character &dummy);
    void RecoverSceneDummy();  // the scene's dummy, for scripts and bindings

    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<ArenaBounds> &t);

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Pose> m_propPoses;  // one per prop, as it stood at the start
    int m_snapFrames = 0;           // frames the puppet stays kinematic after a recovery
    int m_modeBefore = 0;           // the puppet's mode before it
    PuppetBehaviour::State m_lastState = PuppetBehaviour::State::Normal;  // the puppet's state a frame ago
    int m_failedGetUps = 0;         // get-ups that fell back, since it last stood

    bool Wedged(const Character &dummy);

    void CheckItems();
    void PutAwayLoosePieces(Transform &parent);
    void CheckProps();
};

}  // namespace arena
