#include "items/particles/ShotParticles.h"

#include "interaction/StuffObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/Camera.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBarWidget.h"
#include "platform/ui/RectTransform.h"

namespace arena {

// ---- set-up ---------------------------------------------------------------------------------------

void ShotParticles::OnCreate() {
    loadBar = StuffObject::LoadBar(scene());
    // The bar is shared: the last item's refill must not show as this one's.
    if (Image *bar = loadBar.Get()) bar->fillAmount = 0.0f;
    ProgressBarWidget *bar = nullptr;
    if (SceneObject *display = StuffObject::ShowInHud(scene(), particlesHUDPrefab, bar)) {
        particlesHUD = *display;
        particlesBar = bar;
    }
    updatePos = Vector3::zero;
}

void ShotParticles::OnDestroy() {
    if (SceneObject *display = particlesHUD.Get(); display && !display->destroyPending()) scene().Destroy(*display);
}

// ---- firing ---------------------------------------------------------------------------------------

void ShotParticles::OnTouchDownCall(const Finger &) {
    if (amount <= 0.0f) return;
    if (ParticleSystem *stream = particles.Get()) stream->Play();
    if (AudioSource *audio = GetComponent<AudioSource>()) audio->Play();
}

void ShotParticles::OnTouchCall(const Finger &finger) {
    ParticleSystem *stream = particles.Get();
    if (amount <= 0.0f || !stream || !stream->isPlaying()) return;
    Camera *cam = Camera::main(scene());
    if (!cam) {
        Log::WarningOnce("ShotParticles|camera", DescribeForLog() + ": no main camera to aim from");
        return;
    }
    updatePos = cam->transform().position() + camOffset;
    if (Transform *origin = barrelDir.Get()) {
        origin->SetPosition(updatePos);
        const Vector3 aim = cam->ScreenPointToRay(finger.lastScreenPosition).direction;
        origin->SetRotation(Quaternion::LookRotation(aim));
    }
    if (particlesHUDPrefab) amount -= consumption * (Time::deltaTime / kReferenceFrame);
    if (amount <= 0.0f) {
        amount = 0.0f;
        StopStream();
    }
    if (particlesHUDPrefab)
        if (ProgressBarWidget *bar = particlesBar.Get()) bar->SetFraction(amount, true);
}

void ShotParticles::OnTouchUpCall(const Finger &) { StopStream(); }

void ShotParticles::StopStream() {
    if (ParticleSystem *stream = particles.Get()) stream->Stop();
    if (AudioSource *audio = GetComponent<AudioSource>()) audio->Stop();
}

// ---- refill ---------------------------------------------------------------------------------------

void ShotParticles::Update() {
    if (amount > 0.0f) return;
    currLoadTime += Time::deltaTime;
    Image *bar = loadBar.Get();
    if (bar) bar->fillAmount = loadTime > 0.0f ? currLoadTime / loadTime : 1.0f;
    if (currLoadTime < loadTime) return;
    if (bar) bar->fillAmount = 0.0f;
    currLoadTime = 0.0f;
    amount = 1.0f;
    if (ProgressBarWidget *widget = particlesBar.Get()) widget->SetFraction(1.0f, true);
}

// ---- data -----------------------------------------------------------------------------------------

void ShotParticles::Describe(TypeInfo<ShotParticles> &t) {
    t.Field("camOffset", &ShotParticles::camOffset)
        .Field("barrelDir", &ShotParticles::barrelDir)
        .Field("particles", &ShotParticles::particles)
        .Field("particlesHUDPrefab", &ShotParticles::particlesHUDPrefab)
        .Field("consumption", &ShotParticles::consumption)
        .Field("loadTime", &ShotParticles::loadTime)
        .Field("updatePos", &ShotParticles::updatePos)
        .Field("particlesHUD", &ShotParticles::particlesHUD)
        .Field("loadBar", &ShotParticles::loadBar)
        .Field("particlesBar", &ShotParticles::particlesBar)
        .Field("currLoadTime", &ShotParticles::currLoadTime)
        .Field("amount", &ShotParticles::amount)
        .Message("OnTouchDownCall", &ShotParticles::OnTouchDownCall)
        .Message("OnTouchCall", &ShotParticles::OnTouchCall)
        .Message("OnTouchUpCall", &ShotParticles::OnTouchUpCall)
        .Check([](const ShotParticles &w, ValidateContext &ctx) {
            if (!w.particles)
                ctx.Fault("particles", "the weapon needs its stream: name the ParticleSystem it fires");
            if (!w.barrelDir) ctx.Fault("barrelDir", "the weapon needs the transform its stream leaves from");
            if (w.particlesHUDPrefab) {
                if (const SceneObject *display = w.particlesHUDPrefab.prototype();
                    display && !display->GetComponentInChildren<ProgressBarWidget>(true))
                    ctx.Fault("particlesHUDPrefab", "the supply display \"" + w.particlesHUDPrefab.name +
                                                        "\" has no ProgressBarWidget to show the supply left");
            }
            if (w.consumption < 0.0f) ctx.Fault("consumption", "must not be negative");
            if (w.loadTime < 0.0f) ctx.Fault("loadTime", "must not be negative");
        });
}

ARENA_DESCRIBED(ShotParticles)

}  // namespace arena
