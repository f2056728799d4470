// Recordings written by the recorder and read back: every kind of act keeps its values to the bit,
// frames keep their lengths, the input the window or a script feeds is what gets recorded (and the
// game's own stick is not), and a file cut anywhere keeps what came before the cut.
#include "app/Recording.h"

#include "platform/input/InputSource.h"
#include "platform/input/InputState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace arena {
namespace {

namespace fs = std::filesystem;

RecordingHeader SomeHeader() {
    RecordingHeader h;
    h.seed = 4000000000u;
    h.scene = "arena";
    h.testMode = true;
    h.dataHash = "00000000000000aa";
    h.build = "00000000000000bb";
    h.values = {{"Coins", 85}, {"Stage", 3}};
    h.texts = {{"Wear.Shirt", "T恤"}};
    return h;
}

std::string ReadText(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordingFile : public ::testing::Test {
protected:
    void SetUp() override { InputSource::Reset(); }
    void TearDown() override { InputSource::Reset(); }

    Recording Reload() {
        Recording r;
        std::string error;
        EXPECT_TRUE(Recording::Load(file, r, error)) << error;
        return r;
    }

    const TempDir dir{"recording"};
    const fs::path file = dir / "game.rec";
};

TEST_F(RecordingFile, EveryActComesBackAsItWasFedInItsFrame) {
    RecordedAct click;
    click.kind = RecordedAct::Kind::Click;
    click.text = "Shop/BuyMenu/Card/Coins/UIButton - Buy";
    {
        Recorder rec;
        std::string error;
        ASSERT_TRUE(rec.Open(file, SomeHeader(), error)) << error;
        InputSource::SetScreenSize(1280, 720);
        rec.EndFrame(1.0f / 60.0f);
        rec.EndFrame(1.0f / 60.0f);  // nothing happened: no line
        InputSource::PointerDown(0, 0.1f, 719.99997f);
        InputSource::PointerMove(3, 1.0f / 3.0f, 2.0f / 3.0f);
        InputSource::PointerUp(3, -0.0f, 1e-7f);
        InputSource::PointerCancel(2);
        InputSource::Key(KeyCode::Space, true);
        InputSource::SetAxisOverride("Horizontal", -0.7f);
        rec.NoteAct(click);
        RecordedAct call;
        call.kind = RecordedAct::Kind::Call;
        call.text = "GameManager.SetCoins";
        call.args = {Value(85), Value(2.0f), Value(std::string("手枪")), Value(true), Value(Vector3(1.5f, -2, 0.1f))};
        call.on = "/Game";
        rec.NoteAct(call);
        RecordedAct lost;
        lost.kind = RecordedAct::Kind::FocusLost;
        rec.NoteAct(lost);
        rec.EndFrame(0.0123456789f);
        rec.Close("0123456789abcdef");
    }
    // Recording ended: input goes nowhere but the game.
    InputSource::Key(KeyCode::A, true);

    const Recording r = Reload();
    EXPECT_TRUE(r.truncation.empty()) << r.truncation;
    EXPECT_EQ(r.header.seed, 4000000000u);
    EXPECT_TRUE(r.header.testMode);
    EXPECT_EQ(r.header.values, SomeHeader().values);
    EXPECT_EQ(r.header.texts, SomeHeader().texts);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(r.frames[0].frame, 0);
    EXPECT_FALSE(r.frames[0].dt.has_value());
    EXPECT_EQ(r.frames[1].frame, 2);
    ASSERT_TRUE(r.frames[1].dt.has_value());
    EXPECT_EQ(*r.frames[1].dt, 0.0123456789f);
    EXPECT_EQ(r.FramesToPlay(), 3);
    EXPECT_EQ(r.endHash, "0123456789abcdef");

    const auto &size = r.frames[0].acts.at(0).input;
    EXPECT_EQ(size.kind, InputSource::Event::Kind::ScreenSize);
    EXPECT_EQ(size.id, 1280);
    EXPECT_EQ(size.extra, 720);
    const std::vector<RecordedAct> &acts = r.frames[1].acts;
    ASSERT_EQ(acts.size(), 9u);
    using E = InputSource::Event::Kind;
    struct Pointer { E kind; int id; float x, y; };
    const Pointer pointers[] = {{E::Down, 0, 0.1f, 719.99997f}, {E::Move, 3, 1.0f / 3.0f, 2.0f / 3.0f}, {E::Up, 3, -0.0f, 1e-7f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(acts[i].kind, RecordedAct::Kind::Input);
        EXPECT_EQ(acts[i].input.kind, pointers[i].kind) << i;
        EXPECT_EQ(acts[i].input.id, pointers[i].id) << i;
        EXPECT_EQ(acts[i].input.x, pointers[i].x) << i;  // to the bit: a replay must touch the same spot
        EXPECT_EQ(acts[i].input.y, pointers[i].y) << i;
    }
    EXPECT_EQ(acts[3].input.kind, E::Cancel);
    EXPECT_EQ(acts[3].input.id, 2);
    EXPECT_EQ(acts[4].input.kind, E::Key);
    EXPECT_EQ(acts[4].input.id, static_cast<int>(KeyCode::Space));
    EXPECT_EQ(acts[4].input.extra, 1);
    EXPECT_EQ(acts[5].input.kind, E::Axis);
    EXPECT_EQ(acts[5].input.axis, "Horizontal");
    EXPECT_EQ(acts[5].input.x, -0.7f);
    EXPECT_EQ(acts[6].kind, RecordedAct::Kind::Click);
    EXPECT_EQ(acts[6].text, click.text);
    ASSERT_EQ(acts[7].kind, RecordedAct::Kind::Call);
    EXPECT_EQ(acts[7].on, "/Game");
    ASSERT_EQ(acts[7].args.size(), 5u);
    EXPECT_EQ(std::get<int>(acts[7].args[0]), 85);
    EXPECT_EQ(std::get<float>(acts[7].args[1]), 2.0f);  // a float stays a float, even a whole one
    EXPECT_EQ(std::get<std::string>(acts[7].args[2]), "手枪");
    EXPECT_EQ(std::get<bool>(acts[7].args[3]), true);
    EXPECT_EQ(std::get<Vector3>(acts[7].args[4]), Vector3(1.5f, -2, 0.1f));
    EXPECT_EQ(acts[8].kind, RecordedAct::Kind::FocusLost);
}

TEST_F(RecordingFile, TheGamesOwnStickIsNotRecorded) {
    Recorder rec;
    std::string error;
    ASSERT_TRUE(rec.Open(file, SomeHeader(), error)) << error;
    // What the on-screen stick does with a finger: it queues the axis on the state itself.
    InputState::Instance().QueueAxisOverride("Horizontal", 0.5f);
    rec.EndFrame(1.0f / 60.0f);
    rec.Close("x");
    const Recording r = Reload();
    EXPECT_TRUE(r.frames.empty());
    EXPECT_EQ(r.FramesToPlay(), 1);
}

TEST_F(RecordingFile, ACutAnywhereKeepsTheWholeLinesBeforeIt) {
    {
        Recorder rec;
        std::string error;
        ASSERT_TRUE(rec.Open(file, SomeHeader(), error)) << error;
        for (int f = 0; f < 6; ++f) {
            InputSource::PointerDown(0, static_cast<float>(f), 1.0f);
            rec.EndFrame(1.0f / 60.0f);
        }
        rec.Close("end");
    }
    const std::string text = ReadText(file);
    const size_t headerEnd = text.find('\n') + 1;
    for (size_t cut = headerEnd; cut < text.size(); ++cut) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, cut);
        const Recording r = Reload();
        // Whole frame lines before the cut: newlines after the header's.
        long long whole = 0;
        for (size_t i = headerEnd; i < cut; ++i) whole += text[i] == '\n';
        EXPECT_FALSE(r.truncation.empty()) << "cut at " << cut;
        EXPECT_EQ(static_cast<long long>(r.frames.size()), whole) << "cut at " << cut;
        EXPECT_FALSE(r.endFrame.has_value()) << "cut at " << cut;
        EXPECT_EQ(r.FramesToPlay(), whole) << "cut at " << cut;
    }
    // Only the end mark's newline missing: the game ended, the mark is whole.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() - 1);
    EXPECT_FALSE(Reload().truncation.empty());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    const Recording whole = Reload();
    EXPECT_TRUE(whole.truncation.empty()) << whole.truncation;
    EXPECT_EQ(whole.FramesToPlay(), 6);
}

TEST_F(RecordingFile, AFileThatIsNoRecordingIsNotLoaded) {
    const char *cases[] = {"", "{\"steps\": []}\n", "not json\n", "{\"dummyArenaRecording\": 2}\n",
                           "{\"dummyArenaRecording\": 1, \"seed\": 1}\n"};
    for (const char *text : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        Recording r;
        std::string error;
        EXPECT_FALSE(Recording::Load(file, r, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(DataFolderHash, AnyChangeOfAnyFileChangesIt) {
    const TempDir dir("datahash");
    fs::create_directories(dir / "scene");
    std::ofstream(dir / "stages.json") << "[1]";
    std::ofstream(dir / "scene" / "arena.json") << "{}";
    const std::string base = HashDataFolder(dir.path());
    EXPECT_EQ(HashDataFolder(dir.path()), base);
    std::ofstream(dir / "stages.json") << "[2]";
    EXPECT_NE(HashDataFolder(dir.path()), base);
    std::ofstream(dir / "stages.json") << "[1]";
    EXPECT_EQ(HashDataFolder(dir.path()), base);
    fs::rename(dir / "scene" / "arena.json", dir / "scene" / "arena2.json");  // same bytes, another name
    EXPECT_NE(HashDataFolder(dir.path()), base);
}

}  // namespace
}  // namespace arena
