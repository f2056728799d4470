// The drive's arithmetic on its own: the pin settles without overshoot at any weight and stiffness, and the
// rotation error always takes the short way.
#include "platform/puppet/MuscleMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arena {
namespace {

struct PinCase {
    float weight;
    float omega;
};

TEST(MuscleMath, APinSettlesOnItsTargetWithoutOvershootAtAnyWeightOrStiffness) {
    const PinCase cases[] = {{1.0f, 15.0f}, {0.5f, 15.0f}, {0.1f, 15.0f}, {1.0f, 50.0f}, {1.0f, 500.0f}, {0.02f, 15.0f}};
    for (const PinCase &c : cases) {
        SCOPED_TRACE("weight " + std::to_string(c.weight) + ", omega " + std::to_string(c.omega));
        // A point mass 1 m short of its target, stepped the way the physics steps it.
        float x = 0.0f, v = 0.0f, furthest = 0.0f;
        const float h = 0.02f;
        for (int i = 0; i < 2000; ++i) {
            v += MuscleMath::PinAcceleration(Vector3(1.0f - x, 0, 0), Vector3(v, 0, 0), c.weight, c.omega, 1.0f, h).x * h;
            x += v * h;
            furthest = std::max(furthest, x);
        }
        EXPECT_NEAR(x, 1.0f, 1e-3f);
        EXPECT_LT(furthest, 1.02f) << "critically damped: no swing past the target";
    }
}

TEST(MuscleMath, NoWeightNoPin) {
    EXPECT_EQ(MuscleMath::PinAcceleration(Vector3(1, 2, 3), Vector3(4, 5, 6), 0.0f, 15.0f, 1.0f, 0.02f), Vector3::zero);
}

struct ErrorCase {
    float degrees;
    Vector3 axis;
    float expected;  // degrees the error turns through
};

TEST(MuscleMath, TheRotationErrorTurnsTheShortWayRound) {
    const ErrorCase cases[] = {{30.0f, Vector3::right, 30.0f},  {-120.0f, Vector3::up, 120.0f},
                               {270.0f, Vector3::forward, 90.0f}, {179.0f, Vector3(1, 1, 0), 179.0f},
                               {0.0f, Vector3::up, 0.0f}};
    const Quaternion from = Quaternion::Euler(10, 20, 30);
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees));
        const Quaternion to = Quaternion::AngleAxis(c.degrees, c.axis) * from;
        const Vector3 e = MuscleMath::RotationError(from, to);
        EXPECT_NEAR(e.magnitude() * Mathf::Rad2Deg, c.expected, 1e-2f);
        // Turning by the error lands on the target.
        const Quaternion turned = Quaternion::AngleAxis(e.magnitude() * Mathf::Rad2Deg, e) * from;
        EXPECT_LT(Quaternion::Angle(turned, to), 0.05f);
    }
}

TEST(MuscleMath, ASpinChangeUsesTheInertiaOfTheTurnedBody) {
    // A long thin box spins easily about its length and hard across it.
    const Vector3 inverse = MuscleMath::InverseInertiaBox(2.0f, Vector3(0.1f, 1.0f, 0.1f));
    EXPECT_GT(inverse.y, 10.0f * inverse.x);
    const Quaternion lying = Quaternion::Euler(0, 0, 90);  // its length now along x
    const Vector3 aboutLength = MuscleMath::SpinChange(lying, inverse, Vector3(1, 0, 0));
    const Vector3 across = MuscleMath::SpinChange(lying, inverse, Vector3(0, 1, 0));
    EXPECT_GT(aboutLength.magnitude(), 10.0f * across.magnitude());
    EXPECT_NEAR(Vector3::Dot(aboutLength.normalized(), Vector3::right), 1.0f, 1e-4f);
    const Vector3 capsule = MuscleMath::InverseInertiaCapsule(2.0f, 0.05f, 0.4f, 1);
    EXPECT_GT(capsule.y, 10.0f * capsule.x);
}

}  // namespace
}  // namespace arena
