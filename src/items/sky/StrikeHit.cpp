#include "items/sky/StrikeHit.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "impact/SceneLookups.h"
#include "interaction/StuffObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/puppet/MuscleHitRelay.h"

namespace arena {

bool StrikeBodyPart(Scene &scene, SceneObject &part, const Vector3 &at, const Vector3 &force, float unpin,
                    const StuffObject *item, float slide) {
    MuscleHitRelay *muscle = part.GetComponent<MuscleHitRelay>();
    if (!muscle) return false;
    muscle->Hit(unpin, force, at);
    Character *dummy = FindSceneCharacter(scene);
    if (dummy) {
        // Straight through the setter, as a gun's shot: a strike hurts a dummy that is already down too.
        dummy->SetHealth(dummy->health() - (item ? item->damage : 1.0f));
        const float along = force.magnitude();
        if (along > 1e-6f && slide > 0.0f) dummy->SlideOnHit(at, force / along, slide, slide);
    }
    if (GameManager *game = GameManager::instance) {
        game->AddCoins(item ? item->gain_coins : 1);
        game->UpdateCurrencyLabels();
    }
    return true;
}

}  // namespace arena
