#include "game/UISplatEffect.h"

#include "game/GameSettings.h"
#include "game/UIMoveCurrency.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace arena {

namespace {

constexpr float kPopSeconds = 0.12f;   // the splat bursts to full size this fast
constexpr float kPopFrom = 0.55f;      // of its size, at the moment of impact
constexpr float kFadeSeconds = 0.35f;  // it thins out over the last of its time
constexpr float kRunSpeed = 22.0f;     // canvas units a second it runs down the glass

void SetShown(Image *image, bool shown) {
    if (image) image->SetEnabled(shown);
}

}  // namespace

void UISplatEffect::ShowSplat(Vector3 objPos) {
    if (!GameSettings::On(GameSettings::Key::ScreenSplats)) return;
    Camera *cam = Camera::main(scene());
    if (!cam) {
        Log::WarningOnce(DescribeForLog() + "|no camera", DescribeForLog() + ": no main camera to place the splat with");
        return;
    }
    TakeColors();
    const Vector3 screen = cam->WorldToScreenPoint(objPos);
    if (Image *splat = splatImage.Get()) {
        UIMoveCurrency::PlaceAt(splat->transform(), {screen.x, screen.y, 0.0f});
        splat->transform().SetLocalScale(Vector3::one * kPopFrom);
    }
    SetShown(splatImageBack.Get(), true);
    SetShown(splatImage.Get(), true);
    ApplyFade(1.0f);
    isSplat = true;
    timer = disableTimer;
    OnSplatInit.Invoke();
}

void UISplatEffect::Update() {
    if (!isSplat) return;
    timer -= Time::unscaledDeltaTime;
    if (timer <= 0.0f) {
        isSplat = false;
        SetShown(splatImage.Get(), false);
        SetShown(splatImageBack.Get(), false);
        if (Image *splat = splatImage.Get()) splat->transform().SetLocalScale(Vector3::one);
        ApplyFade(1.0f);  // the next one starts from the colours the scene gave
        OnSplatFinish.Invoke();
        return;
    }
    if (Image *splat = splatImage.Get()) {
        const float shown = disableTimer - timer;
        const float burst = 1.0f - Mathf::Clamp01(shown / kPopSeconds);
        splat->transform().SetLocalScale(Vector3::one * (1.0f - (1.0f - kPopFrom) * burst * burst * burst));
        if (RectTransform *rect = splat->GetComponent<RectTransform>())
            rect->anchoredPosition.y -= kRunSpeed * Time::unscaledDeltaTime;
    }
    ApplyFade(Mathf::Clamp01(timer / Mathf::Min(kFadeSeconds, disableTimer)));
}

void UISplatEffect::TakeColors() {
    // Reading again at a later splat could take a half-faded alpha as the full one.
    if (m_colorsTaken) return;
    m_colorsTaken = true;
    if (const Image *splat = splatImage.Get()) m_splatAlpha = splat->color.a;
    if (const Image *back = splatImageBack.Get()) m_backAlpha = back->color.a;
}

void UISplatEffect::ApplyFade(float visible) {
    // Until the scene's alphas are read, the stored ones are just the default 1 and would
    // overwrite them.
    if (!m_colorsTaken) return;
    if (Image *splat = splatImage.Get()) splat->color.a = m_splatAlpha * visible;
    if (Image *back = splatImageBack.Get()) back->color.a = m_backAlpha * visible;
}

void UISplatEffect::Describe(TypeInfo<UISplatEffect> &t) {
    t.Field("disableTimer", &UISplatEffect::disableTimer)
        .Field("splatImage", &UISplatEffect::splatImage)
        .Field("splatImageBack", &UISplatEffect::splatImageBack)
        .Field("OnSplatInit", &UISplatEffect::OnSplatInit)
        .Field("OnSplatFinish", &UISplatEffect::OnSplatFinish)
        .Field("isSplat", &UISplatEffect::isSplat)
        .Field("timer", &UISplatEffect::timer)
        .Method("ShowSplat", &UISplatEffect::ShowSplat)
        .Check([](const UISplatEffect &s, ValidateContext &ctx) {
            if (!s.splatImage) ctx.Fault("splatImage", "names the Image a splat shows");
            // Update divides by this value whenever it is shorter than the fade time, so 0 is
            // ruled out.
            if (s.disableTimer <= 0.0f) ctx.Fault("disableTimer", "must be above 0 s");
        });
}

ARENA_DESCRIBED(UISplatEffect)

}  // namespace arena
