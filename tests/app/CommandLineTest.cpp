// Flags a person types: what they set, and the one-line message a bad one gets.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

// Bare --headless takes no value while the other flags each consume the next argument, so one
// wrong step would shift all later fields.
TEST(CommandLine, HeadlessRunWithEveryValueFlag) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "/tmp/x",
                                  "--assets", "/tmp/a", "--dump-state", "s.json", "--scene", "puppet-demo"},
                                 o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.assets, "/tmp/a");
    EXPECT_EQ(o.dumpState, "s.json");
    EXPECT_EQ(o.scene, "puppet-demo");
}

TEST(CommandLine, RecordAndReplayRunInTheWindowOrHeadless) {
    for (const bool headless : {false, true}) {
        std::vector<std::string> record = {"--record", "game.rec"}, replay = {"--replay", "game.rec"};
        if (headless) {
            record.insert(record.end(), {"--headless", "--seconds", "2", "--film", "shots"});
            replay.push_back("--headless");
        }
        Options r, p;
        std::string error;
        ASSERT_TRUE(ParseCommandLine(record, r, error)) << error;
        EXPECT_EQ(r.record, "game.rec");
        EXPECT_EQ(r.film, headless ? "shots" : "");
        ASSERT_TRUE(ParseCommandLine(replay, p, error)) << error;
        EXPECT_EQ(p.replay, "game.rec");
        EXPECT_TRUE(p.record.empty());
    }
}

TEST(CommandLine, WindowSizeIsWidthByHeight) {
    const std::pair<const char *, std::pair<int, int>> cases[] = {
        {"1024x768", {1024, 768}}, {"2560X1080", {2560, 1080}}, {"160x160", {160, 160}}, {"16384x16384", {16384, 16384}}};
    for (const auto &[text, size] : cases) {
        Options o;
        std::string error;
        ASSERT_TRUE(ParseCommandLine({"--window", text, "--fullscreen"}, o, error)) << text << ": " << error;
        EXPECT_EQ(o.windowSize, size) << text;
        EXPECT_TRUE(o.fullscreen);
    }
    Options none;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({}, none, error));
    EXPECT_FALSE(none.windowSize) << "no flag: the stored or default size decides";
}

// mentions is a fragment that the error must contain, so the wording around it may change freely.
struct BadFlags {
    std::vector<std::string> args;
    const char *mentions;
};

TEST(CommandLine, BadInputIsOneClearLine) {
    const BadFlags cases[] = {
        {{"--bogus"}, "unknown flag \"--bogus\""},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--frames", "-3"}, "--frames expects"},
        {{"--headless", "--frames", "12abc"}, "--frames expects"},
        {{"--headless", "--seconds", "nan"}, "--seconds expects"},
        {{"--headless", "--seed", "99999999999"}, "--seed expects"},
        {{"--headless", "--frames", "1", "--seconds", "1"}, "either --frames or --seconds"},
        {{"--frames", "10"}, "need --headless"},
        {{"--scene", "../etc"}, "--scene expects"},
        {{"--dump-state", "--headless"}, "--dump-state needs a value"},
        {{"--window"}, "--window needs a value"},
        {{"--window", "1024"}, "--window expects a size WIDTHxHEIGHT"},
        {{"--window", "1024x"}, "--window expects"},
        {{"--window", "x768"}, "--window expects"},
        {{"--window", "1024x768x2"}, "--window expects"},
        {{"--window", "-1024x768"}, "--window expects"},
        {{"--window", "100x100"}, "--window expects"},
        {{"--window", "20000x768"}, "--window expects"},
        {{"--window", "1024 x 768"}, "--window expects"},
        {{"--headless", "--replay", "a.rec", "--script", "s.json"}, "--replay plays the recording's own"},
        {{"--headless", "--replay", "a.rec", "--seconds", "3"}, "--replay plays the recording's own"},
        {{"--replay", "a.rec", "--record", "b.rec"}, "either --record or --replay"},
        {{"--record"}, "--record needs a value"},
        {{"--film", "shots"}, "--film needs --headless"},
        {{"--headless", "--film", "shots", "--replay", "a.rec"}, "--film needs --headless (and no --replay)"},
    };
    for (const BadFlags &c : cases) {
        SCOPED_TRACE(c.args.front());
        Options o;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, o, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace arena
