// Games recorded through the executable and played back: headless and in a window they end in the
// state the recorded game ended in; a recording made against other data or by another build is refused
// before anything plays; one cut short plays what it holds and says so.
#include "support/DataFiles.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace arena {
namespace {

namespace fs = std::filesystem;
using test::ReadJson;
using test::RunGame;

// ALSA is asked for a card no machine has: the window then says it plays silent, once it is up.
const std::vector<std::string> kNoSoundDevice = {"SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:99,0"};
constexpr const char *kWindowUp = "no sound device: playing silent";

struct RecordedGame {
    const char *name;
    const char *script;
    const char *seconds;
    const char *endState;  // what the recorded game came to ("success": the stage was won)
};

void PrintTo(const RecordedGame &game, std::ostream *os) { *os << game.name; }

std::string ReadText(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path &file, const std::string &text) { std::ofstream(file, std::ios::binary) << text; }

class Replay : public ::testing::Test {
protected:
    /// Plays a script of tests/e2e/scripts with --record, from a fresh player's folder of its own; the
    /// state it ended in.
    nlohmann::json Record(const std::string &script, const std::string &seconds, const fs::path &recording,
                          const std::string &seed = "1") {
        const auto run = RunGame({"--headless", "--seed", seed, "--seconds", seconds, "--script", test::E2eScript(script).string(),
                                  "--data-dir", (tmp / ("player-" + recording.stem().string())).string(), "--record", recording.string(), "--dump-state",
                                  (tmp / "recorded.json").string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadJson(tmp / "recorded.json");
    }

    test::RunResult PlayBack(const fs::path &recording, std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--headless", "--replay", recording.string(), "--dump-state", (tmp / "replayed.json").string()};
        args.insert(args.end(), more.begin(), more.end());
        return RunGame(args);
    }

    const TempDir scratch{"replay"};
    const fs::path tmp = scratch.path();
};

class ReplayOfGame : public Replay, public ::testing::WithParamInterface<RecordedGame> {};

TEST_P(ReplayOfGame, HeadlessEndsInTheRecordedState) {
    const RecordedGame &game = GetParam();
    const fs::path rec = tmp / "game.rec";
    const nlohmann::json recorded = Record(game.script, game.seconds, rec);
    ASSERT_TRUE(recorded.contains("stateHash")) << recorded.dump();
    EXPECT_EQ(recorded["state"], game.endState);

    // Played back without the player's data folder: the recording carries its settings.
    const auto run = PlayBack(rec);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json replayed = ReadJson(tmp / "replayed.json");
    EXPECT_EQ(replayed["stateHash"], recorded["stateHash"]) << run.output;
    EXPECT_EQ(replayed["replay"]["asRecorded"], true) << run.output;
    for (const char *key : {"state", "coins", "dummyHealth", "currentStage", "mode", "selectedItem"})
        EXPECT_EQ(replayed[key], recorded[key]) << key;
    EXPECT_EQ(replayed["puppet"]["hips"], recorded["puppet"]["hips"]);
    EXPECT_NE(run.output.find("as recorded"), std::string::npos) << run.output;
}

TEST_P(ReplayOfGame, InAWindowEndsInTheRecordedState) {
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run to open the window)";
    const RecordedGame &game = GetParam();
    const fs::path rec = tmp / "game.rec";
    const nlohmann::json recorded = Record(game.script, game.seconds, rec);
    ASSERT_TRUE(recorded["stateHash"].is_string()) << recorded.dump();
    // A small window draws quickly in software; the game still sees the recorded screen.
    const auto run = test::RunWindowUntil({"--replay", rec.string(), "--window", "480x270", "--data-dir", (tmp / "viewer").string()},
                                          {"SDL_AUDIODRIVER=dummy"}, "replay: played", 120.0);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("stateHash " + recorded["stateHash"].get<std::string>() + ", as recorded"), std::string::npos)
        << run.output;
    // Watching never touches the viewer's own progress.
    EXPECT_FALSE(fs::exists(tmp / "viewer" / "settings.json"));
}

INSTANTIATE_TEST_SUITE_P(Games, ReplayOfGame,
                         ::testing::Values(RecordedGame{"ThrownBlocks", "win_with_block.json", "9", "success"},
                                           RecordedGame{"Pistol", "pistol_wins_stage1.json", "5", "success"},
                                           RecordedGame{"Grab", "grab_throw.json", "5.6", "play"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Replay, TheSameRecordingPlaysTheSameTwiceAndAMovedTouchPartsFromIt) {
    const fs::path rec = tmp / "grab.rec";
    const nlohmann::json recorded = Record("grab_throw.json", "5.6", rec);
    ASSERT_EQ(PlayBack(rec).exitCode, 0);
    const nlohmann::json first = ReadJson(tmp / "replayed.json");
    ASSERT_EQ(PlayBack(rec).exitCode, 0);
    EXPECT_EQ(ReadJson(tmp / "replayed.json")["stateHash"], first["stateHash"]);

    // The last drag of the dummy ends 80 px lower: the state is another one, and the replay says so.
    std::string text = ReadText(rec);
    const size_t up = text.rfind("[\"up\",");
    ASSERT_NE(up, std::string::npos) << text;
    const size_t lastComma = text.find(']', up);
    const size_t yAt = text.rfind(',', lastComma) + 1;
    const float y = std::stof(text.substr(yAt, lastComma - yAt));
    text.replace(yAt, lastComma - yAt, std::to_string(y - 80.0f));
    const size_t move = text.rfind("[\"move\",", up);
    ASSERT_NE(move, std::string::npos);
    const size_t moveEnd = text.find(']', move), moveY = text.rfind(',', moveEnd) + 1;
    text.replace(moveY, moveEnd - moveY, std::to_string(y - 80.0f));
    WriteText(rec, text);
    const auto moved = PlayBack(rec);
    EXPECT_EQ(moved.exitCode, 1) << moved.output;
    EXPECT_NE(moved.output.find("parted from it"), std::string::npos) << moved.output;
    const nlohmann::json other = ReadJson(tmp / "replayed.json");
    EXPECT_NE(other["stateHash"], recorded["stateHash"]);
    EXPECT_EQ(other["replay"]["asRecorded"], false);
}

TEST_F(Replay, TwoSeedsOfOneScriptEndInDifferentStates) {
    // The hash sees the bodies: the same script under another seed moves the dummy otherwise.
    const nlohmann::json a = Record("pistol_wins_stage1.json", "5", tmp / "a.rec", "1");
    const nlohmann::json b = Record("pistol_wins_stage1.json", "5", tmp / "b.rec", "2");
    EXPECT_NE(a["stateHash"], b["stateHash"]);
    EXPECT_EQ(a["state"], b["state"]);
}

TEST_F(Replay, ARecordingOfOtherDataOrAnotherBuildIsRefusedAndNothingPlays) {
    const fs::path rec = tmp / "game.rec";
    Record("pistol_wins_stage1.json", "5", rec);
    const std::string text = ReadText(rec);

    // The same data with one number of one stage changed.
    const fs::path data = tmp / "data";
    fs::copy(test::SourceDir() / "data", data, fs::copy_options::recursive);
    std::string stages = ReadText(data / "stages.json");
    const size_t digit = stages.find_first_of("123456789");
    ASSERT_NE(digit, std::string::npos);
    stages[digit] = stages[digit] == '9' ? '8' : static_cast<char>(stages[digit] + 1);
    WriteText(data / "stages.json", stages);
    auto run = PlayBack(rec, {"--assets", data.string()});
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("other game data"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("nothing played"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(tmp / "replayed.json"));

    // Its header naming another build.
    const size_t build = text.find("\"build\":\"");
    ASSERT_NE(build, std::string::npos);
    std::string other = text;
    other[build + 9] = other[build + 9] == '0' ? '1' : '0';
    WriteText(tmp / "other-build.rec", other);
    run = PlayBack(tmp / "other-build.rec");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("another build"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(tmp / "replayed.json"));

    // Not a recording at all.
    run = PlayBack(test::E2eScript("grab_throw.json"));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_FALSE(fs::exists(tmp / "replayed.json"));
}

TEST_F(Replay, ACutRecordingPlaysWhatItHoldsAndSaysSo) {
    const fs::path rec = tmp / "game.rec";
    Record("win_with_block.json", "9", rec);
    const std::string text = ReadText(rec);
    // Cut in the middle of a line about two thirds in, as a game killed while writing leaves it.
    const size_t cutAt = text.find("\"f\":", text.size() * 2 / 3) + 2;
    ASSERT_GT(cutAt, 2u);
    WriteText(rec, text.substr(0, cutAt));
    // The last whole line's frame, and one more: it was ticked before the next line was begun.
    const size_t lastWhole = text.rfind("{\"f\":", text.rfind('\n', cutAt));
    const long long expectFrames = std::stoll(text.substr(lastWhole + 5)) + 1;

    const auto run = PlayBack(rec);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("truncated"), std::string::npos) << run.output;
    const nlohmann::json replayed = ReadJson(tmp / "replayed.json");
    EXPECT_EQ(replayed["replay"]["truncated"], true);
    EXPECT_EQ(replayed["replay"]["frames"], expectFrames);
    EXPECT_EQ(replayed["frame"].get<long long>() > 0, true);
}

TEST_F(Replay, AGameRecordedInTheWindowPlaysBackHeadlessToTheSameState) {
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run to open the window)";
    const fs::path rec = tmp / "window.rec";
    // The window's own frame lengths and its size are what the recording has to carry.
    const auto run = test::RunWindowUntil({"--record", rec.string(), "--window", "640x360", "--data-dir", (tmp / "player").string()},
                                          kNoSoundDevice, kWindowUp, 120.0, 2.0);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string text = ReadText(rec);
    EXPECT_NE(text.find("[\"size\",640,360]"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("\"dt\":"), std::string::npos) << text.substr(0, 400);
    ASSERT_NE(text.find("{\"end\":"), std::string::npos) << "closing the window ends the recording";

    const auto replay = PlayBack(rec);
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(replay.output.find("as recorded"), std::string::npos) << replay.output;
    EXPECT_EQ(ReadJson(tmp / "replayed.json")["replay"]["asRecorded"], true);
}

/// A recorded game's file in a player's folder, named for its start as the window names them.
void PutRecording(const fs::path &dataDir, const std::string &stamp, const std::string &text = "{}\n") {
    fs::create_directories(dataDir / "recordings");
    std::ofstream(dataDir / "recordings" / (stamp + ".rec"), std::ios::binary) << text;
}

TEST_F(Replay, TheMainMenuListsTheNewestGamesAndARowAsksForItsOwn) {
    const fs::path data = tmp / "player";
    for (const char *stamp : {"20270101-090000", "20270103-142200", "20270102-235959", "20261231-235900", "20270103-142200-2"})
        PutRecording(data, stamp);
    std::ofstream(data / "recordings" / "notes.txt") << "not a game";
    WriteText(tmp / "menu.json", R"({ "steps": [
        {"at": 0.5, "expect": {"state": "menu", "recentReplays": ["01-03 14:22", "01-03 14:22", "01-02 23:59"]}},
        {"at": 0.6, "click": "MainMenu/Replays/Row2"},
        {"at": 0.7, "expect": {"replayAsked": "20270102-235959.rec"}} ] })");
    const auto run = RunGame({"--headless", "--script", (tmp / "menu.json").string(), "--data-dir", data.string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;

    // With no games there is no list to click.
    const fs::path empty = tmp / "nobody";
    WriteText(tmp / "none.json", R"({ "steps": [ {"at": 0.5, "click": "MainMenu/Replays/Row0"} ] })");
    const auto none = RunGame({"--headless", "--script", (tmp / "none.json").string(), "--data-dir", empty.string()});
    EXPECT_EQ(none.exitCode, 2) << none.output;
    EXPECT_NE(none.output.find("Replays"), std::string::npos) << none.output;
}

TEST_F(Replay, TheWindowRecordsEveryGameAndKeepsTheNewestFew) {
    const char *display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display (run under xvfb-run to open the window)";
    const fs::path data = tmp / "player";
    for (int day = 10; day < 16; ++day) PutRecording(data, "202601" + std::to_string(day) + "-120000");
    const auto run = test::RunWindowUntil({"--window", "640x360", "--data-dir", data.string()}, kNoSoundDevice, kWindowUp, 120.0, 1.0);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(data / "recordings")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 5u) << "the newest four kept and this game's";
    EXPECT_EQ(names.front(), "20260112-120000.rec");
    const fs::path game = data / "recordings" / names.back();
    EXPECT_NE(ReadText(game).find("{\"end\":"), std::string::npos);
    const auto replay = PlayBack(game);
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(replay.output.find("as recorded"), std::string::npos) << replay.output;
}

}  // namespace
}  // namespace arena
