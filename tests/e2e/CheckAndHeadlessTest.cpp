// The executable as a person or CI runs it: --check on the real data, on a broken copy, and a
// headless run that writes its dump and recovers stored progress from the backup.
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <fstream>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::RunGame;

class GameBinary : public ::testing::Test {
protected:
    const TempDir scratch{"e2e"};
    const fs::path tmp = scratch.path();

    // A file that cannot be opened gives an empty string. Parsing that as JSON throws, so a dump
    // that was never written fails the test instead of passing as empty.
    static std::string Read(const fs::path &p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Replaces the whole file and needs its directory to exist. The temporary stream closes with
    // the statement, so the game started next sees the complete text.
    static void WriteText(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }
};

TEST_F(GameBinary, CheckPassesOnTheShippedData) {
    const auto r = RunGame({"--check"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(GameBinary, CheckListsEveryFaultOfABrokenCopyAndExitsTwo) {
    const fs::path assets = tmp / "data";
    fs::copy(fs::path(ARENA_SOURCE_DIR) / "data", assets, fs::copy_options::recursive);
    WriteText(assets / "scene" / "broken.json", R"({ "objects": [
  { "name": "A", "layer": 40 },
  { "name": "B", "components": [ { "type": "NoSuchThing" } ] },
  { "template": "props/missing" } ] })");

    const auto r = RunGame({"--check", "--assets", assets.string()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("data/scene/broken.json:2:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("unknown component type \"NoSuchThing\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("template \"props/missing\" not found"), std::string::npos) << r.output;
    // Three bad objects give three faults: the first one does not end the check, and none sets off
    // another.
    EXPECT_NE(r.output.find("3 fault(s)"), std::string::npos) << r.output;
}

// A slip the game survives is listed apart from the faults and does not fail the check.
TEST_F(GameBinary, CheckListsWarningsYetExitsZero) {
    const fs::path assets = tmp / "data";
    fs::copy(fs::path(ARENA_SOURCE_DIR) / "data", assets, fs::copy_options::recursive);
    const fs::path bat = assets / "templates" / "items" / "melee" / "bat.json";
    std::string text = Read(bat);
    const size_t stuff = text.find("\"type\": \"StuffObject\",");
    ASSERT_NE(stuff, std::string::npos);
    text.insert(stuff + std::string("\"type\": \"StuffObject\",").size(), " \"canSwipe\": true,");
    WriteText(bat, text);
    const std::string batLine = std::to_string(1 + std::count(text.begin(), text.begin() + stuff, '\n'));
    const fs::path catalogue = assets / "catalogue" / "items.json";
    text = Read(catalogue);
    const size_t second = text.find("\"itemName\": \"方块\"");
    ASSERT_NE(second, std::string::npos);
    text.replace(second, std::string("\"itemName\": \"方块\"").size(), "\"itemName\": \"拳套\"");
    WriteText(catalogue, text);

    const auto r = RunGame({"--check", "--assets", assets.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("data/templates/items/melee/bat.json:" + batLine + ":"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("StuffObject.canSwipe: warning: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Stuff.items[1].itemName: warning: entry \"拳套\" shares its stored key with Stuff.items[0]"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("sound, with 2 warning(s)"), std::string::npos) << r.output;
}

TEST_F(GameBinary, HeadlessRunWritesTheDump) {
    const fs::path dump = tmp / "s.json";
    const auto r = RunGame({"--headless", "--frames", "120", "--dump-state", dump.string(), "--data-dir",
                            (tmp / "save").string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto j = nlohmann::json::parse(Read(dump));
    EXPECT_EQ(j["frame"], 120);
    // 120 frames at 60 a second make 2.0 s; the tolerance leaves room for rounding in the summed
    // time.
    EXPECT_NEAR(j["time"].get<double>(), 2.0, 1e-4);
    EXPECT_GT(j["objectCount"].get<int>(), 0);
    EXPECT_TRUE(j["settings"].is_object());
}

TEST_F(GameBinary, TruncatedSettingsAreRecoveredFromTheBackupAtTheNextStart) {
    const fs::path save = tmp / "save";
    // The game has not run yet, so the directory must be made here before the two files can be
    // written.
    fs::create_directories(save);
    const std::string current = "{\n  \"Coins\": 250,\n  \"Gems\": 3,\n  \"拳套\": 1\n}\n";
    // In UTF-8 the text has 47 bytes and the cut keeps 23, ending inside the "Gems" key. "Coins":
    // 250 is therefore still legible in the damaged file, and the 240 expected below proves that
    // the value came from the backup and was not salvaged from the remains.
    WriteText(save / "settings.json", current.substr(0, current.size() / 2));
    WriteText(save / "settings.json.bak", "{\n  \"Coins\": 240,\n  \"Gems\": 3,\n  \"拳套\": 1\n}\n");

    const fs::path dump = tmp / "s.json";
    const auto r = RunGame({"--headless", "--frames", "2", "--dump-state", dump.string(), "--data-dir", save.string()});
    // Damaged settings are reported but do not stop the game, so the exit code stays 0.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto j = nlohmann::json::parse(Read(dump));
    EXPECT_EQ(j["settings"]["Coins"], 240);
    EXPECT_EQ(j["settings"]["拳套"], 1);
    EXPECT_NE(r.output.find("settings.json"), std::string::npos) << "the damage is reported: " << r.output;
    // The sound copy is written back and the damaged one kept aside.
    EXPECT_EQ(nlohmann::json::parse(Read(save / "settings.json"))["Coins"], 240);
    bool keptAside = false;
    for (const auto &e : fs::directory_iterator(save))
        keptAside |= e.path().filename().string().rfind("settings.json.damaged-", 0) == 0;
    EXPECT_TRUE(keptAside);
}

TEST_F(GameBinary, BadFlagIsOneLineAndExitTwo) {
    const auto r = RunGame({"--headless", "--frames", "ten"});
    EXPECT_EQ(r.exitCode, 2);
    // One newline means the message alone, with no usage text after it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

}  // namespace
}  // namespace arena

namespace arena {
namespace {

TEST_F(GameBinary, ScriptExpectationsPassAndFailWithTheDifference) {
    const fs::path good = tmp / "good.json";
    // Script times are seconds and frames run at 60 a second, so 1 s is frame 60 and 1.5 s is
    // frame 90. The dump path is spliced into the JSON unescaped, so it must not contain quotes or
    // backslashes.
    WriteText(good, R"({ "steps": [ {"at": 1, "expect": {"frame": 60}}, {"at": 1.5, "dump": ")" +
                        (tmp / "mid.json").string() + R"("} ] })");
    const auto ok = RunGame({"--headless", "--script", good.string(), "--data-dir", (tmp / "save").string()});
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_EQ(nlohmann::json::parse(Read(tmp / "mid.json"))["frame"], 90);

    const fs::path bad = tmp / "bad.json";
    WriteText(bad, R"({ "steps": [ {"at": 0.5, "expect": {"frame": 7}} ] })");
    const auto failed = RunGame({"--headless", "--script", bad.string(), "--data-dir", (tmp / "save").string()});
    // Exit code 1 means an expectation did not hold; a script that cannot be carried out gives 2.
    // Here 0.5 s is frame 30, hence "got 30" against the expected 7.
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    EXPECT_NE(failed.output.find("step 0"), std::string::npos) << failed.output;
    EXPECT_NE(failed.output.find("frame: expected 7, got 30"), std::string::npos) << failed.output;
}

TEST_F(GameBinary, ScriptFaultsStopBeforeAnythingRuns) {
    struct Case {
        const char *script;
        const char *mentions;
    };
    // The first script has a good step 0 and a bad step 1. With no dump allowed, it shows that all
    // steps are examined before the first one is performed.
    const Case cases[] = {
        {R"({ "steps": [ {"at": 0, "tap": [1, 2]}, {"at": 1, "fly": 1} ] })", "step 1: unknown step kind"},
        {R"({ "steps": [ {"at": 1, "call": "NoSuchType.Go"} ] })", "step 0: unknown component type \"NoSuchType\""},
        {R"({ "steps": [ {"at": 1, "key": "Hyperspace"} ] })", "step 0: unknown key"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        const fs::path file = tmp / "s.json";
        WriteText(file, c.script);
        const fs::path dump = tmp / "never.json";
        const auto r = RunGame({"--headless", "--script", file.string(), "--dump-state", dump.string(),
                                "--data-dir", (tmp / "save").string()});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
        // The cases share this path, so a dump written by one of them would also fail those after
        // it.
        EXPECT_FALSE(fs::exists(dump)) << "nothing ran";
    }
}

}  // namespace
}  // namespace arena

namespace arena {
namespace {

TEST_F(GameBinary, ClickingPlayInTheArenaMenuShowsTheHud) {
    const fs::path script = tmp / "play.json";
    WriteText(script, R"({ "steps": [
        {"at": 0.5, "expect": {"visibleUi": ["Currency", "MainMenu"]}},
        {"at": 1, "click": "Canvas/MainMenu/Play"},
        {"at": 1.5, "expect": {"visibleUi": ["PauseControl", "PanelTop", "PanelBottom", "PanelLeft", "PanelRight", "Currency", "PlayControls"], "state": "play"}} ] })");
    const auto r = RunGame({"--headless", "--script", script.string(), "--data-dir", (tmp / "save").string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(GameBinary, ClickOnAMissingOrNonControlPathFailsWithTheStepIndex) {
    struct Case {
        const char *path;
        const char *mentions;
    };
    // The first path is misspelt and matches no control; the second names a real element that has
    // no Button. The harmless tap at 0.2 s makes the click step 1, so the reported index is not
    // simply zero.
    const Case cases[] = {
        {"Canvas/MainMenu/Plya", "step 1: no UI control at \"Canvas/MainMenu/Plya\""},
        {"Canvas/MainMenu/Title", "step 1 (at 1.000000 s): \"Canvas/MainMenu/Title\" has no Button"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const fs::path script = tmp / "click.json";
        WriteText(script, std::string(R"({ "steps": [ {"at": 0.2, "tap": [5, 5]}, {"at": 1, "click": ")") + c.path + R"("} ] })");
        const auto r = RunGame({"--headless", "--script", script.string(), "--data-dir", (tmp / "save").string()});
        // A click that cannot be made counts as a script fault, not as a failed expectation, hence
        // 2 and not 1.
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace arena

namespace arena {
namespace {

TEST_F(GameBinary, ScriptedHitFloorsThePuppetDemoDummyAndItGetsBackUp) {
    const fs::path script = tmp / "hit.json";
    auto dumpAt = [&](const char *name) { return (tmp / name).string(); };
    // The dumps bracket the hit at 1.1 s: one just before it, one half a second after it, and one
    // at 9 s, when the dummy has had time to rise. The last step repeats the final check inside
    // the script, so a dummy still down also shows in the exit code.
    WriteText(script, R"({ "steps": [
        {"at": 1.0, "dump": ")" + dumpAt("before.json") + R"("},
        {"at": 1.1, "call": "MuscleHitRelay.Hit", "args": [1.0, [0, 0, 900], [0, 1.2, 4]]},
        {"at": 1.6, "dump": ")" + dumpAt("down.json") + R"("},
        {"at": 9.0, "dump": ")" + dumpAt("after.json") + R"("},
        {"at": 9.0, "expect": {"puppet": {"state": 0, "alive": true}}} ] })");
    const auto r = RunGame({"--headless", "--scene", "puppet-demo", "--script", script.string(), "--data-dir", (tmp / "save").string()});
    // Must hold before the dumps are read, since a failed run may not have written them.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto before = nlohmann::json::parse(Read(tmp / "before.json"))["puppet"];
    const auto down = nlohmann::json::parse(Read(tmp / "down.json"))["puppet"];
    const auto after = nlohmann::json::parse(Read(tmp / "after.json"))["puppet"];
    EXPECT_EQ(before["state"], 0);
    EXPECT_GT(before["hips"][1].get<double>(), 0.8);
    // State 0 is the standing dummy and 1 the floored one. The pin weight must have dropped as
    // well, and the hip height is compared only in the two standing dumps.
    EXPECT_EQ(down["state"], 1) << down.dump();
    EXPECT_LT(down["pinWeight"].get<double>(), 0.5);
    EXPECT_EQ(after["state"], 0);
    EXPECT_GT(after["hips"][1].get<double>(), 0.8) << "standing again";
}

}  // namespace
}  // namespace arena

namespace arena {
namespace {

// The preconditions of the stage loop are scene faults with their place: the game refuses to start.
TEST_F(GameBinary, StageLoopPreconditionsAreFaultsThatStopTheGame) {
    // One way to break a copy of the data, with the pieces of text that its fault must show.
    struct Case {
        const char *name;
        std::function<void(const fs::path &data)> breakIt;
        std::vector<std::string> expected;  // parts of one fault line
    };
    // Parses the stages, lets the case change them in memory and writes them back, so each case
    // holds just its own edit.
    auto editStages = [](const fs::path &data, const std::function<void(nlohmann::json &)> &edit) {
        nlohmann::json stages = nlohmann::json::parse(Read(data / "stages.json"));
        edit(stages);
        WriteText(data / "stages.json", stages.dump(2));
    };
    // The edits rely on the real data having at least four stages, with a reaction in the first
    // two. On a shorter array the JSON library's operator[] would fill the gap with nulls, and the
    // case would then test something else.
    const std::vector<Case> cases = {
        {"no stages", [&](const fs::path &d) { editStages(d, [](nlohmann::json &s) { s = nlohmann::json::array(); }); },
         {"data/scene/arena.json", "GameManager.stages", "at least one stage"}},
        {"a stage without reactions",
         [&](const fs::path &d) { editStages(d, [](nlohmann::json &s) { s[3]["reactions"] = nlohmann::json::array(); }); },
         {"GameManager.stages[3].reactions", "at least one reaction"}},
        {"a reaction without tasks",
         [&](const fs::path &d) { editStages(d, [](nlohmann::json &s) { s[1]["reactions"][0]["taskList"] = nlohmann::json::array(); }); },
         {"GameManager.stages[1].reactions[0].taskList", "at least one task"}},
        {"a task that names nothing",
         [&](const fs::path &d) { editStages(d, [](nlohmann::json &s) { s[0]["reactions"][0]["taskList"][0] = "/Dummy/Reactions/Nobody"; }); },
         {"data/stages.json", "Nobody"}},
        {"no TargetPos",
         [](const fs::path &d) {
             std::string scene = Read(d / "scene" / "arena.json");
             const std::string from = "{ \"name\": \"TargetPos\"";
             // Renames the object in the text and leaves everything else as it was. If the scene
             // spells this opening differently, find returns npos and replace throws, so the case
             // cannot pass without its edit.
             scene.replace(scene.find(from), from.size(), "{ \"name\": \"TargetSpot\"");
             WriteText(d / "scene" / "arena.json", scene);
         },
         {"Dummy Character", "TargetPos"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case breaks a fresh copy, so faults do not add up from one to the next. The case
        // names contain spaces, so these paths also exercise argument passing.
        const fs::path data = tmp / c.name / "data";
        // The recursive copy creates "data" itself but not a missing parent directory.
        fs::create_directories(data.parent_path());
        fs::copy(fs::path(ARENA_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
        c.breakIt(data);
        const auto check = RunGame({"--check", "--assets", data.string()});
        EXPECT_EQ(check.exitCode, 2) << check.output;
        bool found = false;
        std::istringstream lines(check.output);
        for (std::string line; std::getline(lines, line);) {
            bool all = true;
            // All parts must appear on the same line; spread over several lines they could come
            // from unrelated faults.
            for (const std::string &part : c.expected) all = all && line.find(part) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found) << check.output;
        // An ordinary start has to refuse the same data as --check does. The five frames keep the
        // run short should it start after all.
        const auto run = RunGame({"--headless", "--frames", "5", "--assets", data.string(), "--data-dir", (tmp / c.name / "save").string()});
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("nothing was started"), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace arena
