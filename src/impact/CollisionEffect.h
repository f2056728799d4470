#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumEntry.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

#include <span>
#include <vector>

namespace arena {

class AudioSource;
class Character;
class StuffObject;

/// How often one armed effect may damage the dummy; stored as a 32-bit integer.
enum class damageMode { single_time = 0, multiple_time = 1 };

inline std::span<const EnumEntry> EnumEntries(damageMode *) {
    static const EnumEntry e[] = {{"single_time", 0}, {"multiple_time", 1}};
    return e;
}

/// Turns an impact of an item's body into game effects: a hit sound, a hit effect, a shove of the dummy,
/// and on the dummy's body parts (layer 8) damage to the dummy and coins for the player.
class CollisionEffect : public Component {
public:
    static constexpr int kDummyLayer = 8;              // the dummy's body parts: only they cost health
    static constexpr float kSoundRestartAfter = 0.12f;  // s into the shared clip before a new hit cuts it

    LayerMask layerMask;                  // layers of the other body this effect reacts to at all
    float impactThresold = 1.0f;          // m/s: the relative speed must exceed it
    float waitTime = 0.2f;                // s: period of the re-arm clock
    float changeLayerTimer = 99.0f;       // 0 or less: the object moves to newLayer once
    int newLayer = 0;
    std::vector<AudioClipHandle> hitSounds;
    std::vector<Template> hitParticles;
    float currWaitTime = 0.0f;            // s left until the next re-arm
    Ref<AudioSource> audioSource;         // found at start: the shared one
    bool allowEffect = true;              // armed
    float forceDir = 10.0f;               // strength of the dummy shove; 0 or less: no shove
    float slideMultiplier = 1.0f;         // the shove's sideways multiplier
    int default_gain_coins = 1;           // coins per damaging hit without item settings
    float default_damage = 1.0f;          // health per damaging hit without item settings
    bool disableOnCollision = false;      // own collider off after any collision it reacted to
    damageMode damage = damageMode::single_time;
    bool oneTimeDamage = false;           // a single_time effect has dealt its damage; the jelly cannon clears it
    Ref<Character> mCharacter;            // found at start
    Ref<StuffObject> mStuffObject;        // found at start on the root; may be absent

    void OnCreate() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<CollisionEffect> &t);

private:
    void PlayHitSound();
    void ShowHitParticles(const Vector3 &at);
    void Shove(const Collision &collision, const Vector3 &at);
    void ApplyDamageStep();

    // As made, for a pooled copy (a blast) shown again.
    bool m_startAllowEffect = true;
    bool m_startOneTimeDamage = false;
    float m_startWaitTime = 0.0f;
    float m_startChangeLayerTimer = 0.0f;
    int m_startLayer = 0;
};

}  // namespace arena
