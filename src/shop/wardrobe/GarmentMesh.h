#pragma once

#include "platform/data/TypeInfoFwd.h"
#include "platform/geometry/Mesh.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/puppet/DummyMesh.h"

#include <span>
#include <string>
#include <vector>

namespace arena {

/// Where on the dummy a garment shell lies.
/// - Trunk: the pelvis, belly and chest between two heights (0 the bottom of the pelvis, 1 the shoulders).
/// - Neck, UpperArms, Forearms, Thighs, Shins: a span along the bone (0 at its joint, 1 at the next);
///   the limbs come in pairs. A span from 0 also covers the joint's ball, one to 1 the far one.
/// - HeadTop: the head from the crown (0) down toward the chin (1); a cap, helmet or hood.
/// - Feet: the whole shoe shape.
/// - Cape, ScarfTail: loose sheets, hung on the extra bones of the garment's chain.
enum class GarmentRegion { Trunk, Neck, HeadTop, UpperArms, Forearms, Thighs, Shins, Feet, Cape, ScarfTail };

inline std::span<const EnumEntry> EnumEntries(GarmentRegion *) {
    static const EnumEntry e[] = {{"Trunk", 0},  {"Neck", 1},   {"HeadTop", 2}, {"UpperArms", 3}, {"Forearms", 4},
                                  {"Thighs", 5}, {"Shins", 6},  {"Feet", 7},    {"Cape", 8},      {"ScarfTail", 9}};
    return e;
}

/// One piece of cloth of a garment: the dummy's own shape over `region`, pushed out by `thickness`.
struct GarmentShell {
    GarmentRegion region = GarmentRegion::Trunk;
    float from = 0.0f, to = 1.0f;      // the span covered (see GarmentRegion); snapped to the shape's rings
    float thickness = 0.012f;          // m off the skin
    Color color = Color(0.20f, 0.45f, 0.85f);
    Color secondColor = Color(0, 0, 0, 0);  // when opaque: `stripes` stripes, or with none a band at each hem
                                            // (cuffs, waistband; a shoe's sole; a cap's rim and brim)
    int stripes = 0;
    float brim = 0.0f;                 // HeadTop: m the brim sticks out past the cloth
    float brimAngle = 360.0f;          // HeadTop: degrees around the head the brim spans, centred on the face
    float opening = 0.0f;              // HeadTop: degrees of the face left open (a hood)
    float length = 0.8f, width = 0.45f;  // Cape and ScarfTail, m

    bool loose() const { return region == GarmentRegion::Cape || region == GarmentRegion::ScarfTail; }

    struct Fault {
        std::string field, message;
    };
    /// What makes no sense about it (empty when it is fine).
    std::vector<Fault> Faults() const;

    static void Describe(TypeInfo<GarmentShell> &t);
};

/// Garment meshes: the dummy's shapes over the shells' regions, with each point's own bone weights, so
/// that skinned with the dummy's bones a garment stays just outside the body at every pose.
/// Weighted to the 16 bones of DummyMesh::Bone, then the chain's (16, 17, ...) for the loose shells.
class GarmentMesh {
public:
    /// Which of the dummy's vertices a garment vertex lies over: `index` into the part's grid of
    /// DummyMesh::Build's mesh (from its Layout); part Count for the loose cloth and brims.
    struct Cover {
        DummyMesh::Part part = DummyMesh::Part::Count;
        std::uint32_t index = 0;
    };
    struct Built {
        Mesh mesh;
        std::vector<Cover> covers;  // one per vertex
    };

    /// Builds around `joints`; `chain` holds the loose bones' places at the bind pose, top first, in the
    /// joints' space. Shells with faults are skipped, and loose ones when the chain is empty.
    static Built Build(const DummyMesh::Joints &joints, const std::vector<GarmentShell> &shells,
                       const std::vector<Vector3> &chain);
};

}  // namespace arena
