#pragma once

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string_view>
#include <vector>

namespace arena {

/// Position, rotation and scale of an object relative to its parent, and its place in the hierarchy.
/// Every object has exactly one, as its first component. World values are derived from the parents and
/// kept until a pose above or at this transform changes (a bone deep in the dummy is read many times a
/// frame), so setting a parent's pose still moves the children at once.
class Transform : public Component {
public:
    // Local pose.
    Vector3 localPosition() const { return m_localPosition; }
    Quaternion localRotation() const { return m_localRotation; }
    Vector3 localScale() const { return m_localScale; }
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalPosition(const Vector3 &p);
    void SetLocalRotation(const Quaternion &q);
    void SetLocalScale(const Vector3 &s);
    void SetLocalEulerAngles(const Vector3 &e) { SetLocalRotation(Quaternion::Euler(e)); }

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3 &p);
    void SetRotation(const Quaternion &q);
    void SetEulerAngles(const Vector3 &e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3 &p, const Quaternion &q);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3 &p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3 &p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3 &d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3 &d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3 &v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3 &v) const { return worldToLocalMatrix().MultiplyVector(v); }

    enum class Space { World, Self };
    void Translate(const Vector3 &d, Space space = Space::Self);
    void Rotate(const Vector3 &eulers, Space space = Space::Self);
    void RotateAround(const Vector3 &point, const Vector3 &axis, float degrees);
    /// Turns +z toward `target` with +y as near `worldUp` as possible.
    void LookAt(const Vector3 &target, const Vector3 &worldUp = Vector3::up);

    // Hierarchy.
    Transform *parent() const { return m_parent; }
    /// Reparents; with `worldPositionStays` the world pose is kept, else the local pose.
    /// Activity of the subtree follows the new parent (OnEnable/OnDisable fire as needed).
    void SetParent(Transform *parent, bool worldPositionStays = true);
    Transform &root();
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform *GetChild(int index) const;
    const std::vector<Transform *> &children() const { return m_children; }
    /// Room for `count` children in all, so that many can be parented here without the list growing.
    void ReserveChildren(int count) { m_children.reserve(static_cast<std::size_t>(count > 0 ? count : 0)); }
    /// A child by name, or by "A/B/C" path below this transform; inactive children count too.
    Transform *Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform &other) const;

    /// Set whenever the pose changes; readers that track motion clear it.
    bool hasChanged = true;

private:
    friend class SceneObject;
    friend class Scene;
    void Touch();
    /// Forgets the world values kept here and below (the parent or a local pose changed).
    void MarkStale();
    std::vector<Transform *> &SiblingList();  // the parent's children, or the scene's roots
    const Matrix4x4 &WorldMatrix() const;

    // The kept world values; a bit of m_stale set means that value must be derived again. A value kept
    // here is kept by every ancestor too, so marking can stop at a transform already wholly stale.
    enum : unsigned char { kStaleMatrix = 1, kStaleRotation = 2, kStaleScale = 4, kStaleAll = 7 };
    mutable Matrix4x4 m_worldMatrix;
    mutable Quaternion m_worldRotation;
    mutable Vector3 m_lossyScale;
    mutable unsigned char m_stale = kStaleAll;

    Vector3 m_localPosition = Vector3::zero;
    Quaternion m_localRotation = Quaternion::identity;
    Vector3 m_localScale = Vector3::one;
    Transform *m_parent = nullptr;        // not owned
    std::vector<Transform *> m_children;  // in order; owned by the scene through their objects
};

}  // namespace arena
