/*
 * Checks that the scale is the geometric mean of the width and height ratios to 1920 x 1080, and
 * that a new screen size stays pending until a frame runs.
 */
#include "platform/input/Input.h"

#include "platform/input/InputFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arena {
namespace {

using ReferenceScale = InputFixture;

TEST_F(ReferenceScale, MatchesWidthAndHeightHalfAndHalf) {
    struct Case {
        int width, height;
        float scale;
    };
    // The expected value is sqrt(width / 1920 * height / 1080). For 2400 x 1080 that is sqrt(1.25
    // * 1), about 1.118.
    const Case cases[] = {
        {1920, 1080, 1.0f},
        {960, 540, 0.5f},
        {3840, 2160, 2.0f},
        {1920, 540, std::sqrt(0.5f)},  // the smaller side alone would say 0.5
        {2400, 1080, std::sqrt(1.25f)},
        {1080, 1920, 1.0f},            // portrait: the ratios multiply to the same area
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        InputSource::SetScreenSize(c.width, c.height);
        Frames(1);
        EXPECT_NEAR(Input::ReferenceScale(), c.scale, 1e-6f);
        EXPECT_EQ(Input::screenWidth(), c.width);
        EXPECT_EQ(Input::screenHeight(), c.height);
    }
}

TEST_F(ReferenceScale, NewSizeTakesEffectWithTheNextFrame) {
    // Needs the fixture to start at a size whose scale is 1.
    EXPECT_EQ(Input::ReferenceScale(), 1.0f);
    InputSource::SetScreenSize(960, 540);
    EXPECT_EQ(Input::ReferenceScale(), 1.0f);
    Frames(1);
    EXPECT_EQ(Input::ReferenceScale(), 0.5f);
}

}  // namespace
}  // namespace arena
