// Scene data the explosives refuse: each fault names the component and field it is in, and the same
// objects with that one fault mended load clean.
#include "app/HeadlessRunner.h"
#include "platform/core/Scene.h"
#include "platform/data/LoadFault.h"
#include "support/ScratchData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace arena {
namespace {

struct FaultCase {
    const char *name;
    const char *objects;   // the scene's objects, with the fault
    const char *mended;    // the same objects without it
    const char *component;
    const char *field;
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

constexpr const char *kBody = R"({ "type": "RigidBody" }, { "type": "SphereCollider", "radius": 0.1 })";

std::string Obj(const std::string &components) { return R"({ "name": "Thing", "components": [ )" + components + " ] }"; }

class ExplosiveFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        RegisterAllComponents();
        data.Write("sounds/boom.json", R"({ "layers": [ { "kind": "noise", "duration": 0.05 } ] })");
        data.Write("templates/fx/boom.json", R"({ "name": "Boom" })");
        data.Write("templates/parts/set.json", R"({ "name": "Set", "children": [ { "name": "S", "components": [ { "type": "RigidBody" } ] } ] })");
        data.Write("templates/parts/empty_set.json", R"({ "name": "Empty", "children": [ { "name": "S" } ] })");
    }
    ScratchData data{"explosive-faults"};
};

TEST_P(ExplosiveFaults, AreLoadFaultsNamingTheFieldAndTheMendedDataLoadsClean) {
    const FaultCase &c = GetParam();
    const LoadFaults faults = data.FaultsOf(c.objects);
    EXPECT_TRUE(ScratchData::Names(faults, c.component, c.field)) << ScratchData::Joined(faults);
    const LoadFaults none = data.FaultsOf(c.mended);
    EXPECT_TRUE(none.empty()) << ScratchData::Joined(none);
}

const std::string kStall = Obj(std::string(kBody) + R"(, { "type": "ExplosionCollider", "targetRadius": 2, "radiusSpeed": [[0, 2], [0.4, 0]] })");
const std::string kReach = Obj(std::string(kBody) + R"(, { "type": "ExplosionCollider", "targetRadius": 2, "radiusSpeed": [[0, 12], [0.4, 0]] })");
const std::string kNoSphere = Obj(R"({ "type": "RigidBody" }, { "type": "ExplosionCollider", "radiusSpeed": [[0, 4]] })");
const std::string kSphere = Obj(std::string(kBody) + R"(, { "type": "ExplosionCollider", "radiusSpeed": [[0, 4]] })");
const std::string kNoTrigger = Obj(std::string(kBody) + R"(, { "type": "Fuse", "blast": "fx/boom" })");
const std::string kTimer = Obj(std::string(kBody) + R"(, { "type": "Fuse", "delay": 2, "blast": "fx/boom" })");
const std::string kNoBlast = Obj(std::string(kBody) + R"(, { "type": "Fuse", "delay": 2 })");
const std::string kNoPieces = Obj(std::string(kBody) + R"(, { "type": "ExplodingObject" })");
const std::string kPieces =
    R"({ "name": "Thing", "components": [ )" + std::string(kBody) +
    R"(, { "type": "ExplodingObject", "rootParts": { "ref": "Thing/Pieces" } } ], "children": [ { "name": "Pieces", "active": false } ] })";
const std::string kC4Bodiless =
    R"({ "name": "C4", "components": [ { "type": "C4Explosive", "C4Object": { "ref": "C4/Charge" }, "explosionPrefab": "fx/boom", "throwSound": "boom" } ],
        "children": [ { "name": "Charge", "active": false, "components": [ { "type": "BoxCollider" } ] } ] })";
const std::string kC4 =
    R"({ "name": "C4", "components": [ { "type": "C4Explosive", "C4Object": { "ref": "C4/Charge" }, "explosionPrefab": "fx/boom", "throwSound": "boom" } ],
        "children": [ { "name": "Charge", "active": false, "components": [ { "type": "BoxCollider" }, { "type": "RigidBody" } ] } ] })";
const std::string kC4NoBlast =
    R"({ "name": "C4", "components": [ { "type": "C4Explosive", "C4Object": { "ref": "C4/Charge" }, "throwSound": "boom" } ],
        "children": [ { "name": "Charge", "active": false, "components": [ { "type": "BoxCollider" }, { "type": "RigidBody" } ] } ] })";
const std::string kShurikensSilent = Obj(R"({ "type": "Shurikens", "setPrefab": "parts/set" })");
const std::string kShurikens = Obj(R"({ "type": "Shurikens", "setPrefab": "parts/set", "throwSound": "boom" })");
const std::string kShurikensEmpty = Obj(R"({ "type": "Shurikens", "setPrefab": "parts/empty_set", "throwSound": "boom" })");

INSTANTIATE_TEST_SUITE_P(
    Explosives, ExplosiveFaults,
    ::testing::Values(FaultCase{"CurveNeverReachesTheRadius", kStall.c_str(), kReach.c_str(), "ExplosionCollider", "radiusSpeed"},
                      FaultCase{"NoSphereToGrow", kNoSphere.c_str(), kSphere.c_str(), "ExplosionCollider", "sphereCollider"},
                      FaultCase{"FuseNothingSetsOff", kNoTrigger.c_str(), kTimer.c_str(), "Fuse", "delay"},
                      FaultCase{"FuseWithoutBlast", kNoBlast.c_str(), kTimer.c_str(), "Fuse", "blast"},
                      FaultCase{"BreakableWithoutPieces", kNoPieces.c_str(), kPieces.c_str(), "ExplodingObject", "rootParts"},
                      FaultCase{"ChargeWithoutBody", kC4Bodiless.c_str(), kC4.c_str(), "C4Explosive", "C4Object"},
                      FaultCase{"ChargeWithoutExplosion", kC4NoBlast.c_str(), kC4.c_str(), "C4Explosive", "explosionPrefab"},
                      FaultCase{"SilentShurikens", kShurikensSilent.c_str(), kShurikens.c_str(), "Shurikens", "throwSound"},
                      FaultCase{"ShurikenSetWithoutBodies", kShurikensEmpty.c_str(), kShurikens.c_str(), "Shurikens", "setPrefab"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
