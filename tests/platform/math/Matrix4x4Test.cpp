/*
 * Verifies the 4x4 matrix type by comparing its results with independent routes to the same
 * answer, such as quaternion math, hand-composed inverses and known frustum corners. A shared
 * table of poses feeds the transform tests, and projection matrices have their own parameter
 * table. Matrices act on column vectors, so in a product the right operand applies first.
 * Tolerances are wider where large translations or strong scales magnify float errors.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace arena {
namespace {

// Inputs for one TRS matrix, with the Euler angles in degrees.
struct Pose {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Some tests pick entries 2 and 3 by index, so append new poses at the end. The last entry mixes
// scales of 0.01 and 10, which stresses the inverse.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, 45, 60}, {2, 2, 2}},
    {{100, -40, 7}, {-80, 10, 170}, {0.5f, 3, 1.5f}},
    {{0, 0, -3}, {15, 200, -35}, {-1, 1, 1}},  // mirrored
    {{3, 3, 3}, {5, 0, 0}, {0.01f, 10, 1}},
};

Matrix4x4 PoseMatrix(const Pose &p) { return Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale); }

// Per element: translations of 100 units carry float errors above the vector tolerance.
::testing::AssertionResult MatrixNear(const Matrix4x4 &actual, const Matrix4x4 &expected, float tolerance) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(actual.m[i] - expected.m[i]) > tolerance) {
            return ::testing::AssertionFailure() << "element " << i << " differs:\n" << actual << "\nvs\n" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(Matrix4x4Test, StoresColumnsContiguouslyForOpenGl) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(7, 8, 9));
    // Storage index is column * 4 + row, so the translation column occupies 12 to 14 and the
    // bottom of the first column is 3.
    EXPECT_EQ(t.m[12], 7.0f);
    EXPECT_EQ(t.m[13], 8.0f);
    EXPECT_EQ(t.m[14], 9.0f);
    EXPECT_EQ(t.m[3], 0.0f);
    Matrix4x4 m;
    // Row 1, column 2 is element 9. The zeros expected around it also show that a
    // default-constructed matrix is zero: an identity would leave a 1 in column 2.
    m(1, 2) = 5.0f;
    EXPECT_EQ(m.m[2 * 4 + 1], 5.0f);
    EXPECT_EQ(m.GetColumn(2), Vector4(0, 5, 0, 0));
    EXPECT_EQ(m.GetRow(1), Vector4(0, 0, 5, 0));
}

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
    for (const Pose &p : kPoses) {
        const Matrix4x4 m = PoseMatrix(p);
        const Matrix4x4 inv = m.inverse();
        // Both orders are checked, since an error in the inverse can show more strongly on one
        // side.
        EXPECT_TRUE(MatrixNear(m * inv, Matrix4x4::identity, 1e-4f));
        EXPECT_TRUE(MatrixNear(inv * m, Matrix4x4::identity, 1e-4f));
        // The inverse undoes the pose in the reverse order.
        const Matrix4x4 byParts = Matrix4x4::Scale(Vector3(1 / p.scale.x, 1 / p.scale.y, 1 / p.scale.z)) *
                                  Matrix4x4::Rotate(Quaternion::Inverse(Quaternion::Euler(p.euler))) *
                                  Matrix4x4::Translate(-p.position);
        // Looser than above because a scale of 0.01 becomes a factor of 100 in the inverse and
        // enlarges rounding errors.
        EXPECT_TRUE(MatrixNear(inv, byParts, 1e-3f));
    }
}

TEST(Matrix4x4Test, MultiplyPointAgreesWithScaleThenRotateThenMove) {
    const Vector3 probes[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}, {-7, 4, 1}};
    for (const Pose &p : kPoses) {
        const Matrix4x4 m = PoseMatrix(p);
        const Quaternion q = Quaternion::Euler(p.euler);
        for (const Vector3 &v : probes) {
            // Computed without any matrix: scale, then rotate, then move.
            const Vector3 expected = p.position + q * Vector3::Scale(p.scale, v);
            EXPECT_TRUE(VectorNear(m.MultiplyPoint3x4(v), expected, 1e-4f)) << v;
            EXPECT_TRUE(VectorNear(m.MultiplyPoint(v), expected, 1e-4f)) << v;
            // Directions ignore the position, so the expected value leaves out p.position.
            EXPECT_TRUE(VectorNear(m.MultiplyVector(v), q * Vector3::Scale(p.scale, v), 1e-4f)) << v;
            // Going back through the inverse needs a wider tolerance, as small scales are divided
            // out again.
            EXPECT_TRUE(VectorNear(m.inverse().MultiplyPoint3x4(expected), v, 1e-3f)) << v;
        }
    }
}

TEST(Matrix4x4Test, RotateMatchesQuaternionRotation) {
    for (const Vector3 &e : {Vector3(90, 0, 0), Vector3(0, 90, 0), Vector3(0, 0, 90), Vector3(12, -130, 77)}) {
        const Quaternion q = Quaternion::Euler(e);
        const Matrix4x4 r = Matrix4x4::Rotate(q);
        for (const Vector3 &v : {Vector3::right, Vector3::up, Vector3::forward, Vector3(1, 2, 3)}) {
            // The rotation matrix and the quaternion must turn a vector the same way; the basis
            // vectors check one column each.
            EXPECT_EQ(r.MultiplyVector(v), q * v) << e << " " << v;
        }
        // A determinant of +1 rules out mirroring or scaling.
        EXPECT_NEAR(r.determinant(), 1.0f, 1e-5f);
    }
}

TEST(Matrix4x4Test, ProductAppliesTheRightOperandFirst) {
    // Both poses rotate and move, so applying them in the wrong order would give a different
    // point.
    const Matrix4x4 a = PoseMatrix(kPoses[3]);
    const Matrix4x4 b = PoseMatrix(kPoses[2]);
    const Vector3 v(1, -1, 2);
    EXPECT_TRUE(VectorNear((a * b).MultiplyPoint(v), a.MultiplyPoint(b.MultiplyPoint(v)), 1e-3f));
    // With w = 1 the translation takes part, matching MultiplyPoint.
    const Vector4 h(v, 1);
    const Vector4 viaProduct = (a * b) * h;
    const Vector4 stepwise = a * (b * h);
    EXPECT_NEAR(Vector4::Distance(viaProduct, stepwise), 0.0f, 1e-3f);
}

TEST(Matrix4x4Test, RotationAndLossyScaleRecoverTheTrsParts) {
    for (const Pose &p : kPoses) {
        const Matrix4x4 m = PoseMatrix(p);
        // Position can be compared directly because TRS stores it unchanged in the last column.
        EXPECT_EQ(m.GetPosition(), p.position);
        // A quaternion can't express a reflection, so for the mirrored pose the scale has to carry
        // the minus sign, and it must land on x: (-1, 1, 1).
        EXPECT_TRUE(VectorNear(m.lossyScale(), p.scale, 1e-4f)) << m;
        const Quaternion q = m.rotation();
        // Compares the angle between rotations because q and -q are the same rotation, and their
        // components would differ.
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(p.euler)), 0.0f, 0.05f) << p.euler;
        // Whatever the split, it must rebuild the same matrix.
        const Matrix4x4 rebuilt = Matrix4x4::TRS(m.GetPosition(), q, m.lossyScale());
        EXPECT_TRUE(MatrixNear(rebuilt, m, 1e-3f));
    }
}

TEST(Matrix4x4Test, InverseOfAGeneralMatrix) {
    Matrix4x4 m;
    const float values[16] = {2, 0, 1, 3, -1, 4, 0, 0.5f, 0, 1, 3, -2, 1, 0, 2, 1};
    // Written straight to storage, so the list reads column by column: the first column is 2, 0,
    // 1, 3.
    for (int i = 0; i < 16; ++i) m.m[i] = values[i];
    EXPECT_EQ(m * m.inverse(), Matrix4x4::identity);
    const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.1f, 100);
    EXPECT_EQ(p.inverse() * p, Matrix4x4::identity);
    // Singular matrices have no inverse; zero is the agreed answer.
    Matrix4x4 singular = Matrix4x4::identity;
    // Two equal rows make the determinant zero. The scale with y = 0 below does the same by
    // flattening space.
    singular.SetRow(2, singular.GetRow(1));
    EXPECT_EQ(singular.inverse(), Matrix4x4::zero);
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero);
}

TEST(Matrix4x4Test, TransposeSwapsRowsAndColumns) {
    const Matrix4x4 m = PoseMatrix(kPoses[3]);
    const Matrix4x4 t = m.transpose();
    for (int r = 0; r < 4; ++r) EXPECT_EQ(t.GetColumn(r), m.GetRow(r));
    // For a pure rotation the transpose is the inverse.
    const Matrix4x4 rot = Matrix4x4::Rotate(Quaternion::Euler(20, 30, 40));
    // This would fail with any scale other than 1, which is why the matrix here is a bare
    // rotation.
    EXPECT_EQ(rot.transpose(), rot.inverse());
}

struct Frustum {
    float fov, aspect, nearPlane, farPlane;
};

// Called by GoogleTest to print the parameter, since these cases have no names.
void PrintTo(const Frustum &f, std::ostream *os) {
    *os << "fov " << f.fov << " aspect " << f.aspect << " near " << f.nearPlane << " far " << f.farPlane;
}

class Matrix4x4PerspectiveTest : public ::testing::TestWithParam<Frustum> {};

TEST_P(Matrix4x4PerspectiveTest, MapsNearToMinusOneAndFarToPlusOne) {
    const Frustum f = GetParam();
    const Matrix4x4 p = Matrix4x4::Perspective(f.fov, f.aspect, f.nearPlane, f.farPlane);
    // Points on the view axis isolate the depth mapping, with x and y staying 0.
    const Vector4 nearClip = p * Vector4(0, 0, f.nearPlane, 1);
    const Vector4 farClip = p * Vector4(0, 0, f.farPlane, 1);
    EXPECT_NEAR(nearClip.w, f.nearPlane, 1e-5f);  // w carries the view depth, positive in front
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-4f);
    // MultiplyPoint divides by w itself, so it must agree with the manual division above.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, f.nearPlane)).z, -1.0f, 1e-4f);
    // Depth increases monotonically in between.
    const float mid = p.MultiplyPoint(Vector3(0, 0, (f.nearPlane + f.farPlane) * 0.5f)).z;
    EXPECT_GT(mid, -1.0f);
    EXPECT_LT(mid, 1.0f);
    // The frustum edges land on the edges of the screen, +x to the right and +y up.
    const float z = (f.nearPlane + f.farPlane) * 0.5f;
    // The field of view is the full vertical angle in degrees, so half of it gives the half height
    // at depth z. At 90 degrees the tangent is 1 and the half height equals z; the width follows
    // from the aspect.
    const float halfHeight = std::tan(f.fov * 0.5f * Mathf::Deg2Rad) * z;
    const Vector3 corner = p.MultiplyPoint(Vector3(halfHeight * f.aspect, halfHeight, z));
    EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
    // Behind the camera w turns negative, so clipping rejects it.
    EXPECT_LT((p * Vector4(0, 0, -1, 1)).w, 0.0f);
}

// Includes tall and wide aspects, narrow and wide angles, and far-to-near ratios from 2 to 5000.
INSTANTIATE_TEST_SUITE_P(Frusta, Matrix4x4PerspectiveTest,
                         ::testing::Values(Frustum{60, 16.0f / 9.0f, 0.3f, 1000}, Frustum{90, 1, 0.1f, 100},
                                           Frustum{30, 0.5f, 1, 2}, Frustum{110, 2.3f, 0.01f, 50}));

TEST(Matrix4x4Test, OrthoMapsTheBoxOntoTheUnitCube) {
    // The arguments are left, right, bottom, top, near and far. The box center is ((-4 + 6) / 2,
    // (-1 + 3) / 2, (0.5 + 20) / 2) = (1, 1, 10.25), which must map to the origin.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 3, 0.5f, 20);
    EXPECT_EQ(o.MultiplyPoint(Vector3(-4, -1, 0.5f)), Vector3(-1, -1, -1));
    EXPECT_EQ(o.MultiplyPoint(Vector3(6, 3, 20)), Vector3(1, 1, 1));
    EXPECT_EQ(o.MultiplyPoint(Vector3(1, 1, 10.25f)), Vector3(0, 0, 0));
    // w stays 1 at any depth, so size does not shrink with distance.
    EXPECT_EQ((o * Vector4(2, 2, 2, 1)).w, 1.0f);
}

TEST(Matrix4x4Test, LookAtIsTheCameraWorldMatrix) {
    const Vector3 eye(2, 5, -10);
    const Vector3 target(-3, 1, 4);
    const Matrix4x4 m = Matrix4x4::LookAt(eye, target, Vector3::up);
    // The camera's own origin maps to the eye, which shows the matrix goes from camera to world
    // and not the other way.
    EXPECT_EQ(m.MultiplyPoint3x4(Vector3::zero), eye);
    EXPECT_EQ(m.MultiplyVector(Vector3::forward), (target - eye).normalized());
    // Its inverse, the view matrix, puts the target straight ahead on +z.
    const Vector3 inView = m.inverse().MultiplyPoint3x4(target);
    // The offset is (-5, -4, 14), so the target should appear about 15.39 units ahead with x and y
    // near 0.
    EXPECT_TRUE(VectorNear(inView, Vector3(0, 0, (target - eye).magnitude()), 1e-4f)) << inView;
    // The camera's up leans toward world up, and right stays level.
    EXPECT_GT(m.MultiplyVector(Vector3::up).y, 0.0f);
    EXPECT_NEAR(m.MultiplyVector(Vector3::right).y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace arena
