// The menu's list of recorded games: newest first by their names, only .rec files, never the game still
// being recorded, rows beyond the games hidden, and the folder pruned to the newest few.
#include "app/RecentReplays.h"

#include "platform/prefs/StoredSettings.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace arena {
namespace {

namespace fs = std::filesystem;

class RecentReplaysList : public ::testing::Test {
protected:
    void SetUp() override {
        StoredSettings::SetCurrent(&settings);
        fs::create_directories(folder);
    }
    void TearDown() override {
        StoredSettings::SetCurrent(nullptr);
        RecentReplays::SetRecordingNow({});
        RecentReplays::TakeRequest();
    }
    void Put(const std::string &name) const { std::ofstream(folder / name) << "{}\n"; }

    /// A list of `count` rows, each a button object with a label under it; started.
    RecentReplays &List(int count) {
        SceneObject &panel = game.Create("Replays");
        RecentReplays &list = panel.AddComponent<RecentReplays>();
        for (int i = 0; i < count; ++i) {
            SceneObject &row = game.Create("Row" + std::to_string(i), &panel);
            game.Create("Label", &row).AddComponent<Text>();
            list.rows.push_back(Ref<SceneObject>(&row));
        }
        game.RunFrames(1);
        return list;
    }

    const TempDir dir{"recent-replays"};
    StoredSettings settings{dir.path()};
    const fs::path folder = RecentReplays::Folder(dir.path());
    TestScene game;
};

TEST_F(RecentReplaysList, NewestFirstWithoutTheGameInProgress) {
    for (const char *name : {"20270101-090000.rec", "20270103-142200.rec", "20270103-142200-2.rec", "20270102-235959.rec",
                             "20270104-000000.txt"})
        Put(name);
    Put("20270105-080000.rec");
    RecentReplays::SetRecordingNow(folder / "20270105-080000.rec");
    RecentReplays &list = List(3);
    ASSERT_EQ(list.files().size(), 3u);
    EXPECT_EQ(list.files()[0].filename(), "20270103-142200-2.rec");
    EXPECT_EQ(list.files()[1].filename(), "20270103-142200.rec");
    EXPECT_EQ(list.files()[2].filename(), "20270102-235959.rec");
    EXPECT_EQ(list.rows[2]->GetComponentInChildren<Text>(true)->text, "01-02 23:59");

    list.Watch(1);
    ASSERT_TRUE(RecentReplays::PendingRequest().has_value());
    EXPECT_EQ(RecentReplays::TakeRequest()->filename(), "20270103-142200.rec");
    EXPECT_FALSE(RecentReplays::TakeRequest().has_value()) << "handed out once";
    list.Watch(3);  // no such row
    EXPECT_FALSE(RecentReplays::PendingRequest().has_value());
}

TEST_F(RecentReplaysList, RowsWithoutAGameAreHiddenAndNoGameHidesTheList) {
    Put("20270101-090000.rec");
    RecentReplays &list = List(3);
    EXPECT_TRUE(list.rows[0]->activeSelf());
    EXPECT_FALSE(list.rows[1]->activeSelf());
    EXPECT_FALSE(list.rows[2]->activeSelf());
    EXPECT_TRUE(list.gameObject().activeSelf());

    fs::remove(folder / "20270101-090000.rec");
    RecentReplays &none = List(2);
    EXPECT_TRUE(none.files().empty());
    EXPECT_FALSE(none.gameObject().activeSelf());
}

TEST_F(RecentReplaysList, PruningKeepsTheNewestAndNothingElseIsTouched) {
    for (int day = 10; day < 18; ++day) Put("202601" + std::to_string(day) + "-120000.rec");
    Put("notes.txt");
    RecentReplays::Prune(folder, 3);
    std::vector<std::string> left;
    for (const auto &e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"20260115-120000.rec", "20260116-120000.rec", "20260117-120000.rec", "notes.txt"}));
    // A new name never replaces a game of the same second.
    const fs::path first = RecentReplays::NewFile(folder);
    Put(first.filename().string());
    const fs::path second = RecentReplays::NewFile(folder);
    EXPECT_NE(first, second);
    Put(second.filename().string());
    EXPECT_EQ(RecentReplays::Newest(folder, 1).front(), second) << "the later game sorts as the newer";
}

}  // namespace
}  // namespace arena
