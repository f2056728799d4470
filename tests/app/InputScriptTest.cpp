// Input scripts: what parses, the one-line faults a broken script gets, and how expectations compare.
#include "app/InputScript.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

// The file lists times 2, 0.5, 1, 1, 1. Sorted, they become click, tap, call, key, expect: the
// three steps at time 1 must keep the order they were written in, which takes a stable sort.
TEST(InputScript, StepsParseAndSortByTimeKeepingFileOrder) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(R"({ "steps": [
        {"at": 2, "expect": {"state": "play"}},
        {"at": 0.5, "click": "MainMenu/Play"},
        {"at": 1, "tap": [960, 540]},
        {"at": 1, "call": "GameManager.StartGame", "args": [0, "x", true, [1, 2, 3]]},
        {"at": 1, "key": "A"} ] })", s, error)) << error;
    ASSERT_EQ(s.steps.size(), 5u);
    EXPECT_EQ(s.steps[0].kind, ScriptStep::Kind::Click);
    EXPECT_EQ(s.steps[1].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(s.steps[1].point, Vector2(960, 540));
    EXPECT_EQ(s.steps[2].kind, ScriptStep::Kind::Call);
    ASSERT_EQ(s.steps[2].args.size(), 4u);
    // An array of three numbers arrives as one Vector3 argument, not as three separate ones, so
    // the call has four arguments.
    EXPECT_EQ(std::get<Vector3>(s.steps[2].args[3]), Vector3(1, 2, 3));
    EXPECT_EQ(s.steps[3].kind, ScriptStep::Kind::Key);
    // index is the step's place in the file, not in the sorted list: the expect step was written
    // first and now runs last.
    EXPECT_EQ(s.steps[4].index, 0u);
    EXPECT_DOUBLE_EQ(s.Duration(), 2.0);
}

// Step numbers in the messages count from 0 in file order, so the faulty second step "jump" is
// reported as step 1.
TEST(InputScript, FaultsNameTheStep) {
    struct Case {
        const char *script;
        const char *mentions;
    };
    const Case cases[] = {
        {"{ not json", "not JSON"},
        {R"({ "stps": [] })", "{ \"steps\""},
        {R"({ "steps": [ {"at": 1, "tap": [1, 2]}, {"at": 1, "jump": 3} ] })", "step 1: unknown step kind \"jump\""},
        {R"({ "steps": [ {"tap": [1, 2]} ] })", "step 0: \"at\""},
        {R"({ "steps": [ {"at": -1, "tap": [1, 2]} ] })", "step 0: \"at\""},
        {R"({ "steps": [ {"at": 1, "tap": [1]} ] })", "step 0: \"tap\" needs a screen point"},
        {R"({ "steps": [ {"at": 1} ] })", "step 0: no action"},
        {R"({ "steps": [ {"at": 1, "tap": [1, 2], "key": "A"} ] })", "one action per step"},
        {R"({ "steps": [ {"at": 1, "call": "StartGame"} ] })", "Type.Method"},
        {R"({ "steps": [ {"at": 1, "call": "A.B", "args": [{}]} ] })", "\"args\" holds"},
        {R"({ "steps": [ {"at": 1, "click": ""} ] })", "\"click\" needs a text"},
        {R"({ "steps": [ {"at": 1, "expect": {}} ] })", "\"expect\" needs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        InputScript s;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.script, s, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The dump stands for the game's state and each expectation names only the parts it cares about;
// fields it leaves out, such as hips, do not matter.
TEST(InputScript, ExpectationsCompareWhatTheyName) {
    const auto dump = nlohmann::json::parse(R"({ "state": "play", "coins": 12, "time": 1.00004,
        "visibleUi": ["GameUI", "StuffHUD"], "puppet": { "state": 1, "hips": [0, 0.9, 4] } })");
    struct Case {
        const char *expect;
        bool matches;
        const char *mentions;
    };
    // Numbers compare with a tolerance: 1.00004 passes for 1 (off by 0.00004) but not for 1.001
    // (off by 0.00096). Bounds are inclusive, as 12 passes a max of 12. A missing field is a
    // mismatch even when 0 is expected. In the last case two fields differ, and the diff must
    // still mention coins.
    const Case cases[] = {
        {R"({"state": "play"})", true, ""},
        {R"({"time": 1})", true, ""},
        {R"({"time": 1.001})", false, "time: expected 1.001"},
        {R"({"coins": {"min": 10, "max": 12}})", true, ""},
        {R"({"coins": {"min": 13}})", false, "coins: expected >= 13"},
        {R"({"visibleUi": {"contains": "GameUI"}})", true, ""},
        {R"({"visibleUi": {"contains": "MainMenu"}})", false, "visibleUi: expected the list to hold"},
        {R"({"puppet": {"state": 1}})", true, ""},
        {R"({"puppet": {"state": 0}})", false, "puppet.state"},
        {R"({"gems": 0})", false, "gems: missing"},
        {R"({"state": "menu", "coins": 1})", false, "coins"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expect);
        std::string diff;
        EXPECT_EQ(MatchExpectation(dump, nlohmann::json::parse(c.expect), diff), c.matches) << diff;
        EXPECT_NE(diff.find(c.mentions), std::string::npos) << diff;
    }
}

// Numbers a step cannot carry soundly are refused when the script is read, not met mid-run.
TEST(InputScript, RefusesNumbersThatWouldWrapOverflowOrNeverEnd) {
    const char *refused[] = {
        R"({ "steps": [ { "at": 1, "call": "GameManager.StartGame", "args": [2147483648] } ] })",
        R"({ "steps": [ { "at": 1, "call": "GameManager.StartGame", "args": [-2147483649] } ] })",
        R"({ "steps": [ { "at": 1, "call": "GameManager.SetMagic", "args": [1e308] } ] })",
        R"({ "steps": [ { "at": 1, "call": "MoveObject.MoveToTarget", "args": [[0, 1e39, 0], 1] } ] })",
        R"({ "steps": [ { "at": 1, "tap": [1e308, 0] } ] })",
        R"({ "steps": [ { "at": 1e12, "tap": [1, 0] } ] })",
    };
    for (const char *text : refused) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, script, error)) << text;
        EXPECT_NE(error.find("step 0"), std::string::npos) << error;
    }
    InputScript script;
    std::string error;
    EXPECT_TRUE(InputScript::Parse(R"({ "steps": [ { "at": 1, "call": "GameManager.StartGame", "args": [2147483647] } ] })",
                                   script, error))
        << "the largest int still reaches the method, which refuses it itself";
}

TEST(InputScript, AnOddExpectationIsAMismatchOrAFaultNeverAThrow) {
    std::string deep = "1";
    for (int i = 0; i < 100; ++i) deep = "{ \"a\": " + deep + " }";
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(R"({ "steps": [ { "at": 1, "expect": )" + deep + " } ] }", script, error));
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;

    std::string diff;
    const nlohmann::json state = {{"coins", 5}, {"label", std::string("a\xffz")}};
    EXPECT_NO_THROW(EXPECT_FALSE(MatchExpectation(state, {{"coins", {{"min", "x"}}}}, diff)));
    EXPECT_NO_THROW(EXPECT_FALSE(MatchExpectation(state, {{"label", "b"}}, diff)));
    EXPECT_NE(diff.find("label"), std::string::npos) << diff;
}

}  // namespace
}  // namespace arena
