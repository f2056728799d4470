#pragma once

namespace arena {

/// The two buses every AudioSource plays on, effects and music, with the player's volumes, the effects'
/// pitch (slow motion sounds lower) and the music's duck: a big sound (a clip with ducksMusic) pulls the
/// music down at once, holds it for the sound's length and lets it back up over kDuckRelease.
/// Sources read these each frame and hand the product to the mixer; nothing here talks to a device.
class AudioMix {
public:
    static constexpr float kDuckLevel = 0.3f;     // music gain under a big sound
    static constexpr float kDuckHoldMax = 1.5f;   // seconds; a long rumble does not mute the music for long
    static constexpr float kDuckRelease = 0.6f;   // seconds from the duck level back to full

    static float effectsVolume;  // 0..1
    static float musicVolume;    // 0..1
    static float effectsPitch;   // > 0; 1 = as recorded

    /// The music's gain from ducking now: kDuckLevel .. 1.
    static float MusicDuck();
    /// A big sound of `seconds` starts now.
    static void Duck(float seconds);
    /// Moves the duck on by `realSeconds` (real time: the music does not slow down with the game).
    static void Advance(float realSeconds);
    /// Full volumes, normal pitch, no duck (a new scene, a test).
    static void Reset();

private:
    static float s_hold;     // seconds left at the duck level
    static float s_release;  // seconds left of the way back up
};

}  // namespace arena
