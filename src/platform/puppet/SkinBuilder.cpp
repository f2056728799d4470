#include "platform/puppet/SkinBuilder.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace arena::skin {

namespace {
constexpr float kPi = Mathf::PI;
}

Shape Ellipsoid(const Vector3 &centre, const Vector3 &radii, const Quaternion &rotation, int rings, int segments, Paint paint) {
    Shape s;
    s.rings = rings;
    s.segments = segments;
    s.surface = [=, paint = std::move(paint)](float u, float v, Vector3 &p, Vector3 &n, Color &c, Weighting &w) {
        const float theta = u * kPi, phi = v * 2.0f * kPi;
        const Vector3 unit(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        const Vector3 local = Vector3::Scale(unit, radii);
        p = centre + rotation * local;
        n = rotation * Vector3(unit.x / radii.x, unit.y / radii.y, unit.z / radii.z);
        paint(p, local, c, w);
    };
    return s;
}

Shape Limb::Make(const Vector3 &a, const Vector3 &b, float ra, float rb, float swell, int segments,
                 std::function<Weighting(float t)> weigh) {
    const Vector3 axis = (b - a).normalized();
    const float length = Vector3::Distance(a, b);
    const Quaternion turn = Quaternion::FromToRotation(Vector3::up, axis);
    Shape s;
    s.rings = kRings;
    s.segments = segments;
    s.surface = [=, weigh = std::move(weigh)](float u, float v, Vector3 &p, Vector3 &n, Color &c, Weighting &w) {
        const int ring = static_cast<int>(std::lround(u * kRings));
        const float phi = v * 2.0f * kPi;
        const Vector3 around(std::cos(phi), 0.0f, std::sin(phi));
        float along, radius;
        Vector3 normal;
        if (ring <= kCapRings) {  // the half ball at a
            const float beta = (1.0f - static_cast<float>(ring) / kCapRings) * 0.5f * kPi;
            radius = ra * std::cos(beta);
            along = -ra * std::sin(beta);
            normal = around * std::cos(beta) - Vector3::up * std::sin(beta);
        } else if (ring >= kCapRings + kBodyRings) {  // the half ball at b
            const float beta = static_cast<float>(ring - kCapRings - kBodyRings) / kCapRings * 0.5f * kPi;
            radius = rb * std::cos(beta);
            along = length + rb * std::sin(beta);
            normal = around * std::cos(beta) + Vector3::up * std::sin(beta);
        } else {
            const float s = static_cast<float>(ring - kCapRings) / kBodyRings;
            radius = Mathf::Lerp(ra, rb, s) * (1.0f + swell * std::sin(s * kPi));
            along = s * length;
            normal = around;
        }
        p = a + turn * (around * radius + Vector3::up * along);
        n = turn * normal;
        const float t = length > 0.0f ? along / length : 0.0f;
        w = weigh(t);
        // The rubber at each end shows where the limb bends.
        c = (t < 0.06f || t > 0.94f) ? kJoint : kBody;
    };
    // Each ring's place, as the surface itself works it out.
    for (int ring = 0; ring <= kRings; ++ring) {
        Vector3 p, n;
        Color c;
        Weighting w;
        s.surface(static_cast<float>(ring) / kRings, 0.0f, p, n, c, w);
        s.along.push_back(length > 0.0f ? Vector3::Dot(p - a, axis) / length : 0.0f);
    }
    return s;
}

std::function<Weighting(float)> Along(int parent, int self, int child, float blend) {
    return [=](float t) -> Weighting {
        if (t < blend) return {parent, self, 0.5f + 0.5f * Mathf::SmoothStep(0.0f, 1.0f, Mathf::Clamp01(t / blend))};
        if (t > 1.0f - blend) return {self, child, 0.5f * Mathf::SmoothStep(0.0f, 1.0f, Mathf::Clamp01((t - 1.0f + blend) / blend))};
        return {self, self, 0.0f};
    };
}

Weighting Trunk(const DummyMesh::Joints &j, float y) {
    const float spineBlend = 0.06f, chestBlend = 0.07f;
    if (y < j.spine.y + spineBlend) {
        const float t = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(j.spine.y - spineBlend, j.spine.y + spineBlend, y));
        return {DummyMesh::kHips, DummyMesh::kSpine, t};
    }
    const float t = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(j.chest.y - chestBlend, j.chest.y + chestBlend, y));
    return {DummyMesh::kSpine, DummyMesh::kChest, t};
}

DummyShapes::DummyShapes(const DummyMesh::Joints &j) {
    const Quaternion none = Quaternion::identity;
    auto trunk = [j](const Vector3 &p, const Vector3 &, Color &, Weighting &w) { w = Trunk(j, p.y); };

    // Trunk: a round pelvis, a softer belly and a broad chest, overlapping like padded shells.
    const float shoulderWidth = std::fabs(j.shoulder[1].x - j.shoulder[0].x);
    using P = DummyMesh::Part;
    auto at = [this](P p) -> Shape & { return parts[static_cast<size_t>(p)]; };
    at(P::Pelvis) = Ellipsoid(j.hips + Vector3(0.0f, -0.01f, 0.0f), {0.17f, 0.12f, 0.125f}, none, 12, 20, trunk);
    at(P::Belly) = Ellipsoid(Vector3::Lerp(j.spine, j.chest, 0.45f), {0.165f, 0.155f, 0.118f}, none, 10, 20, trunk);
    chestDepth = 0.128f;
    chestHeight = 0.175f;
    chestCentre = Vector3(j.chest.x, 0.5f * (j.chest.y + j.shoulder[0].y) - 0.005f, j.chest.z);
    at(P::Chest) = Ellipsoid(chestCentre, {0.5f * shoulderWidth - 0.02f, chestHeight, chestDepth}, none, 14, 24, trunk);

    // Neck and the round head with its face toward +z.
    headCentre = j.head + Vector3(0.0f, 0.125f, 0.005f);
    headRadius = 0.125f;
    at(P::Neck) = Limb::Make(j.head + Vector3(0.0f, -0.05f, 0.0f), j.head + Vector3(0.0f, 0.06f, 0.0f), 0.048f, 0.045f, 0.0f, 10,
                      Along(DummyMesh::kChest, DummyMesh::kHead, DummyMesh::kHead, 0.5f));
    at(P::Head) = Ellipsoid(headCentre, {headRadius, headRadius * 1.02f, headRadius}, none, 18, 28,
                     [](const Vector3 &, const Vector3 &, Color &, Weighting &w) { w = {DummyMesh::kHead, DummyMesh::kHead, 0.0f}; });

    using B = DummyMesh;
    const int arm[2] = {B::kArmL, B::kArmR}, armLow[2] = {B::kArmLowL, B::kArmLowR}, hand[2] = {B::kHandL, B::kHandR};
    const int leg[2] = {B::kLegL, B::kLegR}, legLow[2] = {B::kLegLowL, B::kLegLowR}, foot[2] = {B::kFootL, B::kFootR};
    soleTop = 0.018f;
    for (int s = 0; s < 2; ++s) {
        // Arms: upper arm, forearm and a mitten hand.
        at(OnSide(P::UpperArmL, s)) = Limb::Make(j.shoulder[s], j.elbow[s], 0.058f, 0.047f, 0.08f, 14, Along(B::kChest, arm[s], armLow[s]));
        at(OnSide(P::ForearmL, s)) = Limb::Make(j.elbow[s], j.wrist[s], 0.046f, 0.037f, 0.06f, 12, Along(arm[s], armLow[s], hand[s]));
        const Vector3 wrist = j.wrist[s];
        at(OnSide(P::HandL, s)) = Ellipsoid(wrist + Vector3(0.0f, -0.065f, 0.005f), {0.036f, 0.07f, 0.048f}, none, 8, 12,
                           [wrist, lo = armLow[s], h = hand[s]](const Vector3 &p, const Vector3 &, Color &, Weighting &w) {
                               const float t = Mathf::InverseLerp(wrist.y, wrist.y - 0.05f, p.y);
                               w = {lo, h, 0.5f + 0.5f * t};
                           });
        // Legs: thigh, shin and a rounded shoe with a dark sole.
        at(OnSide(P::ThighL, s)) = Limb::Make(j.hip[s], j.knee[s], 0.08f, 0.064f, 0.07f, 16, Along(B::kHips, leg[s], legLow[s]));
        at(OnSide(P::ShinL, s)) = Limb::Make(j.knee[s], j.ankle[s], 0.062f, 0.046f, 0.07f, 14, Along(leg[s], legLow[s], foot[s]));
        const Vector3 ankle = j.ankle[s];
        const float soleY = std::max(ankle.y * 0.5f, 0.035f);
        const float soleTopY = soleTop;
        at(OnSide(P::ShoeL, s)) = Ellipsoid(Vector3(ankle.x, soleY + 0.002f, ankle.z + 0.05f), {0.056f, soleY, 0.125f}, none, 8, 16,
                           [ankle, soleTopY, lo = legLow[s], f = foot[s]](const Vector3 &p, const Vector3 &, Color &c, Weighting &w) {
                               if (p.y < soleTopY) c = kSole;
                               const float t = Mathf::InverseLerp(ankle.y + 0.01f, ankle.y - 0.03f, p.y);
                               w = {lo, f, 0.5f + 0.5f * t};
                           });
    }
}

std::uint32_t SkinBuilder::Vertex(const Vector3 &p, const Vector3 &n, const Color &c, const Weighting &w) {
    m_mesh.vertices.push_back(p);
    m_mesh.normals.push_back(n.normalized());
    m_mesh.colors.push_back(c);
    BoneWeights bw;
    const float t = Mathf::Clamp01(w.t);
    // The second coordinates name the body part: the centre of the dominant bone's cell in a 4 x 4 grid,
    // so a 4 x 4 mask picks out a part of the skin (where a body part's particle effect may emit). The
    // first are the paint atlas's, set by the grid that makes the vertex.
    const int bone = t < 0.5f ? w.a : w.b;
    m_mesh.uv.emplace_back(0.0f, 0.0f);
    m_mesh.uv2.emplace_back((static_cast<float>(bone % 4) + 0.5f) / 4.0f, (static_cast<float>(bone / 4) + 0.5f) / 4.0f);
    if (w.a == w.b || t <= 0.0f) {
        bw.bones = {static_cast<std::uint16_t>(w.a), 0, 0, 0};
        bw.weights = {1.0f, 0.0f, 0.0f, 0.0f};
    } else if (t >= 1.0f) {
        bw.bones = {static_cast<std::uint16_t>(w.b), 0, 0, 0};
        bw.weights = {1.0f, 0.0f, 0.0f, 0.0f};
    } else {
        bw.bones = {static_cast<std::uint16_t>(w.a), static_cast<std::uint16_t>(w.b), 0, 0};
        bw.weights = {1.0f - t, t, 0.0f, 0.0f};
    }
    m_mesh.boneWeights.push_back(bw);
    return static_cast<std::uint32_t>(m_mesh.vertices.size() - 1);
}

void SkinBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 &pa = m_mesh.vertices[a], &pb = m_mesh.vertices[b], &pc = m_mesh.vertices[c];
    const Vector3 n = m_mesh.normals[a] + m_mesh.normals[b] + m_mesh.normals[c];
    const Vector3 face = Vector3::Cross(pb - pa, pc - pa);
    if (face.sqrMagnitude() < 1e-20f) return;  // a pole's sliver
    if (Vector3::Dot(face, n) < 0.0f) std::swap(b, c);
    m_mesh.triangles.insert(m_mesh.triangles.end(), {a, b, c});
}

std::uint32_t SkinBuilder::Grid(const Shape &shape) {
    const int rings = shape.rings, segments = shape.segments;
    const std::uint32_t first = vertexCount();
    // Past the last tile the grids share it: paint there may show on two parts, nothing worse.
    const int tile = std::min(m_grids++, kAtlasTiles * kAtlasTiles - 1);
    const float side = 1.0f / static_cast<float>(kAtlasTiles), inset = side * 0.04f;
    const Vector2 corner(static_cast<float>(tile % kAtlasTiles) * side + inset,
                         static_cast<float>(tile / kAtlasTiles) * side + inset);
    const float span = side - 2.0f * inset;
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= segments; ++j) {
            Vector3 p, n;
            Color c = kBody;
            Weighting w;
            const float u = static_cast<float>(i) / rings, v = static_cast<float>(j) / segments;
            shape.surface(u, v, p, n, c, w);
            Vertex(p, n, c, w);
            m_mesh.uv.back() = Vector2(corner.x + v * span, corner.y + u * span);
        }
    const int row = segments + 1;
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(i * row + j);
            const std::uint32_t b = a + 1, c = a + static_cast<std::uint32_t>(row), d = c + 1;
            Triangle(a, c, b);
            Triangle(b, c, d);
        }
    return first;
}

void SkinBuilder::Stroke(const std::vector<Vector3> &points, float radius, const Color &colour, int bone) {
    constexpr int kAround = 8;
    const std::uint32_t first = vertexCount();
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < points.size() ? i + 1 : i];
        const Vector3 tangent = (next - prev).normalized();
        Vector3 side = Vector3::Cross(tangent, Vector3::forward).normalized();
        if (side.sqrMagnitude() < 1e-6f) side = Vector3::right;
        const Vector3 other = Vector3::Cross(tangent, side);
        for (int k = 0; k < kAround; ++k) {
            const float phi = 2.0f * kPi * k / kAround;
            const Vector3 n = side * std::cos(phi) + other * std::sin(phi);
            Vertex(points[i] + n * radius, n, colour, {bone, bone, 0.0f});
        }
    }
    for (size_t i = 0; i + 1 < points.size(); ++i)
        for (int k = 0; k < kAround; ++k) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(i * kAround + k);
            const std::uint32_t b = first + static_cast<std::uint32_t>(i * kAround + (k + 1) % kAround);
            Triangle(a, a + kAround, b);
            Triangle(b, a + kAround, b + kAround);
        }
    for (int end = 0; end < 2; ++end) {
        const size_t i = end == 0 ? 0 : points.size() - 1;
        const Vector3 out = (points[i] - points[end == 0 ? 1 : points.size() - 2]).normalized();
        const std::uint32_t tip = Vertex(points[i] + out * radius, out, colour, {bone, bone, 0.0f});
        for (int k = 0; k < kAround; ++k)
            Triangle(tip, first + static_cast<std::uint32_t>(i * kAround + k),
                     first + static_cast<std::uint32_t>(i * kAround + (k + 1) % kAround));
    }
}

void SkinBuilder::Target(const Vector3 &centre, const Vector3 &normal, float radius, int bone) {
    const Vector3 n = normal.normalized();
    Vector3 u = Vector3::Cross(n, Vector3::up);
    if (u.sqrMagnitude() < 1e-6f) u = Vector3::Cross(n, Vector3::forward);
    u.Normalize();
    const Vector3 v = Vector3::Cross(n, u);
    constexpr int kPerQuarter = 6;
    const float inner = radius * 0.78f;
    for (int q = 0; q < 4; ++q) {
        const Color colour = q % 2 == 0 ? kMark : kInk;
        const std::uint32_t hub = Vertex(centre, n, colour, {bone, bone, 0.0f});
        std::uint32_t prev = 0;
        for (int k = 0; k <= kPerQuarter; ++k) {
            const float phi = (q + static_cast<float>(k) / kPerQuarter) * 0.5f * kPi;
            const std::uint32_t rim = Vertex(centre + (u * std::cos(phi) + v * std::sin(phi)) * inner, n, colour, {bone, bone, 0.0f});
            if (k > 0) Triangle(hub, prev, rim);
            prev = rim;
        }
    }
    constexpr int kRing = 24;
    const std::uint32_t first = vertexCount();
    for (int k = 0; k <= kRing; ++k) {
        const float phi = 2.0f * kPi * k / kRing;
        const Vector3 dir = u * std::cos(phi) + v * std::sin(phi);
        Vertex(centre + dir * inner, n, kInk, {bone, bone, 0.0f});
        Vertex(centre + dir * radius - n * (radius * 0.08f), n, kInk, {bone, bone, 0.0f});
    }
    for (int k = 0; k < kRing; ++k) {
        const std::uint32_t a = first + static_cast<std::uint32_t>(2 * k);
        Triangle(a, a + 1, a + 2);
        Triangle(a + 1, a + 3, a + 2);
    }
}

}  // namespace arena::skin
