#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// A touch marker: spins about its local y, pulses its scale on a sine of game time, and after its
/// lifespan shrinks toward nothing from `initialScale`, leaving the cursor's list when it gets there.
class MarkerBehaviour : public Component {
public:
    bool canSpin = false;           // set when made, from spinRate
    float spinRate = 0.0f;          // degrees/s about the local y axis
    float currentScale = 1.0f;      // the pulse's scale now
    float initialScale = 1.0f;      // the pulse's centre, and where shrinking starts
    bool canScale = false;          // set when made, from the pulse's amount and speed
    float scalePulseAmount = 0.25f;
    float scalePulseSpeed = 3.0f;   // rad/s
    bool isShrinking = false;
    float shrinkScale = 1.0f;
    float scaleThreshold = 0.01f;   // a shrinking marker this small is removed
    float markerLifespan = 3.0f;    // s before shrinking
    float shrinkRate = 0.0f;        // per s, of the smoothing toward 0; 0 never finishes
    float markerTimer = 0.0f;       // s, the marker's age

    void OnCreate() override;
    void Update() override;

    static void Describe(TypeInfo<MarkerBehaviour> &t);

private:
    void Remove();
};

}  // namespace arena
