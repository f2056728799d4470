#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class SceneObject;

/// The player's own controls over the toy while a stage is played: slow motion, clearing the arena of
/// every placed and thrown item, and standing the dummy up where it lies. Each has a HUD button and a key
/// (T, C and U); keys count only in play.
class PlayControls : public Component {
public:
    static constexpr float kSlowScale = 0.25f;  // game seconds per real second in slow motion

    Ref<SceneObject> slowMotionOn;  // shown while slow motion is on (the button's lit face)

    void ToggleSlowMotion();
    void SetSlowMotion(bool on);
    bool slowMotion() const { return m_slow; }
    /// The sweep a stage change does, keeping the selected item.
    void ClearAll();
    /// Puts the animated dummy under its hips and the ragdoll back on it, fully pinned and upright.
    void StandUp();

    void Update() override;
    void OnDisable() override;

    static void Describe(TypeInfo<PlayControls> &t);

private:
    Routine ReleasePose();
    void EndPose();
    bool m_slow = false;
    bool m_posing = false;  // the dummy is held kinematic for the frames that lay it on its pose
};

}  // namespace arena
