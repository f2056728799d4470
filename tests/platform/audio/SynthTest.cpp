// Sound recipes: what a recipe renders to, and how a broken one is reported.
#include "platform/audio/SoundRecipe.h"
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace arena {
namespace {

// Kept as a float so that expressions such as i / kRate and 1.0f / kRate give fractions of a
// second.
constexpr float kRate = Synth::kSampleRate;

// Keeps the partly filled recipe and the faults together with the verdict, so that a test can look
// into a recipe that was refused.
struct Parsed {
    bool ok = false;
    SoundRecipe recipe;
    LoadFaults faults;
};

// Two stages with different rules: the text must be valid JSON, or the test fails here, while a
// recipe the parser refuses is only noted in ok. Cases for broken recipes therefore still have to
// be well-formed JSON. The path passed on is the one the fault test expects back in every fault.
Parsed ParseText(const std::string &text) {
    Parsed p;
    JsonDocument doc;
    std::string error;
    TextPosition at;
    EXPECT_TRUE(doc.Parse(text, error, at)) << error;
    p.ok = SoundRecipe::Parse(doc, "data/sounds/test.json", p.recipe, p.faults);
    return p;
}

// The check is an EXPECT because an ASSERT can't be used in a function that returns a value.
// Rendering therefore goes on after a refused recipe, with the first fault printed in the failure.
AudioClipHandle RenderText(const std::string &text) {
    Parsed p = ParseText(text);
    EXPECT_TRUE(p.ok) << (p.faults.empty() ? "" : p.faults[0].ToString());
    return Synth::Render(p.recipe, "test");
}

// Rounds to the nearest frame, so a product that lands just under a whole number, as decimal
// fractions can, doesn't lose a frame.
size_t Frame(double seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }

// Largest absolute sample in the half-open window [from, to). The end is cut to the clip, so a
// window that is empty or lies wholly past the clip gives 0.
float PeakIn(const AudioClip &clip, double from, double to) {
    float peak = 0.0f;
    for (size_t i = Frame(from); i < std::min(Frame(to), clip.samples().size()); ++i)
        peak = std::max(peak, std::fabs(clip.samples()[i]));
    return peak;
}

// Zero crossings per second over a window: twice the frequency of a pure tone.
double CrossingRate(const AudioClip &clip, double from, double to) {
    int crossings = 0;
    const auto &s = clip.samples();
    // Starts one frame late because each sample is compared with the one before it. An exact 0
    // counts as positive, so pure silence has no crossings.
    for (size_t i = Frame(from) + 1; i < std::min(Frame(to), s.size()); ++i)
        crossings += (s[i] >= 0.0f) != (s[i - 1] >= 0.0f) ? 1 : 0;
    // Divides by the window asked for, not by the part that lay inside the clip, so a window
    // reaching past the end would give too low a rate.
    return crossings / (to - from);
}

struct LevelCase {
    const char *what;
    const char *recipe;
    float length;  // seconds
    // Absolute peak of the finished mix, after the layer volume, the recipe volume and any bending
    // near full scale.
    float peak;
    float tolerance;
};

// The expected values follow from the recipes: 0.5 * 0.8 gives the first peak of 0.4, and a layer
// of 0.25 s delayed by 0.3 s gives a length of 0.55 s. In that second row the layers don't
// overlap, so the peak is the louder one's 0.6 and not the sum. A decay of 5 s barely lowers the
// envelope within these short layers, which keeps the peak near the volume.
const LevelCase kLevels[] = {
    {"a sine at layer and recipe volume", R"({ "volume": 0.8, "layers": [
        { "kind": "sine", "freq": 440, "duration": 0.5, "decay": 5, "volume": 0.5 } ] })",
     0.5f, 0.4f, 0.01f},
    {"a delayed layer sets the length", R"({ "layers": [
        { "kind": "sine", "freq": 300, "duration": 0.2, "volume": 0.3 },
        { "kind": "triangle", "freq": 300, "duration": 0.25, "delay": 0.3, "decay": 5, "volume": 0.6 } ] })",
     0.55f, 0.6f, 0.02f},
    {"a square keeps its level", R"({ "layers": [
        { "kind": "square", "freq": 200, "duration": 0.3, "decay": 5, "volume": 0.5 } ] })",
     0.3f, 0.5f, 0.05f},
    {"a saw keeps its level", R"({ "layers": [
        { "kind": "saw", "freq": 150, "duration": 0.1, "decay": 5, "volume": 0.5 } ] })",
     0.1f, 0.5f, 0.05f},
    {"white noise reaches its volume", R"({ "layers": [
        { "kind": "noise", "duration": 0.4, "decay": 5, "volume": 0.7 } ] })",
     0.4f, 0.7f, 0.02f},
    {"layers in step add up", R"({ "layers": [
        { "kind": "sine", "freq": 100, "duration": 0.2, "decay": 5, "volume": 0.3 },
        { "kind": "sine", "freq": 100, "duration": 0.2, "decay": 5, "volume": 0.3 } ] })",
     0.2f, 0.6f, 0.01f},
    {"a mix past full scale bends below 1", R"({ "layers": [
        { "kind": "square", "freq": 100, "duration": 0.2, "decay": 5, "volume": 3 } ] })",
     0.2f, 0.99f, 0.01f},
};

TEST(SynthTest, RecipesRenderToTheirLengthAndPeak) {
    for (const LevelCase &c : kLevels) {
        SCOPED_TRACE(c.what);
        const AudioClipHandle clip = RenderText(c.recipe);
        EXPECT_EQ(clip->sampleRate(), Synth::kSampleRate);
        EXPECT_EQ(clip->channels(), 1);
        // One frame of slack, for lengths that don't fall on a whole frame.
        EXPECT_NEAR(clip->length(), c.length, 1.0f / kRate);
        EXPECT_NEAR(clip->Peak(), c.peak, c.tolerance);
        EXPECT_LE(clip->Peak(), 1.0f);
    }
}

// A run without audio never asks for the samples, so it never pays for them; the first to ask, from
// whichever thread, gets the same sound as everyone after.
TEST(SynthTest, AClipIsSynthesizedWhenItsSamplesAreFirstAskedFor) {
    const AudioClipHandle clip = RenderText(kLevels[0].recipe);
    EXPECT_FALSE(clip->made());
    EXPECT_NEAR(clip->length(), kLevels[0].length, 1.0f / kRate) << "its length is known before";
    std::vector<float> seen[4];
    std::vector<std::thread> askers;
    for (auto &s : seen) askers.emplace_back([&clip, &s] { s = clip->samples(); });
    for (auto &t : askers) t.join();
    EXPECT_TRUE(clip->made());
    ASSERT_EQ(seen[0].size(), static_cast<size_t>(clip->frames()));
    for (const auto &s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_NEAR(clip->Peak(), kLevels[0].peak, kLevels[0].tolerance);
}

TEST(SynthTest, TheDuckingMarkReachesTheClipOnlyWhereTheRecipeSetsIt) {
    const char *layers = "\"layers\": [ { \"kind\": \"noise\", \"duration\": 0.1 } ]";
    EXPECT_TRUE(RenderText(std::string("{ \"ducksMusic\": true, ") + layers + " }")->ducksMusic);
    EXPECT_FALSE(RenderText(std::string("{ \"ducksMusic\": false, ") + layers + " }")->ducksMusic);
    EXPECT_FALSE(RenderText(std::string("{ ") + layers + " }")->ducksMusic);
}

TEST(SynthTest, TheSameSeedRendersTheSameNoiseAndAnotherSeedDoesNot) {
    // The fragment has no outer braces, as each call below wraps it together with its own seed.
    // One layer is filtered noise and the other is held noise, so the seed has to reach both
    // kinds.
    const char *layers = R"("layers": [ { "kind": "noise", "duration": 0.2, "lowpass": 3000 },
                                      { "kind": "noise", "freq": 900, "duration": 0.2, "volume": 0.5 } ])";
    const AudioClipHandle a = RenderText(std::string("{ \"seed\": 7, ") + layers + " }");
    const AudioClipHandle b = RenderText(std::string("{ \"seed\": 7, ") + layers + " }");
    const AudioClipHandle c = RenderText(std::string("{ \"seed\": 8, ") + layers + " }");
    EXPECT_EQ(a->samples(), b->samples());
    // The loop below indexes both clips by the size of the first, so unequal sizes must end the
    // test here.
    ASSERT_EQ(a->samples().size(), c->samples().size());
    size_t differing = 0;
    for (size_t i = 0; i < a->samples().size(); ++i) differing += a->samples()[i] != c->samples()[i] ? 1 : 0;
    // Nine in ten rather than all, since single samples may agree by chance or where the envelope
    // is at zero: of 1000 samples, more than 900 have to differ.
    EXPECT_GT(differing, a->samples().size() * 9 / 10);
}

// The two layers have identical settings, so only their place in the recipe can make their noise
// differ.
TEST(SynthTest, TwoNoiseLayersOfOneRecipeDrawDifferentNoise) {
    const AudioClipHandle twice = RenderText(R"({ "layers": [ { "kind": "noise", "duration": 0.1, "volume": 0.4 },
                                                             { "kind": "noise", "duration": 0.1, "volume": 0.4 } ] })");
    // The same noise twice would peak at 0.8; independent noise rarely lines up like that.
    EXPECT_LT(twice->Peak(), 0.75f);
}

TEST(SynthTest, ALayerIsSilentBeforeItsDelayAndAfterItsDuration) {
    const AudioClipHandle clip = RenderText(R"({ "layers": [
        { "kind": "noise", "duration": 0.1, "decay": 5 },
        { "kind": "saw", "freq": 220, "duration": 0.1, "delay": 0.3, "attack": 0, "decay": 5 } ] })");
    const auto &s = clip->samples();
    // The second layer ends at 0.3 + 0.1 = 0.4 s. The size is asserted first because the lines
    // below index up to that end.
    ASSERT_EQ(s.size(), Frame(0.4));
    // Compared with exactly 0, as the gap must be empty and not just quiet. ASSERT stops at the
    // first bad sample instead of reporting thousands.
    for (size_t i = Frame(0.1); i < Frame(0.3); ++i) ASSERT_EQ(s[i], 0.0f) << "at " << i / kRate << " s";
    EXPECT_GT(PeakIn(*clip, 0.0, 0.1), 0.5f);
    EXPECT_GT(PeakIn(*clip, 0.3, 0.4), 0.5f);
    // Both layers fade out rather than stop dead at their end.
    EXPECT_LT(std::fabs(s[Frame(0.1) - 1]), 0.05f);
    // The last sample of the clip is also the last of the saw. With 60 dB spread over 5 s, the
    // decay alone takes off only about 1.2 dB in 0.1 s and would leave the level near 0.87, so a
    // value this low needs a separate fade at the end.
    EXPECT_LT(std::fabs(s.back()), 0.05f);
}

TEST(SynthTest, TheEnvelopeRisesOverTheAttackAndFalls60DecibelsOverTheDecay) {
    const AudioClipHandle clip = RenderText(R"({ "layers": [
        { "kind": "sine", "freq": 1000, "duration": 0.5, "attack": 0.05, "decay": 0.2 } ] })");
    // A fifth of the way into the attack, where a straight rise would have reached 0.2.
    EXPECT_LT(PeakIn(*clip, 0.0, 0.01), 0.25f);           // still rising
    EXPECT_NEAR(PeakIn(*clip, 0.045, 0.055), 1.0f, 0.03f);  // the top at the end of the attack
    // The fall is even in decibels: the decay runs from 0.05 s to 0.25 s, so 0.15 s is its middle,
    // at -30 dB or about 0.032. The 4 ms window spans four cycles of the tone, enough for the peak
    // to show the envelope.
    const float half = PeakIn(*clip, 0.148, 0.152);        // half way through the decay: -30 dB
    EXPECT_NEAR(20.0f * std::log10(half), -30.0f, 1.5f);
    // At 0.245 s the envelope is at -58.5 dB, about 0.0012, which the limit has to let through.
    EXPECT_LT(PeakIn(*clip, 0.245, 0.25), 0.0015f);        // -60 dB at its end
    EXPECT_EQ(PeakIn(*clip, 0.26, 0.5), 0.0f);             // silent after it, though the layer lasts longer
}

TEST(SynthTest, APitchSweepMovesExponentiallyFromFreqToFreqEnd) {
    const AudioClipHandle clip = RenderText(R"({ "layers": [
        { "kind": "sine", "freq": 200, "freqEnd": 800, "duration": 1, "decay": 50 } ] })");
    // The pitch follows 200 * 4^t, which gives 207 Hz at 0.025 s, the middle of this window. One
    // crossing more or less in 50 ms shifts the result by 10 Hz, so the tolerance can't be much
    // tighter.
    EXPECT_NEAR(CrossingRate(*clip, 0.0, 0.05) / 2.0, 207.0, 15.0);
    // A linear sweep would be at 500 Hz here and fail.
    EXPECT_NEAR(CrossingRate(*clip, 0.475, 0.525) / 2.0, 400.0, 15.0);  // the geometric middle
    EXPECT_NEAR(CrossingRate(*clip, 0.94, 0.99) / 2.0, 763.0, 25.0);
}

TEST(SynthTest, FiltersShapeNoise) {
    const AudioClipHandle plain = RenderText(R"({ "layers": [ { "kind": "noise", "duration": 0.5, "decay": 50 } ] })");
    const AudioClipHandle low =
        RenderText(R"({ "layers": [ { "kind": "noise", "duration": 0.5, "decay": 50, "lowpass": 400 } ] })");
    const AudioClipHandle high =
        RenderText(R"({ "layers": [ { "kind": "noise", "duration": 0.5, "decay": 50, "highpass": 8000 } ] })");
    // Crossings stand in for brightness: the more high frequencies are left, the more often the
    // sign flips. Both limits are relative to the unfiltered noise, so they don't depend on the
    // sample rate.
    const double plainRate = CrossingRate(*plain, 0.05, 0.5);
    EXPECT_LT(CrossingRate(*low, 0.05, 0.5), plainRate / 10.0);
    EXPECT_GT(CrossingRate(*high, 0.05, 0.5), plainRate * 1.2);
}

TEST(SynthTest, HeldNoiseChangesAtItsFrequency) {
    const AudioClipHandle clip =
        RenderText(R"({ "layers": [ { "kind": "noise", "freq": 1000, "duration": 0.2, "decay": 50 } ] })");
    int changes = 0;
    for (size_t i = Frame(0.01); i < Frame(0.19); ++i)
        changes += clip->samples()[i] != clip->samples()[i - 1] ? 1 : 0;
    // The envelope moves every sample; a held value changes the sign pattern only ~1000 times a second.
    EXPECT_NEAR(CrossingRate(*clip, 0.01, 0.19), 500.0, 120.0);
    EXPECT_GT(changes, 100);
}

// ---- faults -----------------------------------------------------------------------------------------

struct FaultCase {
    const char *what;
    const char *recipe;
    // Compared as a whole, unlike the message, of which only a part has to match.
    const char *field;    // as the fault names it
    const char *message;  // part of the message
    // The first occurrence has to be the faulty spot itself. The "freqq" row therefore searches
    // for 440 together with the key after it, because the first layer holds a 440 too.
    const char *at;       // the text the fault points at (its first occurrence)
};

const FaultCase kFaults[] = {
    {"unknown kind", "{ \"layers\": [\n  { \"kind\": \"buzz\", \"duration\": 0.1 }\n] }", "layers[0].kind",
     "unknown kind \"buzz\"; expected one of noise, sine", "\"buzz\""},
    {"negative duration", "{ \"layers\": [\n  { \"kind\": \"noise\",\n    \"duration\": -0.2 } ] }",
     "layers[0].duration", "more than 0", "-0.2"},
    {"unknown key", "{ \"layers\": [ { \"kind\": \"sine\", \"freq\": 440, \"duration\": 0.1 },\n"
                    "  { \"kind\": \"sine\", \"freqq\": 440, \"freq\": 1, \"duration\": 0.1 } ] }",
     "layers[1].freqq", "did you mean \"freq\"", "440, \"freq\": 1"},
    {"wrong type", "{ \"layers\": [ { \"kind\": \"sine\",\n  \"freq\": \"high\", \"duration\": 0.1 } ] }",
     "layers[0].freq", "expected a number", "\"high\""},
    {"kind not a text", "{ \"layers\": [ { \"kind\": 3, \"duration\": 0.1 } ] }", "layers[0].kind",
     "expected a kind", "3,"},
    {"unknown top-level key", "{ \"layers\": [ { \"kind\": \"noise\", \"duration\": 0.1 } ],\n  \"volumes\": 2 }",
     "volumes", "did you mean \"volume\"", "2 }"},
    {"top-level volume out of range", "{ \"volume\": -1, \"layers\": [ { \"kind\": \"noise\", \"duration\": 0.1 } ] }",
     "volume", "out of range", "-1"},
    {"seed not whole", "{ \"seed\": 1.5, \"layers\": [ { \"kind\": \"noise\", \"duration\": 0.1 } ] }", "seed",
     "whole number", "1.5"},
    {"a tone without freq", "{ \"layers\": [\n  { \"kind\": \"square\", \"duration\": 0.1 } ] }", "layers[0]",
     "needs \"freq\"", "{ \"kind\": \"square\""},
    {"a layer without duration", "{ \"layers\": [\n  { \"kind\": \"noise\" } ] }", "layers[0]", "needs \"duration\"",
     "{ \"kind\": \"noise\""},
    {"no layers", "{ \"volume\": 1 }", "", "needs \"layers\"", "{"},
    {"empty layers", "{ \"layers\": [] }", "layers", "one or more layers", "[]"},
    {"highpass above lowpass",
     "{ \"layers\": [ { \"kind\": \"noise\", \"duration\": 0.1,\n  \"lowpass\": 500, \"highpass\": 900 } ] }",
     "layers[0].highpass", "below lowpass", "900"},
    {"zero frequency", "{ \"layers\": [ { \"kind\": \"sine\", \"duration\": 0.1, \"freq\": 0 } ] }", "layers[0].freq",
     "more than 0 Hz", "0 }"},
    {"far too long", "{ \"layers\": [ { \"kind\": \"noise\", \"duration\": 6, \"delay\": 5 } ] }", "",
     "at most 10 s", "{"},
    {"ducking not a switch", "{ \"ducksMusic\": \"yes\", \"layers\": [ { \"kind\": \"noise\", \"duration\": 0.1 } ] }",
     "ducksMusic", "true or false", "\"yes\""},
};

TEST(SynthTest, BadRecipeFieldsAreFaultsNamingTheFieldAndItsPosition) {
    for (const FaultCase &c : kFaults) {
        SCOPED_TRACE(c.what);
        const Parsed p = ParseText(c.recipe);
        EXPECT_FALSE(p.ok);
        ASSERT_EQ(p.faults.size(), 1u) << p.faults[0].ToString();
        const LoadFault &f = p.faults[0];
        EXPECT_EQ(f.file, "data/sounds/test.json");
        EXPECT_EQ(f.field, c.field);
        EXPECT_NE(f.message.find(c.message), std::string::npos) << f.message;
        const std::string text = c.recipe;
        const size_t offset = text.find(c.at);
        ASSERT_NE(offset, std::string::npos);
        const size_t lineStart = text.rfind('\n', offset);
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
        const int column = static_cast<int>(offset - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1;
        EXPECT_EQ(f.line, line) << f.ToString();
        EXPECT_EQ(f.column, column) << f.ToString();
    }
}

TEST(SynthTest, EveryFaultOfARecipeIsReportedAtOnce) {
    // Two faults in one layer and one in the next, so parsing has to go on both within a layer and
    // past it. The unknown kind and the mistyped "freq" must not set off follow-up faults, such as
    // a missing "freq".
    const Parsed p = ParseText(R"({ "layers": [ { "kind": "buzz", "duration": -1 }, { "kind": "sine", "freq": "x", "duration": 1 } ] })");
    EXPECT_FALSE(p.ok);
    std::vector<std::string> fields;
    for (const LoadFault &f : p.faults) fields.push_back(f.field);
    // Sorted so that the order in which faults are reported doesn't matter here.
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, (std::vector<std::string>{"layers[0].duration", "layers[0].kind", "layers[1].freq"}));
}

}  // namespace
}  // namespace arena
