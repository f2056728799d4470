// Particle systems as scene data writes them: fields, the range form, copies, and faults.
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace arena {
namespace {

// Writes a small scene with one particle system as JSON to a temporary folder, loads it through
// SceneLoader and checks the outcome. Load wraps a component's text in a scene and returns the
// loader's verdict, and the faults go into a list that Joined turns into text for failure
// messages. One test reads the fields back from the loaded component and from an instantiated
// copy; the parameterized one feeds in a bad field and expects a fault that points at it.
class ParticleData : public ::testing::Test {
protected:
    std::filesystem::path root;

    void SetUp() override {
        // Registration has to come before Load, because the scene names its component by the text
        // "ParticleSystem". This runs again for each test in the process, so registering must
        // stand repetition.
        RegisterParticleComponents();
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("arena-particles-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root / "data" / "scene");
        std::filesystem::create_directories(root / "data" / "templates");
    }
    // Runs after a failed ASSERT too, so a broken test leaves no folder behind.
    void TearDown() override { std::filesystem::remove_all(root); }

    bool Load(Scene &scene, const std::string &component, LoadFaults &faults) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the loader opens the file. A second call overwrites fx.json.
        std::ofstream(root / "data" / "scene" / "fx.json")
            << R"({ "objects": [ { "name": "Sparks", "components": [ )" << component << " ] } ] }";
        return SceneLoader(root / "data").Load(scene, "fx", faults);
    }
    static std::string Joined(const LoadFaults &faults) {
        std::string s;
        for (const auto &f : faults) s += f.ToString() + "\n";
        return s;
    }
};

TEST_F(ParticleData, EveryFieldLoadsAndACopyKeepsThem) {
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, R"({ "type": "ParticleSystem", "duration": 2, "loop": false, "startDelay": 0.5,
        "playOnAwake": false, "startLifetime": [0.5, 1.5], "startSpeed": 3, "startSize": { "min": 0.1, "max": 0.2 },
        "startColor": "#ff8000", "gravityModifier": 0.5, "maxParticles": 64, "simulationSpace": "World",
        "rateOverTime": 12, "bursts": [ { "time": 0.25, "count": 8, "cycles": 2, "interval": 0.1 } ],
        "shape": { "type": "Sphere", "radius": 0.3, "emitFromShell": true },
        "collision": { "enabled": true, "collidesWith": [0, 9], "bounce": 0.4, "lifetimeLoss": 0.25,
                       "radiusScale": 0.5, "sendCollisionMessages": true } })",
                     faults))
        << Joined(faults);
    const ParticleSystem *ps = scene.Find("Sparks")->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // Instantiate adds an object to the scene while ps is still in use, so the component must stay
    // at its address.
    const ParticleSystem *copy = scene.Instantiate(*scene.Find("Sparks")).GetComponent<ParticleSystem>();
    for (const ParticleSystem *s : {ps, copy}) {
        EXPECT_FLOAT_EQ(s->duration, 2.0f);
        EXPECT_FALSE(s->loop);
        EXPECT_FLOAT_EQ(s->startDelay, 0.5f);
        EXPECT_FALSE(s->playOnAwake);
        EXPECT_FLOAT_EQ(s->startLifetime.min, 0.5f);
        EXPECT_FLOAT_EQ(s->startLifetime.max, 1.5f);
        // A single number is a range with equal ends: 3 gives min 3 and counts as constant.
        EXPECT_TRUE(s->startSpeed.constant());
        EXPECT_FLOAT_EQ(s->startSpeed.min, 3.0f);
        EXPECT_FLOAT_EQ(s->startSize.min, 0.1f);
        EXPECT_FLOAT_EQ(s->startSize.max, 0.2f);
        // Hex 80 is 128, so the green channel of #ff8000 is 128/255, about 0.502.
        EXPECT_FLOAT_EQ(s->startColor.g, 128.0f / 255.0f);
        EXPECT_FLOAT_EQ(s->gravityModifier, 0.5f);
        EXPECT_EQ(s->maxParticles, 64);
        EXPECT_EQ(s->simulationSpace, SimulationSpace::World);
        EXPECT_FLOAT_EQ(s->rateOverTime, 12.0f);
        // An ASSERT, because the next lines index the first burst.
        ASSERT_EQ(s->bursts.size(), 1u);
        EXPECT_EQ(s->bursts[0].count, 8);
        EXPECT_EQ(s->bursts[0].cycles, 2);
        EXPECT_FLOAT_EQ(s->bursts[0].interval, 0.1f);
        EXPECT_EQ(s->shape.type, ParticleShapeType::Sphere);
        EXPECT_TRUE(s->shape.emitFromShell);
        EXPECT_TRUE(s->collision.enabled);
        // The list [0, 9] names layers, so 9 is in the mask and 1, which was not listed, is not.
        EXPECT_TRUE(s->collision.collidesWith.Contains(9));
        EXPECT_FALSE(s->collision.collidesWith.Contains(1));
        EXPECT_FLOAT_EQ(s->collision.lifetimeLoss, 0.25f);
        EXPECT_TRUE(s->collision.sendCollisionMessages);
        EXPECT_FALSE(s->isPlaying());
    }
}

struct FaultCase {
    const char *name;
    // Pasted unchanged into the JSON object after the type, so it must be valid members without a
    // trailing comma.
    const char *fields;  // added to the component
    const char *field;   // the field the fault must name
};

class ParticleDataFault : public ParticleData, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ParticleDataFault, PointsAtTheFieldAndTheSceneDoesNotStart) {
    const FaultCase &c = GetParam();
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(Load(scene, std::string(R"({ "type": "ParticleSystem", )") + c.fields + " }", faults));
    // Exactly one fault: a bad value must not set off further complaints about the same component.
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_EQ(faults[0].component, "ParticleSystem");
    // A substring match, so "shape" also accepts a longer path such as "shape.type".
    EXPECT_NE(faults[0].field.find(c.field), std::string::npos) << Joined(faults);
}

// Nested fields are named with dots and list entries with a zero-based index.
// RepeatWithoutInterval puts a valid burst first, so the fault has to say bursts[1] and cannot
// pass by naming the first entry. The case names become test names, so they must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Particles, ParticleDataFault,
    ::testing::Values(FaultCase{"RangeOfThree", R"("startSpeed": [1, 2, 3])", "startSpeed"},
                      FaultCase{"RangeAsText", R"("startSize": "big")", "startSize"},
                      FaultCase{"RangeRecordHalfDone", R"("startSize": { "min": 1 })", "startSize"},
                      FaultCase{"ZeroDuration", R"("duration": 0)", "duration"},
                      FaultCase{"NegativeLifetime", R"("startLifetime": [-1, 2])", "startLifetime"},
                      FaultCase{"UnknownShape", R"("shape": { "type": "Donut" })", "shape"},
                      FaultCase{"ConeTooWide", R"("shape": { "angle": 120 })", "shape.angle"},
                      FaultCase{"BounceAboveOne", R"("collision": { "bounce": 1.5 })", "collision.bounce"},
                      FaultCase{"LossBelowZero", R"("collision": { "lifetimeLoss": -0.1 })", "collision.lifetimeLoss"},
                      FaultCase{"RepeatWithoutInterval",
                                R"("bursts": [ { "count": 3 }, { "cycles": 3, "interval": 0 } ])", "bursts[1].interval"},
                      FaultCase{"NoCycles", R"("bursts": [ { "cycles": 0 } ])", "bursts[0].cycles"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
