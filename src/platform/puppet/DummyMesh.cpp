/*
 * Generates the dummy's skin in code by placing rounded shapes around the given joint positions.
 * Build calls the shape methods of SkinBuilder, which append to one Mesh through Vertex and
 * Triangle. The parts overlap without being welded, so what holds them together in motion is the
 * weighting: Along, the palms and the shoes give the two bones meeting at a joint half each, while
 * Trunk weighs torso points by height. Radii are mostly fixed numbers, so a differently
 * proportioned skeleton changes the lengths of limbs but not their thickness; chest width and shoe
 * height do follow the joints.
 */
#include "platform/puppet/DummyMesh.h"

#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace arena {

namespace {

const Color kBody(0.97f, 0.80f, 0.34f);     // crash-test yellow, softened
const Color kJoint(0.30f, 0.33f, 0.40f);    // the dark rubber at the joints
const Color kInk(0.06f, 0.06f, 0.07f);      // eyes, smile, target quarters
const Color kMark(1.0f, 0.88f, 0.05f);      // the bright target quarters
const Color kSole(0.22f, 0.24f, 0.28f);

// Side 0 is the left and side 1 the right, matching the arrays in Joints.
constexpr int kSides = 2;
constexpr float kPi = Mathf::PI;

// A blend of at most two bones: t = 0 is all a, t = 1 is all b. With a == b the share does not
// matter.
struct Weighting {
    int a = 0, b = 0;   // bones
    float t = 0.0f;     // share of b
};

/// Collects vertices and triangles; every triangle is wound so its front faces along the vertex normals.
class SkinBuilder {
public:
    explicit SkinBuilder(Mesh &mesh) : m_mesh(mesh) {}

    // Appends one entry to each vertex array, which must stay the same length because triangles
    // and skinning address them by one index. The weights written sum to 1. A blend that is really
    // one bone is stored as that bone alone, and spare slots are bone 0 with weight 0, so they
    // pull on nothing. Returns the index of the new vertex.
    std::uint32_t Vertex(const Vector3 &p, const Vector3 &n, const Color &c, const Weighting &w) {
        m_mesh.vertices.push_back(p);
        m_mesh.normals.push_back(n.normalized());
        m_mesh.colors.push_back(c);
        m_mesh.uv.emplace_back(0.0f, 0.0f);
        BoneWeights bw;
        const float t = Mathf::Clamp01(w.t);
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

    // The vertices must already be in the mesh with outward normals, since the winding is chosen
    // by comparing the face's cross product with the sum of the three normals. Callers may
    // therefore pass corners in either order.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 &pa = m_mesh.vertices[a], &pb = m_mesh.vertices[b], &pc = m_mesh.vertices[c];
        const Vector3 n = m_mesh.normals[a] + m_mesh.normals[b] + m_mesh.normals[c];
        const Vector3 face = Vector3::Cross(pb - pa, pc - pa);
        if (face.sqrMagnitude() < 1e-20f) return;  // a pole's sliver
        if (Vector3::Dot(face, n) < 0.0f) std::swap(b, c);
        m_mesh.triangles.insert(m_mesh.triangles.end(), {a, b, c});
    }

    /// A grid of (rings + 1) × (segments + 1) vertices from `point(u, v)`, u and v in 0..1, closed in v.
    using Surface = std::function<void(float u, float v, Vector3 &p, Vector3 &n, Color &c, Weighting &w)>;
    void Grid(int rings, int segments, const Surface &surface) {
        // Shapes share one mesh, so indices count from where this grid's vertices begin.
        const std::uint32_t first = static_cast<std::uint32_t>(m_mesh.vertices.size());
        for (int i = 0; i <= rings; ++i)
            for (int j = 0; j <= segments; ++j) {
                Vector3 p, n;
                // The body colour and bone 0 are defaults; a surface that leaves c alone gets
                // yellow, as the trunk parts do.
                Color c = kBody;
                Weighting w;
                surface(static_cast<float>(i) / rings, static_cast<float>(j) / segments, p, n, c, w);
                Vertex(p, n, c, w);
            }
        // Each row holds segments + 1 vertices because the seam is stored twice, at v = 0 and v =
        // 1. With 20 segments a row is 21 long, so the vertex below index 5 is 26 and no
        // wrap-around is needed.
        const int row = segments + 1;
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                const std::uint32_t a = first + static_cast<std::uint32_t>(i * row + j);
                const std::uint32_t b = a + 1, c = a + static_cast<std::uint32_t>(row), d = c + 1;
                // On the first row of an ellipsoid a and b are the same pole point, so this
                // triangle has no area and Triangle drops it; the next one closes the cell alone.
                Triangle(a, c, b);
                Triangle(b, c, d);
            }
    }

    /// An ellipsoid turned by `rotation`, coloured and weighted per point (given in the ellipsoid's frame too).
    void Ellipsoid(const Vector3 &centre, const Vector3 &radii, const Quaternion &rotation, int rings, int segments,
                   const std::function<void(const Vector3 &world, const Vector3 &local, Color &, Weighting &)> &paint) {
        Grid(rings, segments, [&](float u, float v, Vector3 &p, Vector3 &n, Color &c, Weighting &w) {
            // theta runs from the +y pole at u = 0 down to the −y pole at u = 1, and phi goes once
            // around the y axis.
            const float theta = u * kPi, phi = v * 2.0f * kPi;
            const Vector3 unit(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            const Vector3 local = Vector3::Scale(unit, radii);
            p = centre + rotation * local;
            // The normal of an ellipsoid is the unit point divided by the radii, not the direction
            // from the centre, which would tilt the shading on flattened parts. All three radii
            // must be non-zero.
            n = rotation * Vector3(unit.x / radii.x, unit.y / radii.y, unit.z / radii.z);
            paint(p, local, c, w);
        });
    }

    /// A rounded limb from `a` to `b`: a tube of radius ra → rb swelling a little in the middle, closed by
    /// half balls. `weigh(t)` gets the place along the bone (0 at a, 1 at b, beyond at the caps).
    void Limb(const Vector3 &a, const Vector3 &b, float ra, float rb, float swell, int segments,
              const std::function<Weighting(float t)> &weigh) {
        const Vector3 axis = (b - a).normalized();
        const float length = Vector3::Distance(a, b);
        const Quaternion turn = Quaternion::FromToRotation(Vector3::up, axis);
        constexpr int kCapRings = 4, kBodyRings = 8;
        // With 4 + 8 + 4 = 16 rings, ring 4 is the equator of the cap at a and ring 12 that of the
        // cap at b; rings 5 to 11 lie on the tube between them.
        const int rings = 2 * kCapRings + kBodyRings;
        Grid(rings, segments, [&](float u, float v, Vector3 &p, Vector3 &n, Color &c, Weighting &w) {
            // Rounds rather than truncates, since u * rings may land just below a whole number and
            // would then repeat the previous ring.
            const int ring = static_cast<int>(std::lround(u * rings));
            const float phi = v * 2.0f * kPi;
            const Vector3 around(std::cos(phi), 0.0f, std::sin(phi));
            float along, radius;
            Vector3 normal;
            if (ring <= kCapRings) {  // the half ball at a
                // beta falls from a quarter turn at ring 0, the tip at −ra, to 0 at ring 4, where
                // radius is ra and along is 0. The cap at b mirrors this from ring 12 on, ending
                // at length + rb.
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
                // The sine is 0 at both ends, so the swelling leaves the tube flush with its caps.
                // An upper arm is 0.0525 in the middle before swelling and 0.0525 × 1.08 = 0.0567
                // after it.
                radius = Mathf::Lerp(ra, rb, s) * (1.0f + swell * std::sin(s * kPi));
                along = s * length;
                normal = around;
            }
            p = a + turn * (around * radius + Vector3::up * along);
            n = turn * normal;
            // A limb of no length counts as t = 0 throughout, which avoids the division. The
            // nearest tube rings sit at t = 0.125 and 0.875, so just the caps with their equators
            // turn dark and the colour fades across the next ring.
            const float t = length > 0.0f ? along / length : 0.0f;
            w = weigh(t);
            // The rubber at each end shows where the limb bends.
            c = (t < 0.06f || t > 0.94f) ? kJoint : kBody;
        });
    }

    /// A thin tube through `points` (the smile), closed at both ends.
    void Stroke(const std::vector<Vector3> &points, float radius, const Color &colour, int bone) {
        // points needs at least two entries, because the end caps read the neighbour of the first
        // and of the last point.
        constexpr int kAround = 8;
        const std::uint32_t first = static_cast<std::uint32_t>(m_mesh.vertices.size());
        for (size_t i = 0; i < points.size(); ++i) {
            // The tangent spans both neighbours, or the single one at an end, so each ring of
            // vertices stands midway between the directions of the segments it joins.
            const Vector3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < points.size() ? i + 1 : i];
            const Vector3 tangent = (next - prev).normalized();
            Vector3 side = Vector3::Cross(tangent, Vector3::forward).normalized();
            // A tangent along forward has no usable cross product with it; right is perpendicular
            // in that case.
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
                // The ring wraps with a modulo instead of a doubled seam, as colour and normal are
                // the same on both sides of it.
                const std::uint32_t b = first + static_cast<std::uint32_t>(i * kAround + (k + 1) % kAround);
                Triangle(a, a + kAround, b);
                Triangle(b, a + kAround, b + kAround);
            }
        for (int end = 0; end < 2; ++end) {
            const size_t i = end == 0 ? 0 : points.size() - 1;
            // Points away from the neighbouring point, so the tip lies one radius beyond the
            // stroke and the fan closes the ring there.
            const Vector3 out = (points[i] - points[end == 0 ? 1 : points.size() - 2]).normalized();
            const std::uint32_t tip = Vertex(points[i] + out * radius, out, colour, {bone, bone, 0.0f});
            for (int k = 0; k < kAround; ++k)
                Triangle(tip, first + static_cast<std::uint32_t>(i * kAround + k),
                         first + static_cast<std::uint32_t>(i * kAround + (k + 1) % kAround));
        }
    }

    /// A round target mark lying on a surface at `centre` facing `normal`: four quarters, ink and yellow,
    /// in an ink ring. Each quarter has its own vertices so the colours meet in sharp lines.
    void Target(const Vector3 &centre, const Vector3 &normal, float radius, int bone) {
        const Vector3 n = normal.normalized();
        // u and v span the plane of the mark. A normal along up gives no cross product with it, so
        // forward takes over.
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
                // Quarter q covers the angles from q to q + 1 right angles in 6 steps: q = 1, k =
                // 3 gives 1.5 × 90 = 135 degrees.
                const float phi = (q + static_cast<float>(k) / kPerQuarter) * 0.5f * kPi;
                const std::uint32_t rim = Vertex(centre + (u * std::cos(phi) + v * std::sin(phi)) * inner, n, colour, {bone, bone, 0.0f});
                if (k > 0) Triangle(hub, prev, rim);
                prev = rim;
            }
        }
        constexpr int kRing = 24;
        const std::uint32_t first = static_cast<std::uint32_t>(m_mesh.vertices.size());
        for (int k = 0; k <= kRing; ++k) {
            const float phi = 2.0f * kPi * k / kRing;
            const Vector3 dir = u * std::cos(phi) + v * std::sin(phi);
            Vertex(centre + dir * inner, n, kInk, {bone, bone, 0.0f});
            // The outer edge drops behind the disc by 8% of the radius, 0.004 for the chest mark,
            // so the ring bends back toward the surface it lies on.
            Vertex(centre + dir * radius - n * (radius * 0.08f), n, kInk, {bone, bone, 0.0f});
        }
        for (int k = 0; k < kRing; ++k) {
            // Inner vertices have even offsets and outer ones odd, so a and a + 2 are neighbours
            // on the inside. The 25th pair repeats the first position, which lets the last step
            // close the ring without wrapping.
            const std::uint32_t a = first + static_cast<std::uint32_t>(2 * k);
            Triangle(a, a + 1, a + 2);
            Triangle(a + 1, a + 3, a + 2);
        }
    }

private:
    Mesh &m_mesh;
};

/// Weights along a bone that bends with its parent at t = 0 and hands over to its child at t = 1.
std::function<Weighting(float)> Along(int parent, int self, int child, float blend = 0.22f) {
    // The share of self climbs from one half at t = 0 to all at t = blend; near the far end the
    // child's share climbs from none to one half. At t = 0.11 with the default blend, self has
    // 0.75 and the parent 0.25. Clamping keeps the caps at the half share, so two limbs meeting at
    // a joint move alike there. blend must not exceed 0.5, or the two ranges would overlap.
    // Captures are by value because the function outlives this call.
    return [=](float t) -> Weighting {
        if (t < blend) return {parent, self, 0.5f + 0.5f * Mathf::SmoothStep(0.0f, 1.0f, Mathf::Clamp01(t / blend))};
        if (t > 1.0f - blend) return {self, child, 0.5f * Mathf::SmoothStep(0.0f, 1.0f, Mathf::Clamp01((t - 1.0f + blend) / blend))};
        return {self, self, 0.0f};
    };
}

/// Up the trunk: hips, then spine, then chest.
Weighting Trunk(const DummyMesh::Joints &j, float y) {
    const float spineBlend = 0.06f, chestBlend = 0.07f;
    // The first blend ends as all spine and the second starts as all spine, so the switch is
    // seamless as long as the chest joint is at least 0.06 + 0.07 = 0.13 above the spine joint.
    if (y < j.spine.y + spineBlend) {
        const float t = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(j.spine.y - spineBlend, j.spine.y + spineBlend, y));
        return {DummyMesh::kHips, DummyMesh::kSpine, t};
    }
    const float t = Mathf::SmoothStep(0.0f, 1.0f, Mathf::InverseLerp(j.chest.y - chestBlend, j.chest.y + chestBlend, y));
    return {DummyMesh::kSpine, DummyMesh::kChest, t};
}

}  // namespace

std::string_view DummyMesh::BonePath(int bone) {
    // Entries stand in Bone order, so a new bone needs its path at the same position; one left out
    // at the end would compile and yield an empty path. An index out of range also gives an empty
    // view.
    static constexpr std::string_view kPaths[kBoneCount] = {
        "Hips",
        "Hips/Spine",
        "Hips/Spine/Chest",
        "Hips/Spine/Chest/Head",
        "Hips/Spine/Chest/ArmL",
        "Hips/Spine/Chest/ArmL/ArmLowL",
        "Hips/Spine/Chest/ArmL/ArmLowL/HandL",
        "Hips/Spine/Chest/ArmR",
        "Hips/Spine/Chest/ArmR/ArmLowR",
        "Hips/Spine/Chest/ArmR/ArmLowR/HandR",
        "Hips/LegL",
        "Hips/LegL/LegLowL",
        "Hips/LegL/LegLowL/FootL",
        "Hips/LegR",
        "Hips/LegR/LegLowR",
        "Hips/LegR/LegLowR/FootR",
    };
    return bone >= 0 && bone < kBoneCount ? kPaths[bone] : std::string_view{};
}

Mesh DummyMesh::Build(const Joints &j) {
    Mesh mesh;
    mesh.name = "dummy";
    SkinBuilder b(mesh);
    const Quaternion none = Quaternion::identity;

    // Trunk: a round pelvis, a softer belly and a broad chest, overlapping like padded shells.
    const float shoulderWidth = std::fabs(j.shoulder[1].x - j.shoulder[0].x);
    b.Ellipsoid(j.hips + Vector3(0.0f, -0.01f, 0.0f), {0.17f, 0.12f, 0.125f}, none, 12, 20,
                [&](const Vector3 &p, const Vector3 &, Color &, Weighting &w) { w = Trunk(j, p.y); });
    b.Ellipsoid(Vector3::Lerp(j.spine, j.chest, 0.45f), {0.165f, 0.155f, 0.118f}, none, 10, 20,
                [&](const Vector3 &p, const Vector3 &, Color &, Weighting &w) { w = Trunk(j, p.y); });
    const float chestDepth = 0.128f, chestHeight = 0.175f;
    // The chest stops 0.02 short of each shoulder joint, where the 0.058 cap of the upper arm
    // covers the gap. Shoulders must be more than 0.04 apart for its width to stay positive.
    const Vector3 chestCentre(j.chest.x, 0.5f * (j.chest.y + j.shoulder[0].y) - 0.005f, j.chest.z);
    b.Ellipsoid(chestCentre, {0.5f * shoulderWidth - 0.02f, chestHeight, chestDepth}, none, 14, 24,
                [&](const Vector3 &p, const Vector3 &, Color &, Weighting &w) { w = Trunk(j, p.y); });

    // Neck and the round head with its face toward +z.
    const Vector3 headCentre = j.head + Vector3(0.0f, 0.125f, 0.005f);
    const float headRadius = 0.125f;
    // The neck runs from inside the chest to inside the head. With a blend of 0.5 it is half chest
    // at the bottom and all head from its middle up, the child being the head again.
    b.Limb(j.head + Vector3(0.0f, -0.05f, 0.0f), j.head + Vector3(0.0f, 0.06f, 0.0f), 0.048f, 0.045f, 0.0f, 10,
           Along(kChest, kHead, kHead, 0.5f));
    b.Ellipsoid(headCentre, {headRadius, headRadius * 1.02f, headRadius}, none, 18, 28,
                [&](const Vector3 &, const Vector3 &, Color &, Weighting &w) { w = {kHead, kHead, 0.0f}; });
    // Gives a point on a sphere around the head centre; a negative lift sinks it below the
    // surface.
    auto onHead = [&](float yawDegrees, float pitchDegrees, float lift) {
        const Quaternion q = Quaternion::Euler(-pitchDegrees, yawDegrees, 0.0f);
        return headCentre + q * Vector3::forward * (headRadius + lift);
    };
    for (int side = 0; side < kSides; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const Vector3 eye = onHead(20.0f * s, 12.0f, -0.004f);
        // The eye's centre is 0.004 under the surface and its thinnest radius, 0.012, points
        // outward, so about 0.008 of it stands out.
        b.Ellipsoid(eye, {0.016f, 0.022f, 0.012f}, Quaternion::LookRotation(eye - headCentre), 6, 10,
                    [&](const Vector3 &, const Vector3 &, Color &c, Weighting &w) {
                        c = kInk;
                        w = {kHead, kHead, 0.0f};
                    });
        // The classic quartered marks on both temples.
        const Vector3 temple = headCentre + Vector3(s * (headRadius + 0.002f), 0.015f, -0.01f);
        // The mark faces straight away from the head's centre, and the small sideways offset above
        // keeps it clear of the skin beneath.
        b.Target(temple, temple - headCentre, 0.045f, kHead);
    }
    std::vector<Vector3> smile;
    for (int k = 0; k <= 12; ++k) {
        // x goes from −1 to 1 in 13 points. The middle lies at pitch −22 and the corners at −22 +
        // 9 = −13, which turns them up.
        const float x = -1.0f + k / 6.0f;
        smile.push_back(onHead(32.0f * x, -22.0f + 9.0f * x * x, 0.001f));
    }
    b.Stroke(smile, 0.0065f, kInk, kHead);
    // A mark on the chest, as crash-test dummies wear for the cameras.
    const float markLift = 0.03f;
    // Solves the chest ellipsoid for its depth at the mark's height: 0.128 × √(1 − (0.03 /
    // 0.175)²) ≈ 0.126, plus 0.003 to lie in front of the skin.
    const Vector3 chestFront =
        chestCentre + Vector3(0.0f, markLift, chestDepth * std::sqrt(1.0f - (markLift / chestHeight) * (markLift / chestHeight)) + 0.003f);
    b.Target(chestFront, Vector3::forward, 0.05f, kChest);

    // Arms: upper arm, forearm and a mitten hand.
    const int arm[kSides] = {kArmL, kArmR}, armLow[kSides] = {kArmLowL, kArmLowR}, hand[kSides] = {kHandL, kHandR};
    const int leg[kSides] = {kLegL, kLegR}, legLow[kSides] = {kLegLowL, kLegLowR}, foot[kSides] = {kFootL, kFootR};
    for (int side = 0; side < kSides; ++side) {
        b.Limb(j.shoulder[side], j.elbow[side], 0.058f, 0.047f, 0.08f, 14, Along(kChest, arm[side], armLow[side]));
        // The forearm starts at 0.046, just inside the upper arm's 0.047 end, so the two surfaces
        // at the elbow do not coincide. Knees do the same with 0.062 in 0.064.
        b.Limb(j.elbow[side], j.wrist[side], 0.046f, 0.037f, 0.06f, 12, Along(arm[side], armLow[side], hand[side]));
        const Vector3 palm = j.wrist[side] + Vector3(0.0f, -0.065f, 0.005f);
        b.Ellipsoid(palm, {0.036f, 0.07f, 0.048f}, none, 8, 12,
                    [&](const Vector3 &p, const Vector3 &, Color &, Weighting &w) {
                        // The hand's share grows from one half at the wrist, as at the forearm's
                        // end, to all at 0.05 below it. The range runs downward because the arms
                        // hang along −y.
                        const float t = Mathf::InverseLerp(j.wrist[side].y, j.wrist[side].y - 0.05f, p.y);
                        w = {armLow[side], hand[side], 0.5f + 0.5f * t};
                    });
        // Legs: thigh, shin and a rounded shoe with a dark sole.
        b.Limb(j.hip[side], j.knee[side], 0.08f, 0.064f, 0.07f, 16, Along(kHips, leg[side], legLow[side]));
        b.Limb(j.knee[side], j.ankle[side], 0.062f, 0.046f, 0.07f, 14, Along(leg[side], legLow[side], foot[side]));
        // The shoe reaches from 0.002 to about the ankle: an ankle at 0.09 gives soleY 0.045 and a
        // top at 0.092. This and the sole's colour limit take y = 0 as the floor, so the joints
        // must be given in such a space.
        const float soleY = std::max(j.ankle[side].y * 0.5f, 0.035f);
        const Vector3 shoe(j.ankle[side].x, soleY + 0.002f, j.ankle[side].z + 0.05f);
        b.Ellipsoid(shoe, {0.056f, soleY, 0.125f}, none, 8, 16,
                    [&](const Vector3 &p, const Vector3 &, Color &c, Weighting &w) {
                        if (p.y < 0.018f) c = kSole;
                        const float t = Mathf::InverseLerp(j.ankle[side].y + 0.01f, j.ankle[side].y - 0.03f, p.y);
                        w = {legLow[side], foot[side], 0.5f + 0.5f * t};
                    });
    }
    return mesh;
}

}  // namespace arena
