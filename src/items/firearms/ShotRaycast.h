#pragma once

#include "items/firearms/HitRigidbodyPool.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/input/Finger.h"
#include "platform/physics/RaycastHit.h"

#include <vector>

namespace arena {

class AudioSource;
class Character;
class Image;
class ProgressBarWidget;
class SceneObject;
class StuffObject;

/// A raycast gun on the live copy of a self-managed item: while a finger stays on the screen it fires
/// instant shots from the camera through the finger every `fireRate` seconds, out of a magazine shown
/// in the item HUD that refills on a timer once empty. A shot is `pellets` rays, each scattered by
/// `spread`; a shot with any ray whose nearest hit is a dummy muscle costs the dummy the item's damage
/// and pays its coins once, at once, and each such ray hits its muscle 0.1 s later with its share of the force.
class ShotRaycast : public Component {
public:
    static constexpr float kRange = 100.0f;     // units a shot reaches
    static constexpr float kHitDelay = 0.1f;    // s from a shot to its muscle hit
    static constexpr float kEffectLinger = 1.5f;  // s the last muzzle effects play on after the gun goes

    float fireRate = 1.0f;       // s between shots while a finger is held
    float hitForce = 1.0f;       // × the shot direction: the muscle hit's impulse
    float unpin = 1.0f;          // how much a muscle hit unpins
    float xForce = 1.0f;         // the dummy slide's sideways multiplier
    float zForce = 1.0f;         // the dummy slide's forward multiplier
    float spread = 0.1f;         // half-width of the random deviation on each axis of the shot direction
    int pellets = 1;             // rays a shot, each with its own spread; below 1 counts as 1
    int magSize = 12;            // shots in a full magazine
    float magLoadTime = 1.5f;    // s an empty magazine takes to refill
    float zOffset = 0.0f;        // units of the muzzle point ahead of the camera, along the shot
    LayerMask layerMask;         // what a shot can hit
    AudioClipHandle shotSound;   // once a shot; none: silent
    Template magHUDPrefab;       // the magazine display in the item HUD; holds a progress bar widget
    Template shotParticles;      // the muzzle effect of every shot
    std::vector<Template> hitParticles;       // carried by the template; no shot shows them
    std::vector<AudioClipHandle> hitSounds;   // carried by the template; no shot plays them

    int currMag = 0;                   // shots left, 0..magSize
    float fireTimer = 0.0f;            // s until a held finger may fire again
    Ref<AudioSource> audioSource;      // the gun's own
    Ref<SceneObject> magHUD;           // this gun's copy of magHUDPrefab under "StuffHUD"
    Ref<ProgressBarWidget> magBar;     // the first in magHUD
    Ref<Image> loadBar;                // the shared item load bar
    float currMagLoadTime = 0.0f;      // s spent refilling so far
    Ref<Character> mCharacter;
    Ref<StuffObject> mStuffObject;

    /// "OnTouchCall": counts the fire timer down by the frame and shoots when it has run out.
    void OnTouchCall(const Finger &finger);
    /// "OnTouchUpCall": the next touch fires at once.
    void OnTouchUpCall(const Finger &finger);
    /// One shot through the finger's last screen position; nothing on an empty magazine.
    void Shot(const Finger &finger);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<ShotRaycast> &t);

private:
    /// Arms a hit on the muscle the nearest of m_hits is on, with `forceShare` of the gun's force and
    /// unpin (a pellet's part of the shot); false when that hit is no muscle with a body.
    bool HitNearest(const Vector3 &direction, float forceShare);
    void ShowMagazine();
    /// Where the gun is between shots before the first: at the muzzle point of a shot straight ahead.
    void HoldAtCamera();

    std::vector<RaycastHit> m_hits;  // the last shot's, kept so steady fire does not allocate
    HitRigidbodyPool m_pool;
};

}  // namespace arena
