#pragma once

#include "platform/input/Finger.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchGestures.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {

/// A scene with its gesture system, every gesture event written down as it fires, and input state
/// cleared before and after (it is one per process).
class InputFixture : public ::testing::Test {
protected:
    struct Seen {
        std::string event;
        Finger finger;
    };

    void SetUp() override {
        InputSource::Reset();
        gestures = &TouchGestures::Of(world.scene());
        Record(gestures->onFingerDown, "down");
        Record(gestures->onFingerHeld, "held");
        Record(gestures->onFingerUp, "up");
        Record(gestures->onTap, "tap");
        Record(gestures->onSwipeEnd, "swipe");
        Record(gestures->onUiPointerDown, "uiDown");
        Record(gestures->onUiPointerMove, "uiMove");
        Record(gestures->onUiPointerUp, "uiUp");
    }
    void TearDown() override { InputSource::Reset(); }

    void Frames(int count = 1) { world.RunFrames(count); }

    /// Event names seen so far, optionally only those of one finger.
    std::vector<std::string> Names(int fingerId = -1) const {
        std::vector<std::string> out;
        for (const Seen &s : seen)
            if (fingerId < 0 || s.finger.index == fingerId) out.push_back(s.event);
        return out;
    }
    int Count(const std::string &event, int fingerId = -1) const {
        int n = 0;
        for (const Seen &s : seen) n += s.event == event && (fingerId < 0 || s.finger.index == fingerId);
        return n;
    }
    const Finger *Last(const std::string &event) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->event == event) return &it->finger;
        return nullptr;
    }

    TestScene world;
    TouchGestures *gestures = nullptr;
    std::vector<Seen> seen;

private:
    void Record(FingerEvent &event, const char *name) {
        event.AddListener([this, name](const Finger &f) { seen.push_back({name, f}); });
    }
};

}  // namespace arena
