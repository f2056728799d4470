#include "shop/wardrobe/GarmentMesh.h"

#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/puppet/SkinBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <utility>

namespace arena {

namespace {

using skin::Shape;
using skin::Weighting;
using Part = DummyMesh::Part;

constexpr float kPi = Mathf::PI;
constexpr float kHemInset = 0.15f;  // of the thickness: where a hem turns in, just off the skin
constexpr int kLooseRows = 12, kLooseColumns = 6;

/// A span of one shape's rings, and of its segments when the shell leaves some open.
struct Patch {
    Part part;
    int firstRing, lastRing;
    std::vector<bool> column;  // per segment: covered
};

struct Point {
    Vector3 p, n;
    Color c;
    Weighting w;
};

Point At(const Shape &shape, int ring, int segment) {
    Point q;
    q.c = skin::kBody;
    shape.surface(static_cast<float>(ring) / shape.rings, static_cast<float>(segment) / shape.segments, q.p, q.n, q.c, q.w);
    q.n.Normalize();
    return q;
}

/// The limb ring nearest `place` along the bone, among the tube's own rings.
int NearestRing(const Shape &limb, float place) {
    int best = skin::Limb::kCapRings;
    for (int i = skin::Limb::kCapRings; i <= skin::Limb::kCapRings + skin::Limb::kBodyRings; ++i)
        if (std::fabs(limb.along[static_cast<size_t>(i)] - place) < std::fabs(limb.along[static_cast<size_t>(best)] - place)) best = i;
    return best;
}

bool Opaque(const Color &c) { return c.a > 0.0f; }

class Tailor {
public:
    Tailor(const DummyMesh::Joints &j, GarmentMesh::Built &out) : m_j(j), m_shape(j), m_out(out), m_b(out.mesh) {}

    void Shell(const GarmentShell &s, const std::vector<Vector3> &chain) {
        m_shell = &s;
        switch (s.region) {
        case GarmentRegion::Trunk: Trunk(s); break;
        case GarmentRegion::Neck: Limbs(s, {Part::Neck}); break;
        case GarmentRegion::UpperArms: Limbs(s, {Part::UpperArmL, Part::UpperArmR}); break;
        case GarmentRegion::Forearms: Limbs(s, {Part::ForearmL, Part::ForearmR}); break;
        case GarmentRegion::Thighs: Limbs(s, {Part::ThighL, Part::ThighR}); break;
        case GarmentRegion::Shins: Limbs(s, {Part::ShinL, Part::ShinR}); break;
        case GarmentRegion::Feet:
            for (Part p : {Part::ShoeL, Part::ShoeR}) Cover({p, 0, m_shape[p].rings, {}});
            break;
        case GarmentRegion::HeadTop: HeadTop(s); break;
        case GarmentRegion::Cape: Cape(s, chain); break;
        case GarmentRegion::ScarfTail: ScarfTail(s, chain); break;
        }
    }

private:
    // The covering kinds: rings of the dummy's shapes, pushed out.

    void Trunk(const GarmentShell &s) {
        const Shape &pelvis = m_shape[Part::Pelvis];
        const float bottom = At(pelvis, pelvis.rings, 0).p.y;
        const float top = m_shape.chestCentre.y + m_shape.chestHeight;
        const float y0 = Mathf::Lerp(bottom, top, s.from) - 1e-4f, y1 = Mathf::Lerp(bottom, top, s.to) + 1e-4f;
        m_trunkSpan = {y0, y1};
        for (Part part : {Part::Pelvis, Part::Belly, Part::Chest}) {
            const Shape &shape = m_shape[part];
            int first = -1, last = -1;  // rings run down from the top pole
            for (int i = 0; i <= shape.rings; ++i) {
                const float y = At(shape, i, 0).p.y;
                if (y < y0 || y > y1) continue;
                if (first < 0) first = i;
                last = i;
            }
            if (first >= 0 && last > first) Cover({part, first, last, {}});
        }
    }

    void Limbs(const GarmentShell &s, std::initializer_list<Part> parts) {
        for (Part part : parts) {
            const Shape &shape = m_shape[part];
            const int first = s.from <= 0.0f ? 0 : NearestRing(shape, s.from);
            const int last = s.to >= 1.0f ? shape.rings : NearestRing(shape, s.to);
            if (last > first) Cover({part, first, last, {}});
        }
    }

    void HeadTop(const GarmentShell &s) {
        const Shape &head = m_shape[Part::Head];
        const int first = static_cast<int>(std::lround(s.from * head.rings));
        const int last = std::max(first + 1, static_cast<int>(std::lround(s.to * head.rings)));
        Patch patch{Part::Head, first, std::min(last, head.rings), {}};
        if (s.opening > 0.0f) {
            // Segment k spans φ = 2π k / segments ..; the face looks along +z, at φ = π / 2.
            patch.column.resize(static_cast<size_t>(head.segments));
            for (int k = 0; k < head.segments; ++k) {
                const float phi = (k + 0.5f) * 2.0f * kPi / head.segments;
                patch.column[static_cast<size_t>(k)] = std::fabs(Mathf::DeltaAngle(phi * Mathf::Rad2Deg, 90.0f)) > 0.5f * s.opening;
            }
        }
        const std::vector<std::uint32_t> rim = Cover(patch);
        if (s.brim > 0.0f && patch.lastRing < head.rings) Brim(s, patch, rim);
    }

    /// The cloth over `patch`: its own grid, a hem at each open edge. Returns the last ring's vertices.
    std::vector<std::uint32_t> Cover(const Patch &patch) {
        const Shape &shape = m_shape[patch.part];
        const int row = shape.segments + 1;
        auto covered = [&](int k) { return patch.column.empty() || patch.column[static_cast<size_t>((k + shape.segments) % shape.segments)]; };
        const bool openStart = patch.firstRing > 0, openEnd = patch.lastRing < shape.rings;
        const std::uint32_t first = m_b.vertexCount();
        const int span = patch.lastRing - patch.firstRing;
        for (int i = patch.firstRing; i <= patch.lastRing; ++i)
            for (int k = 0; k <= shape.segments; ++k) {
                const Point q = At(shape, i, k);
                // Stripes run round the whole trunk by height, across its overlapping shells alike.
                const bool trunk = patch.part == Part::Pelvis || patch.part == Part::Belly || patch.part == Part::Chest;
                const float along = trunk ? Mathf::InverseLerp(m_trunkSpan.first, m_trunkSpan.second, q.p.y)
                                          : static_cast<float>(i - patch.firstRing) / span;
                Emit(q, Lift(patch.part, q), Paint(patch.part, q, along, (openStart && i - patch.firstRing < 2) || (openEnd && patch.lastRing - i < 2)),
                     {patch.part, static_cast<std::uint32_t>(i * row + k)});
            }
        auto v = [&](int i, int k) { return first + static_cast<std::uint32_t>((i - patch.firstRing) * row + k); };
        for (int i = patch.firstRing; i < patch.lastRing; ++i)
            for (int k = 0; k < shape.segments; ++k) {
                if (!covered(k)) continue;
                m_b.Triangle(v(i, k), v(i + 1, k), v(i, k + 1));
                m_b.Triangle(v(i, k + 1), v(i + 1, k), v(i + 1, k + 1));
            }
        // Hems: where the cloth stops on the skin it turns in, so no one sees under it.
        for (int k = 0; k < shape.segments; ++k) {
            if (!covered(k)) continue;
            const int in = patch.firstRing + 1, back = patch.lastRing - 1;
            if (openStart) Hem(patch.part, shape, {patch.firstRing, k}, {patch.firstRing, k + 1}, {in, k}, {in, k + 1});
            if (openEnd) Hem(patch.part, shape, {patch.lastRing, k}, {patch.lastRing, k + 1}, {back, k}, {back, k + 1});
            if (!covered(k - 1))
                for (int i = patch.firstRing; i < patch.lastRing; ++i) Hem(patch.part, shape, {i, k}, {i + 1, k}, {i, k + 1}, {i + 1, k + 1});
            if (!covered(k + 1))
                for (int i = patch.firstRing; i < patch.lastRing; ++i) Hem(patch.part, shape, {i, k + 1}, {i + 1, k + 1}, {i, k}, {i + 1, k});
        }
        std::vector<std::uint32_t> last;
        for (int k = 0; k <= shape.segments; ++k) last.push_back(v(patch.lastRing, k));
        return last;
    }

    /// How far the cloth stands off the skin at `q`: a shoe's sole is kept thin so it stays on the ground.
    float Lift(Part part, const Point &q) const {
        const float t = m_shell->thickness;
        if (part == Part::ShoeL || part == Part::ShoeR) return t * Mathf::Lerp(1.0f, 0.2f, Mathf::Clamp01(-q.n.y * 1.5f));
        return t;
    }

    Color Paint(Part part, const Point &q, float along, bool nearHem) const {
        const GarmentShell &s = *m_shell;
        if (!Opaque(s.secondColor)) return s.color;
        if (s.stripes > 0) {
            const int band = static_cast<int>(std::floor(along * (2 * s.stripes + 1)));
            return band % 2 == 1 ? s.secondColor : s.color;
        }
        if (part == Part::ShoeL || part == Part::ShoeR) return q.p.y < m_shape.soleTop + 0.012f ? s.secondColor : s.color;
        return nearHem ? s.secondColor : s.color;
    }

    void Emit(const Point &q, float lift, const Color &c, GarmentMesh::Cover cover) {
        m_b.Vertex(q.p + q.n * lift, q.n, c, q.w);
        m_out.covers.push_back(cover);
    }

    /// A strip turning in under the edge from grid point `from` to `to` (ring, segment); `fromIn` and `toIn`
    /// are their neighbours on the covered side.
    using GridPoint = std::pair<int, int>;
    void Hem(Part part, const Shape &shape, GridPoint from, GridPoint to, GridPoint fromIn, GridPoint toIn) {
        const int row = shape.segments + 1;
        const auto [i0, k0] = from;
        const auto [i1, k1] = to;
        const Point a = At(shape, i0, k0), b = At(shape, i1, k1);
        // Both neighbours, so the way out stays across the edge where one end sits on a pole.
        Vector3 out = Vector3::Lerp(a.p, b.p, 0.5f) -
                      Vector3::Lerp(At(shape, fromIn.first, fromIn.second).p, At(shape, toIn.first, toIn.second).p, 0.5f);
        const Vector3 n = (a.n + b.n).normalized();
        out = (out - n * Vector3::Dot(out, n)).normalized();
        const Color c = Paint(part, a, 0.0f, true);
        const std::uint32_t base = m_b.vertexCount();
        for (const auto &[q, i, k] : {std::tuple{a, i0, k0}, std::tuple{b, i1, k1}}) {
            const GarmentMesh::Cover cover{part, static_cast<std::uint32_t>(i * row + k)};
            Emit({q.p, out, c, q.w}, 0.0f, c, cover);  // placed below, along the skin's normal
            m_out.mesh.vertices.back() = q.p + q.n * Lift(part, q);
            Emit({q.p, out, c, q.w}, 0.0f, c, cover);
            m_out.mesh.vertices.back() = q.p + q.n * (Lift(part, q) * kHemInset);
        }
        m_b.Triangle(base, base + 1, base + 2);
        m_b.Triangle(base + 2, base + 1, base + 3);
    }

    /// A flat brim round the cap's lower edge, two-sided, tapering off at the ends of a part brim.
    void Brim(const GarmentShell &s, const Patch &patch, const std::vector<std::uint32_t> &rim) {
        const Shape &head = m_shape[Part::Head];
        const Weighting w{DummyMesh::kHead, DummyMesh::kHead, 0.0f};
        const Color c = Opaque(s.secondColor) ? s.secondColor : s.color;
        const float half = 0.5f * std::min(s.brimAngle, 360.0f);
        std::vector<std::array<std::uint32_t, 4>> ring;  // top inner, top outer, under inner, under outer
        std::vector<bool> inArc;
        for (int k = 0; k <= head.segments; ++k) {
            const float phi = 2.0f * kPi * k / head.segments;
            const float off = std::fabs(Mathf::DeltaAngle(phi * Mathf::Rad2Deg, 90.0f));
            const float reach = half >= 180.0f ? 1.0f : std::sqrt(std::max(0.0f, 1.0f - (off / half) * (off / half)));
            inArc.push_back(half >= 180.0f || off < half);
            const Vector3 edge = m_out.mesh.vertices[rim[static_cast<size_t>(k)]];
            Vector3 out = edge - m_shape.headCentre;
            out.y = 0.0f;
            out.Normalize();
            const Vector3 tip = edge + out * (s.brim * reach) - Vector3::up * (0.2f * s.brim * reach);
            const Vector3 under = -Vector3::up * (0.6f * s.thickness);
            const Vector3 up = (Vector3::up + out * 0.2f).normalized();
            ring.push_back({m_b.Vertex(edge, up, c, w), m_b.Vertex(tip, up, c, w), m_b.Vertex(edge + under, -up, c, w),
                            m_b.Vertex(tip + under, -up, c, w)});
            for (int n = 0; n < 4; ++n) m_out.covers.push_back({});
        }
        for (int k = 0; k < head.segments; ++k) {
            if (!inArc[static_cast<size_t>(k)] && !inArc[static_cast<size_t>(k + 1)]) continue;
            const auto &a = ring[static_cast<size_t>(k)], &b = ring[static_cast<size_t>(k + 1)];
            for (int face = 0; face < 2; ++face) {
                const int o = 2 * face;
                m_b.Triangle(a[o], a[o + 1], b[o]);
                m_b.Triangle(b[o], a[o + 1], b[o + 1]);
            }
        }
        (void)patch;
    }

    // The loose kinds: sheets weighted down a chain of extra bones.

    /// Weights at height `y` of a sheet whose top row (at `top`) moves with the chest.
    static Weighting Chain(const std::vector<Vector3> &chain, float top, float y) {
        int above = DummyMesh::kChest;
        float aboveY = top;
        for (size_t k = 0; k < chain.size(); ++k) {
            const int bone = DummyMesh::kBoneCount + static_cast<int>(k);
            const float by = chain[k].y;
            if (y >= by) {
                const float span = aboveY - by;
                return {above, bone, span > 1e-5f ? Mathf::Clamp01((aboveY - y) / span) : 1.0f};
            }
            above = bone;
            aboveY = by;
        }
        return {above, above, 0.0f};
    }

    /// The trunk's front (+1) or back (−1) surface at (x, y), the farthest of its shells; NaN off them all.
    float TrunkSurface(float x, float y, float sideSign) const {
        float best = std::numeric_limits<float>::quiet_NaN();
        for (Part part : {Part::Pelvis, Part::Belly, Part::Chest}) {
            const Shape &shape = m_shape[part];
            // The shells are upright ellipsoids: read their centre and radii off their poles and equator.
            const Point top = At(shape, 0, 0), bottom = At(shape, shape.rings, 0);
            const Vector3 centre = Vector3::Lerp(top.p, bottom.p, 0.5f);
            const float ry = 0.5f * (top.p.y - bottom.p.y);
            const float rx = At(shape, shape.rings / 2, 0).p.x - centre.x;
            const float rz = At(shape, shape.rings / 2, shape.segments / 4).p.z - centre.z;
            const float dx = (x - centre.x) / rx, dy = (y - centre.y) / ry;
            const float inside = 1.0f - dx * dx - dy * dy;
            if (inside <= 0.0f) continue;
            const float z = centre.z + sideSign * rz * std::sqrt(inside);
            if (std::isnan(best) || (sideSign > 0.0f ? z > best : z < best)) best = z;
        }
        return best;
    }

    /// A two-sided sheet: `place(u, v)` (u down, v across, 0..1) gives a point of its side toward the body.
    void Sheet(const std::vector<Vector3> &chain, float top, const std::function<Vector3(float u, float v)> &place,
               const Vector3 &towardBody) {
        const GarmentShell &s = *m_shell;
        for (int face = 0; face < 2; ++face) {
            const Vector3 n = face == 0 ? towardBody : -towardBody;
            const Vector3 shift = face == 0 ? Vector3::zero : -towardBody * s.thickness;
            const std::uint32_t first = m_b.vertexCount();
            for (int r = 0; r <= kLooseRows; ++r)
                for (int c = 0; c <= kLooseColumns; ++c) {
                    const float u = static_cast<float>(r) / kLooseRows, v = static_cast<float>(c) / kLooseColumns;
                    const Vector3 p = place(u, v) + shift;
                    Color colour = s.color;
                    if (Opaque(s.secondColor)) {
                        const bool second = s.stripes > 0 ? static_cast<int>(std::floor(u * (2 * s.stripes + 1))) % 2 == 1 : r == kLooseRows;
                        if (second) colour = s.secondColor;
                    }
                    m_b.Vertex(p, n, colour, Chain(chain, top, p.y));
                    m_out.covers.push_back({});
                }
            const int row = kLooseColumns + 1;
            for (int r = 0; r < kLooseRows; ++r)
                for (int c = 0; c < kLooseColumns; ++c) {
                    const std::uint32_t a = first + static_cast<std::uint32_t>(r * row + c), b = a + 1,
                                        d = a + static_cast<std::uint32_t>(row), e = d + 1;
                    m_b.Triangle(a, d, b);
                    m_b.Triangle(b, d, e);
                }
        }
    }

    void Cape(const GarmentShell &s, const std::vector<Vector3> &chain) {
        // From the shoulder line down, hanging straight behind the farthest point of the back, but drawn in
        // to the shoulder blades at the top.
        const float top = m_j.shoulder[0].y - 0.01f, bottom = top - s.length;
        const float cx = m_j.chest.x, half = 0.5f * s.width;
        float back = 0.0f;
        for (float y = bottom; y <= top; y += 0.02f) {
            const float z = TrunkSurface(cx, y, -1.0f);
            if (!std::isnan(z)) back = std::min(back, z);
        }
        back -= 0.025f;
        Sheet(chain, top, [&](float u, float v) {
            const float x = cx + (v * 2.0f - 1.0f) * half, y = Mathf::Lerp(top, bottom, u);
            float z = back;
            const float atTop = TrunkSurface(x, top, -1.0f);
            if (!std::isnan(atTop)) z = Mathf::Lerp(std::min(atTop - 0.02f, back + 0.02f), back, Mathf::SmoothStep(0.0f, 1.0f, Mathf::Clamp01(u / 0.25f)));
            return Vector3(x, y, z);
        }, Vector3::forward);
    }

    void ScarfTail(const GarmentShell &s, const std::vector<Vector3> &chain) {
        // From the side of the neck down the front of the chest, lying on it.
        const float top = m_j.head.y - 0.03f, bottom = top - s.length;
        const float cx = m_j.head.x + 0.06f, half = 0.5f * s.width;
        Sheet(chain, top, [&](float u, float v) {
            const float x = cx + (v * 2.0f - 1.0f) * half, y = Mathf::Lerp(top, bottom, u);
            const float surface = TrunkSurface(x, y, 1.0f);
            const float z = std::isnan(surface) ? m_j.chest.z + m_shape.chestDepth : surface;
            return Vector3(x, y, z + 0.02f + s.thickness);
        }, -Vector3::forward);
    }

    const DummyMesh::Joints &m_j;
    const skin::DummyShapes m_shape;
    GarmentMesh::Built &m_out;
    skin::SkinBuilder m_b;
    const GarmentShell *m_shell = nullptr;
    std::pair<float, float> m_trunkSpan{0.0f, 1.0f};  // the trunk shell's heights
};

}  // namespace

std::vector<GarmentShell::Fault> GarmentShell::Faults() const {
    std::vector<Fault> f;
    const bool covering = !loose() && region != GarmentRegion::Feet;
    if (covering) {
        if (from < 0.0f || from > 1.0f) f.push_back({"from", "must be 0..1"});
        if (to < 0.0f || to > 1.0f) f.push_back({"to", "must be 0..1"});
        if (to <= from) f.push_back({"to", "must be above from: the shell would cover nothing"});
    }
    if (!(thickness > 0.0f) || thickness > 0.1f) f.push_back({"thickness", "must be above 0 and at most 0.1 m"});
    if (stripes < 0 || stripes > 20) f.push_back({"stripes", "must be 0..20"});
    if (brim < 0.0f || brim > 0.3f) f.push_back({"brim", "must be 0..0.3 m"});
    if (brim > 0.0f && region != GarmentRegion::HeadTop) f.push_back({"brim", "only a HeadTop has a brim"});
    if (brimAngle <= 0.0f || brimAngle > 360.0f) f.push_back({"brimAngle", "must be above 0 and at most 360 degrees"});
    if (opening < 0.0f || opening >= 360.0f) f.push_back({"opening", "must be 0 up to (not including) 360 degrees"});
    if (opening > 0.0f && region != GarmentRegion::HeadTop) f.push_back({"opening", "only a HeadTop leaves the face open"});
    if (loose()) {
        if (!(length > 0.0f) || length > 2.0f) f.push_back({"length", "must be above 0 and at most 2 m"});
        if (!(width > 0.0f) || width > 1.5f) f.push_back({"width", "must be above 0 and at most 1.5 m"});
    }
    return f;
}

void GarmentShell::Describe(TypeInfo<GarmentShell> &t) {
    t.Field("region", &GarmentShell::region)
        .Field("from", &GarmentShell::from)
        .Field("to", &GarmentShell::to)
        .Field("thickness", &GarmentShell::thickness)
        .Field("color", &GarmentShell::color)
        .Field("secondColor", &GarmentShell::secondColor)
        .Field("stripes", &GarmentShell::stripes)
        .Field("brim", &GarmentShell::brim)
        .Field("brimAngle", &GarmentShell::brimAngle)
        .Field("opening", &GarmentShell::opening)
        .Field("length", &GarmentShell::length)
        .Field("width", &GarmentShell::width);
}

GarmentMesh::Built GarmentMesh::Build(const DummyMesh::Joints &joints, const std::vector<GarmentShell> &shells,
                                      const std::vector<Vector3> &chain) {
    Built out;
    out.mesh.name = "garment";
    Tailor tailor(joints, out);
    for (const GarmentShell &s : shells) {
        if (!s.Faults().empty() || (s.loose() && chain.empty())) continue;
        tailor.Shell(s, chain);
    }
    return out;
}

ARENA_DESCRIBED(GarmentShell)

}  // namespace arena
