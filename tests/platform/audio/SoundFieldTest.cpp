// Sounds named by scene data: how a clip field finds its file, shares it, and reports what is wrong.
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/core/Scene.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <random>

namespace arena {
namespace {

// Writes recipes, WAV files and scenes into a scratch data folder, loads them through SceneLoader,
// and checks the clip that lands in an AudioSource or the faults that come back. Most tests follow
// one path: Write puts the sounds in place, Load writes and reads the scene, Speaker fetches the
// source, and Joined prints the faults if something fails. SoundLibrary keeps loaded clips between
// scenes, so the fixture clears it after each test. The last part turns to the game's real sounds
// and checks their loudness, length and how promptly they start.
const char *kThud = R"({ "layers": [ { "kind": "sine", "freq": 100, "duration": 0.25 } ] })";

std::string SceneWithClip(const std::string &clipJson) {
    return "{ \"objects\": [ { \"name\": \"Speaker\", \"components\": [\n"
           "  { \"type\": \"AudioSource\", \"playOnAwake\": false,\n"
           "    \"clip\": " + clipJson + " } ] } ] }";
}

// One fault to a line, used as failure output and as a text to search in.
std::string Joined(const LoadFaults &faults) {
    std::string s;
    for (const LoadFault &f : faults) s += f.ToString() + "\n";
    return s;
}

/// Little-endian WAV bytes of `frames` frames of a known pattern, in any of the formats the reader takes.
std::vector<std::uint8_t> Wav(int format, int bits, int channels, int rate, const std::vector<float> &samples) {
    std::vector<std::uint8_t> out;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto u16 = [&](std::uint32_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto tag = [&](const char *t) { out.insert(out.end(), t, t + 4); };
    // Samples are interleaved, so their number already includes the channels: 300 stereo frames at
    // 16 bits are 600 samples and 1200 bytes. With 4 bits the division gives 0, so such a file has
    // a header but no sample data.
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * static_cast<size_t>(bits / 8));
    tag("RIFF");
    // The RIFF size counts what follows it: 4 for the WAVE tag, 8 + 16 for the format chunk, 8 + 6
    // for the padded LIST chunk, and 8 plus the samples for the data chunk.
    u32(4 + 8 + 16 + 8 + 6 + 8 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(static_cast<std::uint32_t>(format));
    u16(static_cast<std::uint32_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, followed by bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint32_t>(channels * bits / 8));
    u16(static_cast<std::uint32_t>(bits));
    tag("LIST");  // a chunk the reader must step over (odd sized: padded)
    // The size states the 5 real bytes while 6 are written, as RIFF pads chunks to an even length.
    // A reader that skipped only 5 would miss the data tag by one byte.
    u32(5);
    out.insert(out.end(), {'h', 'e', 'l', 'l', 'o', 0});
    tag("data");
    u32(bytes);
    for (float s : samples) {
        if (format == 3) {
            std::uint32_t b;
            // Copies the bit pattern, so a float sample comes back exactly and its tolerance can
            // be zero.
            std::memcpy(&b, &s, 4);
            u32(b);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0.9 becomes 114 + 128 = 242.
            out.push_back(static_cast<std::uint8_t>(std::lround(s * 127.0f) + 128));
        } else {
            // Full scale is the largest positive value of the width, 32767 for 16 bits, so 0.5
            // becomes 16384. The loop below writes the low bytes first, and negative values come
            // out in two's complement.
            const long v = std::lround(s * static_cast<float>((1l << (bits - 1)) - 1));
            for (int i = 0; i < bits / 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    return out;
}

// A scratch assets folder: tests write the sounds and the scene they need into it.
class SoundFieldTest : public ::testing::Test {
public:  // the table of bad sounds writes its files through it
    std::filesystem::path root;
    std::filesystem::path assets;

    void SetUp() override {
        // The loader has to know the AudioSource type before a scene names it.
        RegisterAudioComponents();
        // A random suffix keeps test runs at the same time out of each other's folders.
        root = std::filesystem::temp_directory_path() / ("arena-sound-" + std::to_string(std::random_device{}()));
        assets = root / "data";
        std::filesystem::create_directories(assets / "scene");
    }
    void TearDown() override {
        // Drops the remembered clips, so a later test that writes a different file under the same
        // name does not get this test's sound.
        SoundLibrary::Clear();
        std::filesystem::remove_all(root);
    }

    // Converts the text and hands it to the byte overload. String literals end up here, as they do
    // not convert to a byte vector.
    void Write(const std::string &rel, const std::string &text) {
        Write(rel, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    void Write(const std::string &rel, const std::vector<std::uint8_t> &bytes) {
        const auto path = assets / rel;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a loader opens it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    }
    // Overwrites the same scene file on each call, so a test can load several scenes in a row. The
    // fault list is not cleared here; a test that reuses it after a failed load clears it itself.
    bool Load(Scene &scene, const std::string &text, LoadFaults &faults) {
        Write("scene/test.json", text);
        return SceneLoader(assets).Load(scene, "test", faults);
    }
    // Null if the object is missing or has no AudioSource, so a test can assert on either with one
    // check.
    AudioSource *Speaker(Scene &scene, const char *name = "Speaker") {
        SceneObject *o = scene.Find(name);
        return o ? o->GetComponent<AudioSource>() : nullptr;
    }
};

TEST_F(SoundFieldTest, ASoundNameLoadsItsRecipe) {
    Write("sounds/hits/thud.json", kThud);
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, SceneWithClip("\"hits/thud\""), faults)) << Joined(faults);
    const AudioSource *s = Speaker(scene);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name(), "hits/thud");
    EXPECT_NEAR(s->clip->length(), 0.25f, 1e-4f);
    EXPECT_GT(s->clip->Peak(), 0.5f);
    nlohmann::json dumped;
    // Writing the field back gives the name the scene used, not the samples.
    FieldTraits<AudioClipHandle>::Dump(s->clip, dumped);
    EXPECT_EQ(dumped, "hits/thud");
}

TEST_F(SoundFieldTest, EveryFieldNamingASoundSharesOneClip) {
    Write("sounds/hits/thud.json", kThud);
    Write("templates/props/bell.json",
          R"({ "name": "Bell", "components": [ { "type": "AudioSource", "clip": "hits/thud" } ] })");
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, R"({ "objects": [
        { "name": "A", "components": [ { "type": "AudioSource", "clip": "hits/thud", "playOnAwake": false } ] },
        { "name": "B", "components": [ { "type": "AudioSource", "clip": "hits/thud", "playOnAwake": false } ] },
        { "template": "props/bell", "name": "C" } ] })",
                     faults))
        << Joined(faults);
    // Handles compare by address, so the checks below would fail if the same file had been read
    // into a second clip. C covers a clip that comes from a template and not from the scene's own
    // text.
    const AudioClipHandle a = Speaker(scene, "A")->clip;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Speaker(scene, "B")->clip, a);
    EXPECT_EQ(Speaker(scene, "C")->clip, a);
    // A second scene of the same game reads it from memory too.
    Scene again;
    ASSERT_TRUE(Load(again, SceneWithClip("\"hits/thud\""), faults)) << Joined(faults);
    EXPECT_EQ(Speaker(again)->clip, a);
}

TEST_F(SoundFieldTest, NullNamesNoSound) {
    Scene scene;
    LoadFaults faults;
    ASSERT_TRUE(Load(scene, SceneWithClip("null"), faults)) << Joined(faults);
    EXPECT_EQ(Speaker(scene)->clip, nullptr);
}

TEST_F(SoundFieldTest, WavFilesLoadInEveryFormatTheReaderTakes) {
    // One WAV layout and the largest error allowed per sample after the round trip.
    struct Case {
        const char *what;
        int format, bits, channels, rate;
        float tolerance;
    };
    // The integer tolerances are a few quantisation steps wide: at 16 bits a step is 1/32767 and
    // the limit 1/16000, about two steps. That leaves room for rounding and for a reader that
    // scales by 32768.
    const Case cases[] = {
        {"16-bit stereo", 1, 16, 2, 22050, 1.0f / 16000.0f},
        {"8-bit mono", 1, 8, 1, 11025, 1.0f / 64.0f},
        {"24-bit mono", 1, 24, 1, 48000, 1.0f / 2000000.0f},
        {"32-bit integer stereo", 1, 32, 2, 44100, 1e-6f},
        {"32-bit float mono", 3, 32, 1, 44100, 0.0f},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> samples;
        // 300 values per channel, so each layout should report 300 frames. The peak of 0.9 keeps
        // the samples clear of full scale.
        for (int i = 0; i < 300 * c.channels; ++i) samples.push_back(std::sin(0.05f * static_cast<float>(i)) * 0.9f);
        // A new name for each case, so the library cannot answer with the clip of an earlier one.
        const std::string name = "wav/sound" + std::to_string(n++);
        Write("sounds/" + name + ".wav", Wav(c.format, c.bits, c.channels, c.rate, samples));
        Scene scene;
        LoadFaults faults;
        ASSERT_TRUE(Load(scene, SceneWithClip("\"" + name + "\""), faults)) << Joined(faults);
        const AudioClipHandle clip = Speaker(scene)->clip;
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_EQ(clip->frames(), 300);
        ASSERT_EQ(clip->samples().size(), samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_NEAR(clip->samples()[i], samples[i], c.tolerance + 1e-7f) << "sample " << i;
    }
}

// One row of the table: files prepares the folder, and the rest says which faults must come back.
// A null recipeField means the fault at the scene's field is the only one; an empty string expects
// a recipe fault that names no field.
struct BadSound {
    const char *what;
    std::function<void(SoundFieldTest &)> files;
    const char *clip;            // the field's JSON
    const char *message;         // part of the fault at the field
    const char *recipeField;     // a fault inside the recipe too, or null
    int recipeLine;
};

TEST_F(SoundFieldTest, AMissingOrBrokenSoundIsADataFaultAtTheField) {
    // The row with "../secret" writes a valid recipe at that very place, so the load has to fail
    // because of the name and not because the file is absent.
    const BadSound cases[] = {
        {"a missing sound", [](SoundFieldTest &) {}, "\"hits/none\"",
         "sound \"hits/none\" not found (no data/sounds/hits/none.json or .wav)", nullptr, 0},
        {"a name that leaves the folder", [](SoundFieldTest &t) { t.Write("secret.json", kThud); }, "\"../secret\"",
         "not a sound name", nullptr, 0},
        {"an absolute path", [](SoundFieldTest &) {}, "\"/etc/passwd\"", "not a sound name", nullptr, 0},
        {"a name with its extension", [](SoundFieldTest &t) { t.Write("sounds/hits/thud.json", kThud); },
         "\"hits/thud.json\"", "without its extension (\"hits/thud\")", nullptr, 0},
        {"not a name", [](SoundFieldTest &) {}, "5", "expected a sound name", nullptr, 0},
        {"a recipe with a bad field",
         [](SoundFieldTest &t) {
             t.Write("sounds/hits/bad.json", "{ \"layers\": [\n  { \"duration\": 0.1,\n    \"kind\": \"kazoo\" } ] }");
         },
         "\"hits/bad\"", "sound \"hits/bad\" has faults (data/sounds/hits/bad.json)", "layers[0].kind", 3},
        {"a recipe that is not JSON", [](SoundFieldTest &t) { t.Write("sounds/hits/bad.json", "{ \"layers\": [\n  oops ] }"); },
         "\"hits/bad\"", "is not valid JSON (data/sounds/hits/bad.json)", "", 2},
        {"a broken WAV", [](SoundFieldTest &t) { t.Write("sounds/hits/bad.wav", "RIFX and then some"); }, "\"hits/bad\"",
         "data/sounds/hits/bad.wav: not a WAV file", nullptr, 0},
        {"a compressed WAV", [](SoundFieldTest &t) { t.Write("sounds/hits/bad.wav", Wav(2, 4, 1, 8000, {0.0f, 0.5f})); },
         "\"hits/bad\"", "compressed WAV", nullptr, 0},
        {"both a recipe and a WAV",
         [](SoundFieldTest &t) {
             // Both files are valid on their own; the fault is that one name fits two sounds.
             t.Write("sounds/hits/two.json", kThud);
             t.Write("sounds/hits/two.wav", Wav(1, 16, 1, 8000, {0.0f, 0.5f}));
         },
         "\"hits/two\"", "keep one", nullptr, 0},
    };
    for (const BadSound &c : cases) {
        SCOPED_TRACE(c.what);
        // Several rows reuse the name hits/bad with different extensions. A leftover recipe next
        // to a new WAV would raise the fault for having both and hide the one under test.
        std::filesystem::remove_all(assets / "sounds");
        c.files(*this);
        Scene scene;
        LoadFaults faults;
        EXPECT_FALSE(Load(scene, SceneWithClip(c.clip), faults));
        const LoadFault *atField = nullptr;
        const LoadFault *inRecipe = nullptr;
        // Sorts faults by file: the conditional picks which pointer to set. If there are several
        // of one kind, the last one is kept.
        for (const LoadFault &f : faults) (f.file == "data/scene/test.json" ? atField : inRecipe) = &f;
        ASSERT_NE(atField, nullptr) << Joined(faults);
        EXPECT_EQ(atField->objectPath, "Speaker");
        EXPECT_EQ(atField->component, "AudioSource");
        EXPECT_EQ(atField->field, "clip");
        EXPECT_EQ(atField->line, 3);
        // Four spaces and the eight characters of the key, colon and space come first, so the
        // value starts at column 13.
        EXPECT_EQ(atField->column, 13);
        EXPECT_NE(atField->message.find(c.message), std::string::npos) << atField->message;
        if (c.recipeField) {
            ASSERT_NE(inRecipe, nullptr) << Joined(faults);
            EXPECT_EQ(inRecipe->file, "data/sounds/hits/bad.json");
            EXPECT_EQ(inRecipe->field, c.recipeField);
            EXPECT_EQ(inRecipe->line, c.recipeLine);
        } else {
            // With no recipe fault expected, nothing may accompany the one at the field.
            EXPECT_EQ(faults.size(), 1u) << Joined(faults);
        }
    }
}

TEST_F(SoundFieldTest, ABrokenRecipeNamedTwiceListsItsOwnFaultsOnce) {
    // Valid JSON whose only fault is the negative duration, so the recipe contributes exactly one
    // entry.
    Write("sounds/hits/bad.json", R"({ "layers": [ { "kind": "sine", "duration": -1, "freq": 100 } ] })");
    Scene scene;
    LoadFaults faults;
    EXPECT_FALSE(Load(scene, R"({ "objects": [
        { "name": "A", "components": [ { "type": "AudioSource", "clip": "hits/bad" } ] },
        { "name": "B", "components": [ { "type": "AudioSource", "clip": "hits/bad" } ] } ] })",
                      faults));
    int inRecipe = 0, atFields = 0;
    for (const LoadFault &f : faults) (f.file == "data/sounds/hits/bad.json" ? inRecipe : atFields) += 1;
    // The recipe's own fault is listed once although two fields name it, while each field still
    // gets a fault of its own so that both places can be found.
    EXPECT_EQ(inRecipe, 1) << Joined(faults);
    EXPECT_EQ(atFields, 2) << Joined(faults);
}

TEST_F(SoundFieldTest, AFixedRecipeLoadsOnTheNextTry) {
    // A sine layer without a frequency is refused, which makes the first load fail.
    Write("sounds/hits/thud.json", R"({ "layers": [ { "kind": "sine", "duration": 0.2 } ] })");
    Scene broken;
    LoadFaults faults;
    EXPECT_FALSE(Load(broken, SceneWithClip("\"hits/thud\""), faults));
    // Same name, new content: the failed attempt must not be remembered, or the second load would
    // fail as well.
    Write("sounds/hits/thud.json", kThud);
    Scene fixed;
    faults.clear();
    EXPECT_TRUE(Load(fixed, SceneWithClip("\"hits/thud\""), faults)) << Joined(faults);
}

TEST_F(SoundFieldTest, ASourceWithAnUnusableVolumeOrPitchIsASceneFault) {
    struct Case {
        const char *fields;
        const char *field;
    };
    // Zero is refused for pitch along with negative values. The sources name no clip, so the bad
    // number is the only fault in the scene.
    const Case cases[] = {{"\"volume\": -0.5", "volume"}, {"\"pitch\": 0", "pitch"}, {"\"pitch\": -1", "pitch"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fields);
        Scene scene;
        LoadFaults faults;
        EXPECT_FALSE(Load(scene,
                          std::string(R"({ "objects": [ { "name": "S", "components": [ { "type": "AudioSource", )") +
                              c.fields + " } ] } ] }",
                          faults));
        ASSERT_EQ(faults.size(), 1u) << Joined(faults);
        EXPECT_EQ(faults[0].component, "AudioSource");
        EXPECT_EQ(faults[0].field, c.field);
    }
}

TEST_F(SoundFieldTest, ValidateAllFindsFaultsInSoundsNoSceneNamesYet) {
    // The sound file in order is there to show that it adds nothing to the two faults expected.
    Write("sounds/ok.json", kThud);
    // Two folders deep, so the search has to descend, and with a misspelt field, so unknown keys
    // have to count as faults.
    Write("sounds/deep/er/broken.json", R"({ "layers": [ { "kind": "sine", "freq": 100, "duration": 0.1, "volumee": 1 } ] })");
    Write("sounds/bad.wav", "RIFF");
    const LoadFaults faults = SoundLibrary::ValidateAll(assets);
    ASSERT_EQ(faults.size(), 2u) << Joined(faults);
    const std::string all = Joined(faults);
    // The number after the file name is the line of the fault; the recipe is written on a single
    // line.
    EXPECT_NE(all.find("data/sounds/deep/er/broken.json:1:"), std::string::npos) << all;
    EXPECT_NE(all.find("layers[0].volumee"), std::string::npos) << all;
    EXPECT_NE(all.find("data/sounds/bad.wav"), std::string::npos) << all;
}

// ---- the game's own sounds ------------------------------------------------------------------------

struct GameSound {
    // The name is the one scenes use: the path below the sounds folder without an extension.
    const char *name;
    float soundsWithin;  // seconds from the start to the first audible sample: hits must feel instant
    float longest;       // seconds
};

const GameSound kGameSounds[] = {
    {"hits/punch", 0.005f, 0.4f},    {"hits/thud", 0.01f, 0.5f},      {"hits/heavy", 0.005f, 0.8f},
    {"hits/stab", 0.005f, 0.4f},     {"hits/glass", 0.005f, 0.8f},    {"ui/click", 0.003f, 0.1f},
    {"ui/coin", 0.005f, 0.8f},       {"ui/gem", 0.005f, 0.8f},        {"melee/swoosh", 0.05f, 0.5f},
    {"throw/whoosh", 0.08f, 0.7f},   {"guns/pistol", 0.002f, 0.5f},   {"guns/shotgun", 0.002f, 0.9f},
    {"guns/rifle", 0.002f, 0.6f},    {"guns/reload", 0.005f, 0.5f},   {"fx/explosion", 0.005f, 2.0f},
    {"fx/magic", 0.005f, 1.2f},      {"dummy/squeak", 0.01f, 0.4f},
};

TEST(GameSoundsTest, EverySoundTheGameNamesLoadsAndSoundsPromptly) {
    const std::filesystem::path assets = std::filesystem::path(ARENA_SOURCE_DIR) / "data";
    for (const GameSound &g : kGameSounds) {
        SCOPED_TRACE(g.name);
        std::string error;
        LoadFaults faults;
        // Both the message and the recipe's faults are printed on failure, because a broken recipe
        // explains itself in the second.
        const AudioClipHandle clip = SoundLibrary::Load(assets, g.name, error, faults);
        ASSERT_NE(clip, nullptr) << error << "\n" << Joined(faults);
        EXPECT_GT(clip->Peak(), 0.3f);
        EXPECT_LE(clip->Peak(), 1.0f);
        EXPECT_LE(clip->length(), g.longest);
        const auto &s = clip->samples();
        // The first sample louder than 0.05 in either direction counts as the start. In a mono
        // clip at 44100 Hz a limit of 0.002 s allows 88 samples before it.
        const auto audible = std::find_if(s.begin(), s.end(), [](float x) { return std::fabs(x) > 0.05f; });
        // Fatal, because a clip with nothing audible has no start to measure. Passing it also
        // proves there is a last sample for the final check.
        ASSERT_NE(audible, s.end());
        EXPECT_LE(static_cast<float>(audible - s.begin()) / static_cast<float>(clip->sampleRate()), g.soundsWithin);
        EXPECT_LT(std::fabs(s.back()), 0.01f);  // ends in silence, not mid-wave
    }
    // Covers the whole folder, including sounds that the table does not list.
    const LoadFaults all = SoundLibrary::ValidateAll(assets);
    EXPECT_TRUE(all.empty()) << Joined(all);
}

}  // namespace
}  // namespace arena
