#include "platform/core/Transform.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace arena {

void Transform::Touch() {
    hasChanged = true;
    MarkStale();
}

void Transform::MarkStale() {
    if (m_stale == kStaleAll) return;  // so is everything below
    m_stale = kStaleAll;
    for (Transform *c : m_children) c->MarkStale();
}

void Transform::SetLocalPosition(const Vector3 &p) {
    m_localPosition = p;
    Touch();
}
// Normalized on every write so that repeated small rotations do not let the quaternion drift from
// unit length.
void Transform::SetLocalRotation(const Quaternion &q) {
    m_localRotation = q.normalized();
    Touch();
}
void Transform::SetLocalScale(const Vector3 &s) {
    m_localScale = s;
    Touch();
}

const Matrix4x4 &Transform::WorldMatrix() const {
    if (m_stale & kStaleMatrix) {
        const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_worldMatrix = m_parent ? m_parent->WorldMatrix() * local : local;
        m_stale &= static_cast<unsigned char>(~kStaleMatrix);
    }
    return m_worldMatrix;
}

Matrix4x4 Transform::localToWorldMatrix() const { return WorldMatrix(); }

Vector3 Transform::position() const {
    return m_parent ? m_parent->WorldMatrix().MultiplyPoint3x4(m_localPosition) : m_localPosition;
}

// A root's bits are cleared too, though it keeps nothing: marking from it must not stop while a
// child below keeps a value derived from it.
Quaternion Transform::rotation() const {
    if (!m_parent) {
        m_stale &= static_cast<unsigned char>(~kStaleRotation);
        return m_localRotation;
    }
    if (m_stale & kStaleRotation) {
        m_worldRotation = (m_parent->rotation() * m_localRotation).normalized();
        m_stale &= static_cast<unsigned char>(~kStaleRotation);
    }
    return m_worldRotation;
}

Vector3 Transform::lossyScale() const {
    if (!m_parent) {
        m_stale &= static_cast<unsigned char>(~kStaleScale);
        return m_localScale;
    }
    if (m_stale & kStaleScale) {
        m_lossyScale = Vector3::Scale(m_parent->lossyScale(), m_localScale);
        m_stale &= static_cast<unsigned char>(~kStaleScale);
    }
    return m_lossyScale;
}

void Transform::SetPosition(const Vector3 &p) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(p) : p);
}

// World rotation is parent * local, so the local part is the parent's inverse applied on the left.
void Transform::SetRotation(const Quaternion &q) {
    SetLocalRotation(m_parent ? Quaternion::Inverse(m_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3 &p, const Quaternion &q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vector3 &d, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(const Vector3 &eulers, Space space) {
    const Quaternion r = Quaternion::Euler(eulers);
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * r);
    else
        SetRotation(r * rotation());
}

// Swings the offset from the point, then turns the object by the same amount. With the point at
// the origin, an object at (1, 0, 0) turned 180 degrees about Y lands at (-1, 0, 0).
void Transform::RotateAround(const Vector3 &point, const Vector3 &axis, float degrees) {
    const Quaternion r = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3 &target, const Vector3 &worldUp) {
    const Vector3 dir = target - position();
    // A squared length under 1e-12 means the target is closer than 1e-6, too near to give a
    // direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform &Transform::root() {
    Transform *t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

Transform *Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// Matches direct children segment by segment, inactive ones included, and the first of equal names
// wins without backtracking. Empty segments are skipped, so "/A//B" equals "A/B"; an empty path
// yields null.
Transform *Transform::Find(std::string_view path) const {
    const Transform *at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty()) continue;
        const Transform *next = nullptr;
        for (Transform *c : at->m_children) {
            if (c->gameObject().name == segment && !c->gameObject().destroyPending()) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform *>(at);
}

// The list that holds this transform, chosen by the current parent. SetParent relies on this,
// calling it once before and once after changing m_parent.
std::vector<Transform *> &Transform::SiblingList() {
    if (m_parent) return m_parent->m_children;
    return gameObject().m_prototype ? gameObject().scene().m_prototypeRoots : gameObject().scene().m_roots;
}

int Transform::GetSiblingIndex() const {
    auto &list = const_cast<Transform *>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto &list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so the index is the final place. In A, B, C, D, moving A to 2
    // gives B, C, A, D, and an index of 9 becomes 3, the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size())); }

bool Transform::IsChildOf(const Transform &other) const {
    for (const Transform *t = this; t; t = t->m_parent)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform *parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // World values must be read while the old parent is still set.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    auto &oldList = SiblingList();
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    m_parent = parent;
    SiblingList().push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->lossyScale() : Vector3::one;
        // Example: world scale 2 under a parent scaled 4 gives local 0.5. On an axis where the
        // parent's scale is 0, the world value is kept as the local one.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    Touch();
    // The new parent may differ in activity from the old one, so hooks can run before this call
    // returns.
    gameObject().RefreshActivity();
}

}  // namespace arena
