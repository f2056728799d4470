// Scene data the spray can and the sky strikes refuse: each fault names the component and field it is
// in, and the same objects with that one fault mended load clean.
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
    std::string objects;  // the scene's objects, with the fault
    std::string mended;   // the same objects without it
    const char *component;
    const char *field;
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

class SkyPaintFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        RegisterAllComponents();
        data.Write("templates/ui/level.json",
                   R"({ "name": "Level", "children": [ { "name": "Bar", "components": [ { "type": "RectTransform" },
                        { "type": "ProgressBarWidget" } ], "children": [ { "name": "Fill", "components": [
                        { "type": "RectTransform" }, { "type": "Image", "imageType": "Filled" } ] } ] } ] })");
        data.Write("templates/ui/bare.json", R"({ "name": "Bare", "components": [ { "type": "RectTransform" } ] })");
    }
    ScratchData data{"sky-paint-faults"};
};

TEST_P(SkyPaintFaults, AreLoadFaultsNamingTheFieldAndTheMendedDataLoadsClean) {
    const FaultCase &c = GetParam();
    const LoadFaults faults = data.FaultsOf(c.objects);
    EXPECT_TRUE(ScratchData::Names(faults, c.component, c.field)) << ScratchData::Joined(faults);
    const LoadFaults none = data.FaultsOf(c.mended);
    EXPECT_TRUE(none.empty()) << ScratchData::Joined(none);
}

/// A spray can with `fields` on its SprayPaint (after the sound defaults below).
std::string Can(const std::string &fields, const std::string &level = "ui/level") {
    return R"({ "name": "Can", "components": [ { "type": "StuffObject", "SelfManaged": true },
        { "type": "SprayPaint", "sprayLevelPrefab": ")" + level + "\"" + (fields.empty() ? "" : ", " + fields) +
           R"( } ], "children": [ { "name": "Nozzle" } ] })";
}
const std::string kNozzle = R"("sprayPaintObj": { "ref": "Can/Nozzle" })";
const std::string kCan = Can(kNozzle + R"(, "hitLayerMask": [0, 8, 11])");

std::string Strike(const std::string &fields) {
    return R"({ "name": "Strike", "components": [ { "type": "OrbitalStrike", "spell": { "ref": "Strike/Bolt", "component": "LightningBolt" })" +
           (fields.empty() ? "" : ", " + fields) +
           R"( } ], "children": [ { "name": "Aim" }, { "name": "Bolt", "components": [ { "type": "LightningBolt" } ] } ] })";
}
const std::string kAim = R"("laser": "Strike/Aim")";

std::string Drone(bool loop) {
    return R"({ "name": "Drone", "components": [ { "type": "ShockDrone", "drone": "Drone/Body",
        "shockParticles": { "ref": "Drone/Body/Shock", "component": "ParticleSystem" } } ],
        "children": [ { "name": "Body", "children": [ { "name": "Shock", "components": [
          { "type": "ParticleSystem", "loop": )" +
           std::string(loop ? "true" : "false") + R"( } ] } ] } ] })";
}

std::string Zap(const std::string &collision) {
    return R"({ "name": "Rain", "components": [ { "type": "ParticleSystem", "loop": false)" + collision +
           R"( }, { "type": "ParticleZap" } ] })";
}

const FaultCase kFaults[] = {
    {"CanOverNoLayer", Can(kNozzle), kCan, "SprayPaint", "hitLayerMask"},
    {"CanWithoutNozzle", Can(R"("hitLayerMask": [0])"), kCan, "SprayPaint", "sprayPaintObj"},
    {"CanDisplayWithoutBar", Can(kNozzle + R"(, "hitLayerMask": [0])", "ui/bare"), kCan, "SprayPaint", "sprayLevelPrefab"},
    {"CanThatNeverRunsDry", Can(kNozzle + R"(, "hitLayerMask": [0], "paintComsuption": 0)"), kCan, "SprayPaint",
     "paintComsuption"},
    {"CanOutsideAnItem",
     R"({ "name": "Can", "components": [ { "type": "SprayPaint", "sprayLevelPrefab": "ui/level", "hitLayerMask": [0],
          "sprayPaintObj": { "ref": "Can/Nozzle" } } ], "children": [ { "name": "Nozzle" } ] })",
     kCan, "SprayPaint", ""},
    {"StrikeWithoutAim", Strike(""), Strike(kAim), "OrbitalStrike", "laser"},
    {"StrikeThatNeverLasts", Strike(kAim + R"(, "laserTime": 0)"), Strike(kAim), "OrbitalStrike", "laserTime"},
    {"DroneWhoseBurstNeverEnds", Drone(true), Drone(false), "ShockDrone", "shockParticles"},
    {"BoltStrikeWithoutBolt", R"({ "name": "Bolt", "components": [ { "type": "BoltStrike" } ] })",
     R"({ "name": "Bolt", "components": [ { "type": "LightningBolt" }, { "type": "BoltStrike" } ] })", "BoltStrike", ""},
    {"ZapOfParticlesThatNeverCollide", Zap(""),
     Zap(R"(, "collision": { "enabled": true, "collidesWith": [8], "sendCollisionMessages": true })"), "ParticleZap", ""},
    {"CloudThatFleesTheDummy", R"({ "name": "Cloud", "components": [ { "type": "CloudRain", "followSpeed": -1 } ] })",
     R"({ "name": "Cloud", "components": [ { "type": "CloudRain", "followSpeed": 1 } ] })", "CloudRain", "followSpeed"},
};
INSTANTIATE_TEST_SUITE_P(Data, SkyPaintFaults, ::testing::ValuesIn(kFaults),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
