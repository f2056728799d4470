#pragma once

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arena {

/// A scene ticked in fixed 60 Hz frames, as the game runs it.
class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { Random::InitState(20240611u); }

    /// Whole frames covering `seconds`.
    void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Tick(kFrame);
    }
    Transform &Make(const char *name, const Vector3 &at = Vector3::zero, Transform *parent = nullptr) {
        Transform &t = scene.CreateObject(name, parent).transform();
        t.SetLocalPosition(at);
        return t;
    }

    Scene scene;
};

}  // namespace arena
