// A piece of clothing's data is checked when it loads: every bone its skin is bound to must be named like
// a bone of the dummy's skeleton or like one of the piece's own extra bones (the fault names the rest),
// and a piece must name the skinned mesh it puts on the dummy.
#include "platform/data/LoadFault.h"
#include "platform/graphics/GraphicsComponents.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsComponents.h"
#include "shop/ShopComponents.h"
#include "support/ScratchData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arena {
namespace {

struct Case {
    const char *name;
    const char *clothing;  // the clothing component(s) of the piece
    std::vector<const char *> faulted;  // each must be in the faults
    std::vector<const char *> clean;    // none may be
};

TEST(ClothingData, BonesTheDummyLacksAreFaultsNamingThem) {
    RegisterGraphicsComponents();
    RegisterPhysicsComponents();
    RegisterShopComponents();
    const Case cases[] = {
        {"named like the dummy's", R"({ "type": "SkinnedMeshClothing", "targetSkinnedMesh": { "ref": ".", "component": "SkinnedMeshRenderer" } })",
         {}, {"Hips", "Tail", "Fin"}},
        {"strangers", R"({ "type": "SkinnedMeshClothing", "targetSkinnedMesh": { "ref": ".", "component": "SkinnedMeshRenderer" } })",
         {"\"Tail\"", "\"Fin\"", "neither bones of the dummy's skeleton"}, {"\"Hips\""}},
        {"an extra bone is its own",
         R"({ "type": "ClothingExtraBones", "targetSkinnedMesh": { "ref": ".", "component": "SkinnedMeshRenderer" }, "extraBones": ["Bones/Tail"] })",
         {"\"Fin\""}, {"\"Tail\"", "\"Hips\""}},
        {"no mesh", R"({ "type": "SkinnedMeshClothing" })", {"targetSkinnedMesh", "names no skinned mesh"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool strangers = std::string(c.name) != "named like the dummy's";
        const std::string bones = strangers ? R"(["Bones/Hips", "Bones/Tail", "Bones/Fin"])" : R"(["Bones/Hips", "Bones/Spine"])";
        ScratchData data("clothing");
        data.Write("templates/piece.json", std::string(R"({ "name": "Piece", "components": [
              { "type": "ClothingObject", "ClothingCategory": "body", "ParentBone": "Spine" },
              { "type": "SkinnedMeshRenderer", "bones": )") + bones + R"( },
              )" + c.clothing + R"( ],
            "children": [ { "name": "Bones", "children": [
              { "name": "Hips" }, { "name": "Spine" }, { "name": "Tail" }, { "name": "Fin" } ] } ] })");
        Scene scene;
        LoadFaults faults;
        data.Load(scene, R"({ "template": "piece" })", faults);
        const std::string text = ScratchData::Joined(faults);
        for (const char *expected : c.faulted) EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
        for (const char *absent : c.clean) EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in\n" << text;
        if (c.faulted.empty()) {
            EXPECT_TRUE(faults.empty()) << text;
        }
    }
}

}  // namespace
}  // namespace arena
