#pragma once

#include "interaction/ItemArena.h"
#include "items/firearms/ShotRaycast.h"
#include "impact/RigidbodyHit.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullMixer.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/puppet/MuscleHitRelay.h"
#include "platform/ui/ProgressBarWidget.h"
#include "platform/ui/RectTransform.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace arena {

/// The small item arena with what weapons need besides: the item HUD holder "StuffHUD", the shared
/// audio source on a null mixer, and stand-in muscles (kinematic boxes on layer 8 carrying a muscle hit
/// relay) the test puts in the line of fire. Guns and their HUD and muzzle templates are built in code.
class GunRange : public ItemArena {
public:
    static constexpr Vector2 kCentre{960.0f, 540.0f};

    void SetUp() override {
        ItemArena::SetUp();
        world.UseNullMixer();
        hud = &world.Create("StuffHUD");
        hud->AddComponent<RectTransform>();
        shared = &world.SharedAudioSource();
    }

    // Public: scene builders in case tables call them.

    /// A stand-in muscle: a box of `size` at `at` on `layer`, with a kinematic body unless `withBody` is false.
    SceneObject &Muscle(const std::string &name, const Vector3 &at, const Vector3 &size = {0.6f, 0.6f, 0.5f},
                        bool withBody = true, int layer = 8) {
        SceneObject &o = world.Create(name);
        o.layer = layer;
        o.transform().SetPosition(at);
        if (withBody) o.AddComponent<RigidBody>().isKinematic = true;
        o.AddComponent<BoxCollider>().size = size;
        o.AddComponent<MuscleHitRelay>();
        return o;
    }
    /// A wall without a body on layer 0.
    SceneObject &Wall(const Vector3 &at) {
        return world.StaticBox("Wall", at, {4.0f, 4.0f, 0.2f});
    }

    /// A magazine display: a rect with a bar below it.
    Template Display() {
        SceneObject &proto = SceneBuilder(scene()).CreatePrototype("Magazine", nullptr);
        RectTransform &rect = proto.AddComponent<RectTransform>();
        rect.anchorMin = Vector2::zero;
        rect.anchorMax = Vector2::one;
        rect.anchoredPosition = {40.0f, -30.0f};  // the gun stretches it over the holder itself
        SceneObject &bar = SceneBuilder(scene()).CreatePrototype("Bar", &proto.transform());
        bar.AddComponent<RectTransform>();
        bar.AddComponent<ProgressBarWidget>();
        return Template{"ui/items/magazine", Ref<SceneObject>(proto)};
    }
    /// A muzzle effect of one particle system that bursts once.
    Template Muzzle() {
        SceneObject &proto = SceneBuilder(scene()).CreatePrototype("Muzzle", nullptr);
        SceneObject &flash = SceneBuilder(scene()).CreatePrototype("Flash", &proto.transform());
        ParticleSystem &ps = flash.AddComponent<ParticleSystem>();
        ps.loop = false;
        ps.duration = 0.05f;
        ps.rateOverTime = 0.0f;
        ps.bursts.push_back({0.0f, 1});
        ps.startLifetime = MinMax(0.05f);
        ps.maxParticles = 4;
        return Template{"fx/muzzle", Ref<SceneObject>(proto)};
    }
    /// A self-managed gun seeing layers 0, 8 and 11.
    Template Gun(float fireRate, int magSize, float magLoadTime, float spread = 0.0f) {
        Template gun = Item("Gun", false);
        Settings(gun).SelfManaged = true;
        Settings(gun).damage = 2.0f;
        Settings(gun).gain_coins = 3;
        ShotRaycast &shot = gun.prototype()->AddComponent<ShotRaycast>();
        shot.fireRate = fireRate;
        shot.magSize = magSize;
        shot.magLoadTime = magLoadTime;
        shot.spread = spread;
        shot.hitForce = 7.0f;
        shot.unpin = 0.4f;
        shot.layerMask = LayerMask{LayerMask::Of(0).value | LayerMask::Of(8).value | LayerMask::Of(11).value};
        shot.magHUDPrefab = Display();
        shot.shotParticles = Muzzle();
        return gun;
    }

    /// The live gun of the selected item.
    ShotRaycast &Live() {
        ShotRaycast *gun = scene().FindObjectOfType<ShotRaycast>();
        if (!gun) throw std::runtime_error("no live gun");
        return *gun;
    }
    /// Delayed hits armed now.
    std::vector<RigidbodyHit *> Armed() {
        std::vector<RigidbodyHit *> out;
        for (RigidbodyHit *h : scene().FindObjectsOfType<RigidbodyHit>())
            if (h->isHit) out.push_back(h);
        return out;
    }

    NullMixer &mixer = world.mixer();
    SceneObject *hud = nullptr;
    AudioSource *shared = nullptr;
};

}  // namespace arena
