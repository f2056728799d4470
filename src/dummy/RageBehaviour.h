#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

namespace arena {

class Character;
class PuppetBehaviour;
class SceneObject;

/// A rage episode of the dummy outside the reaction sequences: the in-game GUI goes, the dummy freezes
/// kinematic facing the camera, plays its rage and hurls objects that splash the screen. A rage asked
/// for while the dummy is off balance waits until it stands again.
class RageBehaviour : public Component {
public:
    bool isRaged = false;                 // an episode is wanted or running
    std::vector<Template> throwObjects;   // projectiles, each with a MoveObject; not empty
    Template rageEffect;                  // made at the rage moment
    Event<> OnRageBegin;                  // raised by every start, the one after a wait included
    Event<> OnRageFinish;                 // raised at the end of the rage animation
    Ref<Character> character;             // found at start
    Vector3 lookAtPos;                    // (camera x, model y, camera z)
    Ref<SceneObject> throwObj;            // the projectile last spawned

    /// Starts (or restarts) the rage.
    void RageInit();
    /// The puppet stands again: a rage that waited for it starts now.
    void OnRegainBalance();
    void AnimationMessage(const std::string &msg);
    /// A projectile reached the camera: a splat there, no harm to the player.
    void ObjectOnTarget(SceneObject *obj);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<RageBehaviour> &t);

private:
    Ref<PuppetBehaviour> m_balanceSource;  // whose regain-balance event is joined
    unsigned m_regainListener = 0;
    bool m_hidHud = false;        // this rage hid the in-game HUD and owes it back
    float m_stalledSeconds = 0.0f; // how long that rage has not been playing

    bool RageAnimationPlaying() const;
    void GiveHudBack();
};

}  // namespace arena
