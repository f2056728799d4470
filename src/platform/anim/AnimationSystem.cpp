/*
 * Holds references to a scene's players and steps them, animators before animations. Of() finds
 * the scene's system or creates it, and Add() registers a player with it. References to destroyed
 * players read as null; they are skipped and swept out after both loops.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace arena {

AnimationSystem &AnimationSystem::Of(Scene &scene) {
    if (AnimationSystem *s = scene.GetSystem<AnimationSystem>()) return *s;
    return scene.AddSystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::Add(Animator &animator) { m_animators.emplace_back(animator); }

void AnimationSystem::Add(Animation &animation) { m_animations.emplace_back(animation); }

void AnimationSystem::OnAnimation(Scene &scene, float dt) {
    // By index: an event handler may create players, which join in the next step.
    bool gone = false;
    const size_t animators = m_animators.size();
    for (size_t i = 0; i < animators; ++i) {
        Animator *a = m_animators[i].Get();
        if (!a) {
            gone = true;
            continue;
        }
        // Tested at the player's own turn, because a handler run by an earlier player may have
        // switched this one off.
        if (a->isActiveAndEnabled()) scene.Guard(*a, "OnAnimation", [&] { a->Advance(dt); });
    }
    const size_t animations = m_animations.size();
    for (size_t i = 0; i < animations; ++i) {
        Animation *a = m_animations[i].Get();
        if (!a) {
            gone = true;
            continue;
        }
        if (a->isActiveAndEnabled()) scene.Guard(*a, "OnAnimation", [&] { a->Advance(dt); });
    }
    if (gone) {
        // Erasing waits until here because it shifts the indices the loops above count by.
        std::erase_if(m_animators, [](const Ref<Animator> &r) { return !r; });
        std::erase_if(m_animations, [](const Ref<Animation> &r) { return !r; });
    }
}

}  // namespace arena
