#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

class Image;

/// Splashes an image over the screen where a thrown object hit the camera, over a backdrop, for
/// `disableTimer` seconds: it bursts open, runs slowly down and thins out at the end. A new splat
/// while one shows moves it and restarts the full time.
class UISplatEffect : public Component {
public:
    float disableTimer = 1.0f;        // s a splat stays
    Ref<Image> splatImage;            // placed over the hit's screen point
    Ref<Image> splatImageBack;        // the backdrop, shown with it
    Event<> OnSplatInit;              // raised by every splat shown
    Event<> OnSplatFinish;            // raised once when the last splat goes
    bool isSplat = false;             // a splat is showing
    float timer = 0.0f;               // s left for the splat

    /// Shows a splat over the screen point of world position `objPos`.
    void ShowSplat(Vector3 objPos);

    void Update() override;

    static void Describe(TypeInfo<UISplatEffect> &t);

private:
    /// The images' alphas as the scene set them, read at the first splat; fades scale them.
    void TakeColors();
    void ApplyFade(float visible);

    bool m_colorsTaken = false;
    float m_splatAlpha = 1.0f;
    float m_backAlpha = 1.0f;
};

}  // namespace arena
