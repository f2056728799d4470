#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

#include <iosfwd>

namespace arena {

/// A 4x4 transform, column-major like OpenGL expects: element (row r, column c) is m[c * 4 + r], so
/// `m` can go to glUniformMatrix4fv without transposing. Points are column vectors: M * p.
struct Matrix4x4 {
    float m[16] = {};  // default constructed = all zero

    static const Matrix4x4 identity, zero;

    constexpr Matrix4x4() = default;
    /// From four columns.
    constexpr Matrix4x4(const Vector4 &c0, const Vector4 &c1, const Vector4 &c2, const Vector4 &c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    constexpr float &operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    /// Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3 &pos, const Quaternion &rot, const Vector3 &scale);
    static Matrix4x4 Translate(const Vector3 &v);
    static Matrix4x4 Rotate(const Quaternion &q);
    static Matrix4x4 Scale(const Vector3 &v);
    /// OpenGL clip space for a camera looking down its +z: z in [near, far] maps to NDC -1..1, w = view z.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    /// As Perspective, without the divide: the box maps onto -1..1 on every axis.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    /// A camera's world matrix (not its view matrix): at `eye`, +z toward target, +y near `up`.
    static Matrix4x4 LookAt(const Vector3 &eye, const Vector3 &target, const Vector3 &up);

    /// General inverse; a singular matrix gives zero.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;

    /// Full projective transform of a point, divided by w.
    Vector3 MultiplyPoint(const Vector3 &p) const;
    /// Affine transform of a point (ignores the bottom row); the fast path for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3 &p) const;
    /// Transforms a direction: no translation.
    Vector3 MultiplyVector(const Vector3 &v) const;

    constexpr Vector4 GetColumn(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    constexpr Vector4 GetRow(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    constexpr void SetColumn(int c, const Vector4 &v) {
        m[c * 4] = v.x;
        m[c * 4 + 1] = v.y;
        m[c * 4 + 2] = v.z;
        m[c * 4 + 3] = v.w;
    }
    constexpr void SetRow(int r, const Vector4 &v) {
        m[r] = v.x;
        m[4 + r] = v.y;
        m[8 + r] = v.z;
        m[12 + r] = v.w;
    }
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    /// The rotation part of a TRS matrix (without shear).
    Quaternion rotation() const;
    /// Column lengths; x is negative for a mirrored matrix, so rotation() and lossyScale() rebuild it.
    Vector3 lossyScale() const;
};

inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), Vector4(0, 0, 1, 0),
                                               Vector4(0, 0, 0, 1)};
inline constexpr Matrix4x4 Matrix4x4::zero{};

Matrix4x4 operator*(const Matrix4x4 &a, const Matrix4x4 &b);
Vector4 operator*(const Matrix4x4 &a, const Vector4 &v);
/// Column by column with the Vector4 tolerance, so recomputed matrices compare equal.
bool operator==(const Matrix4x4 &a, const Matrix4x4 &b);
inline bool operator!=(const Matrix4x4 &a, const Matrix4x4 &b) { return !(a == b); }
std::ostream &operator<<(std::ostream &os, const Matrix4x4 &mat);

}  // namespace arena
