/*
 * Builds, combines, inverts and takes apart 4x4 transforms for column vectors: translation sits in
 * column 3, and a * b applies b first. TRS, LookAt and the projections produce matrices; the
 * Multiply methods apply them to points and directions; rotation and lossyScale read the parts
 * back from the first three columns. inverse and determinant share one double-precision cofactor
 * routine, Adjugate. Operations return new values and leave their operands unchanged.
 */
#include "platform/math/Matrix4x4.h"

#include "platform/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace arena {

namespace {

// The upper three entries of a column. Columns 0 to 2 are the transformed x, y and z axes,
// including their scale.
Vector3 Column3(const Matrix4x4 &mat, int c) { return {mat(0, c), mat(1, c), mat(2, c)}; }

// Transposed cofactors of m (either storage order works, as inverse commutes with transpose);
// returns the determinant. Double precision: TRS matrices of far-away objects lose too much in float.
double Adjugate(const float *m, double *inv) {
    double a[16];
    for (int i = 0; i < 16; ++i) a[i] = m[i];
    // Each entry is a signed 3x3 minor written out in full. The results are not yet divided by the
    // determinant; inverse does that.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands the determinant along the first four elements of a, reusing their cofactors. These
    // lie in inv at steps of four because inv is already transposed, so they must be filled in
    // before this line.
    return a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
}

}  // namespace

// Gives the same matrix as Translate * Rotate * Scale without the two products. Multiplying whole
// columns makes the scale act before the rotation: with scale (2, 1, 1) and a quarter turn about
// z, the point (1, 0, 0) goes to (0, 2, 0) before pos is added.
Matrix4x4 Matrix4x4::TRS(const Vector3 &pos, const Quaternion &rot, const Vector3 &scale) {
    Matrix4x4 r = Rotate(rot);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = pos.x;
    r(1, 3) = pos.y;
    r(2, 3) = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3 &v) {
    Matrix4x4 r = identity;
    r(0, 3) = v.x;
    r(1, 3) = v.y;
    r(2, 3) = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion &rot) {
    // The formulas below hold for unit quaternions only; another length would add scale or shear
    // to the rotation.
    const Quaternion q = rot.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = identity;
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3 &v) {
    Matrix4x4 r = identity;
    r(0, 0) = v.x;
    r(1, 1) = v.y;
    r(2, 2) = v.z;
    return r;
}

// Maps view depth to -1 at the near plane and +1 at the far plane once divided by w. With planes
// at 1 and 3, the depth row is 2z - 3: z = 1 gives -1 / 1 = -1, and z = 3 gives 3 / 3 = 1. The
// planes must differ and aspect must not be zero, as both end up in divisors.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Cotangent of half the vertical angle: 90 degrees gives 1, and a narrower view gives a larger
    // factor, which magnifies.
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    r(3, 2) = 1.0f;  // w = view z: the camera looks down +z
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Matrix4x4 r = identity;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (farPlane - nearPlane);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

// Places an object at eye with its +z axis towards target. This carries local space to world
// space; a camera's view matrix is the inverse of it.
Matrix4x4 Matrix4x4::LookAt(const Vector3 &eye, const Vector3 &target, const Vector3 &up) {
    return TRS(eye, Quaternion::LookRotation(target - eye, up), Vector3::one);
}

Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    const double det = Adjugate(m, inv);
    // A singular matrix, or one whose determinant overflowed or is NaN, gives the zero matrix
    // instead of infinities. The test is exact, so a nearly singular matrix still gets a result,
    // with very large entries.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    Matrix4x4 r;
    // Divides in double and narrows last, to keep the precision gained in Adjugate.
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

// Runs the whole cofactor computation and discards the matrix, so it costs nearly as much as
// inverse.
float Matrix4x4::determinant() const {
    double inv[16];
    return static_cast<float>(Adjugate(m, inv));
}

// As tolerant as operator== below, which leaves the decision to the column comparison.
bool Matrix4x4::isIdentity() const { return *this == identity; }

// Full projective transform, needed for matrices such as Perspective whose bottom row changes w. A
// point with w = 0 has no finite image and comes back as the zero vector.
Vector3 Matrix4x4::MultiplyPoint(const Vector3 &p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    const float invW = r.w != 0.0f ? 1.0f / r.w : 0.0f;
    return {r.x * invW, r.y * invW, r.z * invW};
}

// Skips the bottom row and the divide, so it agrees with MultiplyPoint only when that row is (0,
// 0, 0, 1), as TRS makes it.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3 &p) const {
    const Matrix4x4 &a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out column 3, so directions turn and scale but do not move. The result is not normalised.
Vector3 Matrix4x4::MultiplyVector(const Vector3 &v) const {
    const Matrix4x4 &a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Takes column 2 as forward and column 1 as up. Column 0 is not read, so a mirrored x axis does
// not affect the result; lossyScale reports that mirroring.
Quaternion Matrix4x4::rotation() const {
    // LookRotation re-orthogonalises, so a little float drift in the columns does no harm.
    return Quaternion::LookRotation(Column3(*this, 2), Column3(*this, 1));
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 c0 = Column3(*this, 0);
    const Vector3 c1 = Column3(*this, 1);
    const Vector3 c2 = Column3(*this, 2);
    // The triple product is the determinant of the 3x3 part, negative when the transform mirrors.
    // Column lengths cannot show which axis was flipped, so the sign goes to x: a scale of (1, -2,
    // 1) reads back as (-1, 2, 1).
    const float mirror = Vector3::Dot(Vector3::Cross(c1, c2), c0) < 0.0f ? -1.0f : 1.0f;
    return {c0.magnitude() * mirror, c1.magnitude(), c2.magnitude()};
}

// Column c of the result is a applied to column c of b. Writing to a separate matrix keeps m = m *
// m correct.
Matrix4x4 operator*(const Matrix4x4 &a, const Matrix4x4 &b) {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                          a(row, 3) * b(3, col);
    return r;
}

Vector4 operator*(const Matrix4x4 &a, const Vector4 &v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

// Compares whole columns, so any tolerance is that of Vector4's operator!=.
bool operator==(const Matrix4x4 &a, const Matrix4x4 &b) {
    for (int c = 0; c < 4; ++c)
        if (a.GetColumn(c) != b.GetColumn(c)) return false;
    return true;
}

// Prints one row per line inside a single pair of brackets, with no newline after the last row.
std::ostream &operator<<(std::ostream &os, const Matrix4x4 &mat) {
    for (int row = 0; row < 4; ++row) {
        os << (row == 0 ? "[" : " ");
        for (int col = 0; col < 4; ++col) os << mat(row, col) << (col < 3 ? ", " : "");
        os << (row == 3 ? "]" : ";\n");
    }
    return os;
}

}  // namespace arena
