#pragma once

#include "game/GameManager.h"
#include "game/GameQueries.h"
#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "items/thrown/ThrowRaycast.h"
#include "items/thrown/ThrowRigidbody.h"
#include "platform/core/Scene.h"
#include "platform/core/detail/SceneBuilder.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchGestures.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {

/// Writes down every item message its object hears, as "<object>:<message>", in one list for all
/// copies (copies do not share fields, so the list is static).
class ItemProbe : public Component {
public:
    struct Heard {
        std::string what;
        Finger finger;
    };
    static std::vector<Heard> &Log() {
        static std::vector<Heard> log;
        return log;
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const Heard &h : Log()) out.push_back(h.what);
        return out;
    }

    void OnTouchDownCall(const Finger &f) { Note("OnTouchDownCall", f); }
    void OnTouchCall(const Finger &f) { Note("OnTouchCall", f); }
    void OnTouchUpCall(const Finger &f) { Note("OnTouchUpCall", f); }
    void OnTapCall(const Finger &f) { Note("OnTapCall", f); }
    void OnSwipeEndCall(const Finger &f) { Note("OnSwipeEndCall", f); }
    void DestroyStuffPersistent() { Note("DestroyStuffPersistent", {}); }

    static void Describe(TypeInfo<ItemProbe> &t) {
        t.Message("OnTouchDownCall", &ItemProbe::OnTouchDownCall)
            .Message("OnTouchCall", &ItemProbe::OnTouchCall)
            .Message("OnTouchUpCall", &ItemProbe::OnTouchUpCall)
            .Message("OnTapCall", &ItemProbe::OnTapCall)
            .Message("OnSwipeEndCall", &ItemProbe::OnSwipeEndCall)
            .Message("DestroyStuffPersistent", &ItemProbe::DestroyStuffPersistent);
    }

private:
    void Note(const char *message, const Finger &f) { Log().push_back({gameObject().name + ":" + message, f}); }
};

/// A small arena as the item code sees it: a main camera at (0, 2, -10) looking down +z, ground on
/// layer 11 with its top at y = 0, "Dummy" at (0, 1, 5), the plane marker, the item load bar, a ground
/// circle with its ring renderer, a game controller with its mode toggles, both throwers, and the
/// gesture input. Item templates are made per test; the router starts with Begin().
class ItemArena : public ::testing::Test {
protected:
    static constexpr Vector3 kCamera{0.0f, 2.0f, -10.0f};

    void SetUp() override {
        InputSource::Reset();
        ItemProbe::Log().clear();
        TouchGestures::Of(scene());

        camera = &world.MainCamera(kCamera);
        ground = &world.Ground(60.0f, 11);

        dummy = &world.Create("Dummy");
        dummy->transform().SetPosition({0.0f, 1.0f, 5.0f});
        planePoint = &world.Create("PlanePoint").transform();

        SceneObject &barHolder = world.Create("StuffLoadingBar");
        loadBar = &world.Create("Fill", &barHolder).AddComponent<Image>();
        loadBar->type = ImageType::Filled;

        SceneObject &circle = world.Create("GroundCircle");
        circle.transform().SetPosition({3.0f, 0.3f, 2.0f});
        ring = &world.Create("Ring", &circle).AddComponent<MeshRenderer>();
        ring->SetEnabled(false);
        groundCircle = &circle.transform();

        game = &world.Managers();
        game->state = GameState::play;
        game->stages.resize(1);
        modeGroup = &world.Create("Modes").AddComponent<ToggleGroup>();
        modeGroup->allowSwitchOff = true;
        game->uiToggleGroup = modeGroup;
        dropToggle = &ModeToggle("Drop");
        placeToggle = &ModeToggle("Place");
        grabToggle = &ModeToggle("Grab");

        SceneObject &throwers = world.Create("Throwers");
        throwers.AddComponent<ThrowRigidbody>();
        throwers.AddComponent<ThrowRaycast>();
    }

    void TearDown() override {
        GameQueries::SetGrabQuery(nullptr);
        StuffHandler::SetSweepHook(nullptr);
        InputSource::Reset();
    }

    Scene &scene() { return world.scene(); }
    void Frames(int count = 1) { world.RunFrames(count); }

    /// Starts the router with `start` selected and runs its first frame.
    StuffHandler &Begin(const Template &start) {
        SceneObject &o = world.Create("StuffHandler");
        router = &o.AddComponent<StuffHandler>();
        router->currentStuffObject = start;
        router->defaultStuffObject = start;
        router->groundLayerMask = LayerMask::Of(11);
        router->groundCircle = groundCircle;
        router->uiToggleDrop = dropToggle;
        router->uiTogglePlace = placeToggle;
        Frames(1);
        return *router;
    }

    /// An item template: a root with its settings, a SphereCollider and (unless `withBody` is false)
    /// a RigidBody without gravity, so a throw flies a straight line.
    Template Item(const std::string &name, bool withBody = true) {
        SceneObject &proto = SceneBuilder(scene()).CreatePrototype(name, nullptr);
        proto.AddComponent<StuffObject>();
        if (withBody) {
            proto.AddComponent<SphereCollider>().radius = 0.1f;
            proto.AddComponent<RigidBody>().useGravity = false;
        }
        return Template{"items/" + name, Ref<SceneObject>(proto)};
    }
    static StuffObject &Settings(const Template &t) { return *t.prototype()->GetComponent<StuffObject>(); }

    /// Copies of items in the arena now (templates' originals are never found).
    int LiveItems() { return static_cast<int>(scene().FindObjectsOfType<StuffObject>().size()); }
    std::vector<SceneObject *> LiveCopiesOf(const Template &t) {
        std::vector<SceneObject *> out;
        for (StuffObject *s : scene().FindObjectsOfType<StuffObject>())
            if (s->gameObject().name == t.prototype()->name + "(Clone)") out.push_back(&s->gameObject());
        return out;
    }

    // Gestures of finger 1, fed between frames as the platform feeds them.
    void Press(Vector2 at) {
        InputSource::PointerDown(1, at.x, at.y);
        Frames(1);
    }
    void MoveTo(Vector2 at) {
        InputSource::PointerMove(1, at.x, at.y);
        Frames(1);
    }
    void Release(Vector2 at) {
        InputSource::PointerUp(1, at.x, at.y);
        Frames(1);
    }
    void Tap(Vector2 at) {
        Press(at);
        Release(at);
    }

    Ray RayThrough(Vector2 screen) const { return camera->ScreenPointToRay(screen); }
    /// Where the camera ray through `screen` meets the ground top (y = 0).
    Vector3 GroundUnder(Vector2 screen) const {
        const Ray r = RayThrough(screen);
        return r.GetPoint(-r.origin.y / r.direction.y);
    }

    TestScene world;
    Camera *camera = nullptr;
    SceneObject *ground = nullptr;
    SceneObject *dummy = nullptr;
    Transform *planePoint = nullptr;
    Image *loadBar = nullptr;
    Transform *groundCircle = nullptr;
    MeshRenderer *ring = nullptr;
    GameManager *game = nullptr;
    ToggleGroup *modeGroup = nullptr;
    Toggle *dropToggle = nullptr;
    Toggle *placeToggle = nullptr;
    Toggle *grabToggle = nullptr;
    StuffHandler *router = nullptr;
    std::vector<std::string> toggleEvents;

private:
    Toggle &ModeToggle(const std::string &name) {
        Toggle &t = world.Create(name, &modeGroup->gameObject()).AddComponent<Toggle>();
        t.SetGroup(modeGroup);
        t.onValueChanged.AddListener([this, name](bool on) { toggleEvents.push_back(name + (on ? ":on" : ":off")); });
        return t;
    }
};

}  // namespace arena
