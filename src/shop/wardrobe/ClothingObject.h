#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/EnumEntry.h"
#include "platform/data/TypeInfoFwd.h"

#include <span>
#include <string_view>
#include <vector>

namespace arena {

class ProfileHandler;
class Transform;

/// The slot a piece of clothing takes on the dummy; one piece per slot.
enum class clothing_category { body = 0, hips_legs = 1, foots = 2, head = 3 };
/// The dummy's bone a piece hangs from. Every value but Root is also the tag of the dummy's bone of
/// that name.
enum class parent_bone {
    Root = 0, Hips = 1, Spine = 2, ArmR = 3, ArmLowR = 4, ArmL = 5, ArmLowL = 6,
    LegR = 7, LegLowR = 8, FootR = 9, LegL = 10, LegLowL = 11, FootL = 12, Chest = 13, Head = 14
};

inline std::span<const EnumEntry> EnumEntries(clothing_category *) {
    static const EnumEntry e[] = {{"body", 0}, {"hips_legs", 1}, {"foots", 2}, {"head", 3}};
    return e;
}
inline std::span<const EnumEntry> EnumEntries(parent_bone *) {
    static const EnumEntry e[] = {{"Root", 0},    {"Hips", 1},   {"Spine", 2},    {"ArmR", 3},  {"ArmLowR", 4},
                                  {"ArmL", 5},    {"ArmLowL", 6}, {"LegR", 7},    {"LegLowR", 8}, {"FootR", 9},
                                  {"LegL", 10},   {"LegLowL", 11}, {"FootL", 12}, {"Chest", 13}, {"Head", 14}};
    return e;
}

/// Every slot, in order.
inline constexpr clothing_category kClothingSlots[] = {clothing_category::body, clothing_category::hips_legs,
                                                       clothing_category::foots, clothing_category::head};

/// The name of a value, which is also the tag the dummy's bone carries ("" for Root).
std::string_view ParentBoneTag(parent_bone bone);

/// On the root of every piece of clothing. When the copy starts it registers with the wardrobe under
/// its category and hangs itself on its bone of the dummy, keeping its pose; the template's first child
/// (the skeleton the piece was modelled on) goes. Taking the piece off removes whatever it put in the
/// dummy's hierarchy too.
class ClothingObject : public Component {
public:
    clothing_category ClothingCategory = clothing_category::body;
    parent_bone ParentBone = parent_bone::Hips;
    std::vector<Ref<Transform>> childs;  // every active transform of the piece at start, its root included
    Ref<ProfileHandler> profileHandler;

    /// Takes the piece off: its own "ClothingDestroy" first, then every part it had, then the root.
    void DestroyClothingObjects();

    void Start() override;
    void OnDebugGui() override;

    static void Describe(TypeInfo<ClothingObject> &t);

private:
    void AttachToDummy();
};

}  // namespace arena
