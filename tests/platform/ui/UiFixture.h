#pragma once

#include "platform/input/InputSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <string>

namespace arena {

/// A scene with one canvas at the reference resolution, shortcuts that build rects on it, and fingers
/// driven through the input source as the app drives them. Input state is one per process, so it is
/// cleared before and after.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InputSource::Reset();
        canvasObject = &world.Create("Menu");
        canvas = &canvasObject->AddComponent<Canvas>();
        Frames(1);
    }
    void TearDown() override { InputSource::Reset(); }

public:  // table cases set up through the fixture
    Scene &scene() { return world.scene(); }
    void Frames(int count = 1) { world.RunFrames(count); }
    /// The screen size takes effect at the next frame, as a window resize does.
    void SetScreen(int width, int height) {
        InputSource::SetScreenSize(width, height);
        Frames(1);
    }

    /// A rect under `parent` (the canvas when null) with its bottom-left corner at `min` and the given
    /// size, in canvas units, laid out from the parent's bottom-left corner.
    RectTransform &Rect(const std::string &name, Vector2 min, Vector2 size, SceneObject *parent = nullptr) {
        SceneObject &o = world.Create(name, parent ? parent : canvasObject);
        RectTransform &rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vector2::zero;
        rt.anchoredPosition = min;
        rt.sizeDelta = size;
        return rt;
    }
    Image &Panel(const std::string &name, Vector2 min, Vector2 size, SceneObject *parent = nullptr) {
        return Rect(name, min, size, parent).gameObject().AddComponent<Image>();
    }
    /// A button with an Image (its raycast target) that counts its clicks into `clicks`.
    Button &MakeButton(const std::string &name, Vector2 min, Vector2 size, int *clicks = nullptr,
                       SceneObject *parent = nullptr) {
        SceneObject &o = Panel(name, min, size, parent).gameObject();
        Button &b = o.AddComponent<Button>();
        if (clicks) b.onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Fingers (1.. are touches), screen px; each call is followed by one frame.
    void Down(Vector2 p, int finger = 1) {
        InputSource::PointerDown(finger, p.x, p.y);
        Frames(1);
    }
    void Move(Vector2 p, int finger = 1) {
        InputSource::PointerMove(finger, p.x, p.y);
        Frames(1);
    }
    void Up(Vector2 p, int finger = 1) {
        InputSource::PointerUp(finger, p.x, p.y);
        Frames(1);
    }
    void Tap(Vector2 p, int finger = 1) {
        Down(p, finger);
        Up(p, finger);
    }

    TestScene world;
    SceneObject *canvasObject = nullptr;
    Canvas *canvas = nullptr;
};

}  // namespace arena
