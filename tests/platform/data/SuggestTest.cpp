// Which known name a mistyped one suggests, and when a name is too far off to suggest anything.
#include "platform/data/Suggest.h"

#include <gtest/gtest.h>

#include <vector>

namespace arena {
namespace {

struct SuggestCase {
    const char *name;
    const char *typed;
    std::vector<const char *> known;
    const char *expected;  // "" = no hint
};

const SuggestCase kSuggest[] = {
    {"OneLetterSwapped", "magSise", {"magSize", "magLoadTime", "fireRate"}, "magSize"},
    {"LetterCaseIsNoEdit", "MAGSIZE", {"magSize", "magLoadTime"}, "magSize"},
    {"ClosestOfSeveral", "sped", {"spread", "speed"}, "speed"},
    {"ShortNamesNeedCloseMatches", "mode", {"mask"}, ""},
    {"ThreeEditsAtMostForLongNames", "shotParticlesXYZW", {"shotParticles"}, ""},
    {"MissingLetters", "CollisionEfect", {"CollisionEffect", "ObjectRaycast"}, "CollisionEffect"},
    {"TemplatePath", "items/pistl", {"items/pistol", "items/block"}, "items/pistol"},
    {"NothingKnown", "speed", {}, ""},
};

class Suggestions : public ::testing::TestWithParam<SuggestCase> {};

TEST_P(Suggestions, PickTheLikelySlipOrNothing) {
    const SuggestCase &c = GetParam();
    NameSuggester s(c.typed);
    for (const char *k : c.known) s.Consider(k);
    EXPECT_EQ(s.best(), c.expected);
    EXPECT_EQ(s.Hint(), *c.expected ? std::string(" \u2014 did you mean ") + c.expected + "?" : std::string());
}

INSTANTIATE_TEST_SUITE_P(Names, Suggestions, ::testing::ValuesIn(kSuggest),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
