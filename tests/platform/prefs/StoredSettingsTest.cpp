#include "platform/prefs/StoredSettings.h"

#include "platform/core/Log.h"
#include "platform/math/Saturating.h"
#include "platform/prefs/SettingsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace arena {
namespace {

namespace fs = std::filesystem;
using ValueMap = std::map<std::string, int, std::less<>>;
using TextMap = std::map<std::string, std::string, std::less<>>;

// Binary mode keeps every byte as stored, so texts can be compared exactly. A file that cannot be
// opened gives an empty string.
std::string ReadText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. It does not create the folder, so a test that writes before any store
// has flushed must create it first.
void WriteText(const fs::path &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

/// A fresh folder per test and a captured log, so every test sees only its own files and lines.
class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char &c : name) {
            if (c == '/') c = '_';
        }
        m_folder = fs::temp_directory_path() / ("arena-prefs-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(m_folder);
        Log::ResetOnce();  // a line logged once by an earlier test in this process must still show here
        m_previousSink = Log::SetSink([this](LogLevel level, std::string_view message) { m_lines.emplace_back(level, std::string(message)); });
    }

    void TearDown() override {
        Log::SetSink(std::move(m_previousSink));
        // The overload with an error code does not throw, so a failed clean-up cannot fail the
        // test.
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    fs::path MainPath() const { return m_folder / "settings.json"; }
    fs::path BackupPath() const { return m_folder / "settings.json.bak"; }
    fs::path TempPath() const { return m_folder / "settings.json.tmp"; }

    /// Saves `values` as one complete write of a fresh store, as one game session would.
    void SaveSession(const ValueMap &values) {
        StoredSettings settings(m_folder);
        settings.Load();
        // Drops what Load() brought in, so that the file ends up with exactly `values` and no keys
        // from an earlier session.
        settings.DeleteAll();
        for (const auto &[key, value] : values) settings.SetInt(key, value);
        // In a helper, a failed ASSERT leaves only the helper; the test goes on with the failure
        // recorded.
        ASSERT_TRUE(settings.Flush());
    }

    // Counts captured lines of one level that contain `fragment`. An empty fragment is found in
    // any text, which the overload below uses to count a whole level.
    int CountLines(LogLevel level, const std::string &fragment) const {
        int count = 0;
        for (const auto &[lineLevel, text] : m_lines) {
            if (lineLevel == level && text.find(fragment) != std::string::npos) ++count;
        }
        return count;
    }

    int CountLines(LogLevel level) const { return CountLines(level, ""); }

    std::vector<fs::path> FilesStartingWith(const std::string &prefix) const {
        std::vector<fs::path> found;
        // Iterating over a missing folder would throw, and for the callers it simply means no such
        // files.
        if (!fs::exists(m_folder)) return found;
        for (const auto &entry : fs::directory_iterator(m_folder)) {
            // rfind() with position 0 can match only at the start, so this tests for a prefix.
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        }
        return found;
    }

    fs::path m_folder;
    std::vector<std::pair<LogLevel, std::string>> m_lines;
    // Held from SetUp() to TearDown(), where it is moved back into the log.
    Log::Sink m_previousSink;
};

// Two sessions that share keys but with different values, and the later one has a key more. A mix
// of the two would therefore equal neither map.
const ValueMap kEarlier = {{"拳套", 1}, {"金币", 100}};
const ValueMap kLater = {{"拳套", 2}, {"金币", 250}, {"火球术", -7}};

TEST_F(StoredSettingsTest, RoundTripKeepsChineseKeysAndIntExtremes) {
    const ValueMap values = {{"拳套", 3}, {"金币", INT_MAX}, {"欠款", INT_MIN}, {"volume", 0}, {"木剑 (旧)", -1}};
    {
        // The inner scope ends the first store before the second loads, so the values can come
        // only from the file.
        StoredSettings settings(m_folder);
        settings.Load();
        for (const auto &[key, value] : values) settings.SetInt(key, value);
        EXPECT_TRUE(settings.IsDirty());
        ASSERT_TRUE(settings.Flush());
        EXPECT_FALSE(settings.IsDirty());
    }
    StoredSettings reloaded(m_folder);
    reloaded.Load();
    EXPECT_EQ(reloaded.Values(), values);
    EXPECT_EQ(reloaded.GetInt("拳套"), 3);
    // A missing key returns the caller's default and is not added; the store stays unchanged.
    EXPECT_EQ(reloaded.GetInt("没有", 42), 42);
    EXPECT_FALSE(reloaded.IsDirty());
    EXPECT_EQ(CountLines(LogLevel::Error), 0);
    EXPECT_EQ(CountLines(LogLevel::Warning), 0);

    // Keys are stored as raw UTF-8, not as \u escapes.
    const std::string text = ReadText(MainPath());
    EXPECT_NE(text.find("\"拳套\": 3"), std::string::npos) << text;
    EXPECT_EQ(text.find("\\u"), std::string::npos) << text;
}

// The keys go in as b, a, 拳套 and come out in byte order, where UTF-8 bytes of Chinese characters
// follow all ASCII ones. The exact text, with its final newline, is fixed here, so a change of
// format shows at once.
TEST_F(StoredSettingsTest, FileIsSortedAndIndentedByTwo) {
    StoredSettings settings(m_folder);
    settings.SetInt("b", 1);
    settings.SetInt("a", -2);
    settings.SetInt("拳套", 5);
    ASSERT_TRUE(settings.Flush());
    EXPECT_EQ(ReadText(MainPath()), "{\n  \"a\": -2,\n  \"b\": 1,\n  \"拳套\": 5\n}\n");
}

// Each step starts from a flushed and therefore unmodified store, so the flag tells about that one
// call. Equal values and missing keys must leave it alone, or the file would be rewritten for
// nothing.
TEST_F(StoredSettingsTest, DirtyOnlyWhenSomethingChanges) {
    StoredSettings settings(m_folder);
    settings.SetInt("金币", 5);
    ASSERT_TRUE(settings.Flush());

    settings.SetInt("金币", 5);
    EXPECT_FALSE(settings.IsDirty()) << "same value";
    settings.DeleteKey("没有");
    EXPECT_FALSE(settings.IsDirty()) << "deleting a missing key";

    settings.SetInt("金币", 6);
    EXPECT_TRUE(settings.IsDirty()) << "changed value";
    ASSERT_TRUE(settings.Flush());
    settings.SetInt("拳套", 0);
    EXPECT_TRUE(settings.IsDirty()) << "new key, even with the default value";
    ASSERT_TRUE(settings.Flush());
    settings.DeleteKey("拳套");
    EXPECT_TRUE(settings.IsDirty()) << "deleted key";
    EXPECT_FALSE(settings.HasKey("拳套"));
    ASSERT_TRUE(settings.Flush());
    settings.DeleteAll();
    EXPECT_TRUE(settings.IsDirty()) << "delete all";
    EXPECT_TRUE(settings.Values().empty());
}

// The bad key is turned away at SetInt() with one error line. Had it been accepted, it would sit
// in the map and be part of each later write.
TEST_F(StoredSettingsTest, NonUtf8KeyIsRefusedSoLaterWritesStillWork) {
    StoredSettings settings(m_folder);
    settings.SetInt(std::string("\xE6\x8B", 2), 1);  // the first two bytes of 拳 only
    EXPECT_TRUE(settings.Values().empty());
    EXPECT_EQ(CountLines(LogLevel::Error), 1);
    settings.SetInt("拳套", 1);
    EXPECT_TRUE(settings.Flush());
}

// The backup is a second file with the same values, never a link to the main one: damage done to the
// main file in place (a disk fault, an editor) cannot reach it.
TEST_F(StoredSettingsTest, EveryWriteLeavesTwoSeparateSoundCopies) {
    for (const ValueMap *values : {&kEarlier, &kLater}) {
        SaveSession(*values);
        struct stat mainStat {}, backupStat {};
        ASSERT_EQ(::stat(MainPath().c_str(), &mainStat), 0);
        ASSERT_EQ(::stat(BackupPath().c_str(), &backupStat), 0) << "the first write makes the backup too";
        EXPECT_NE(mainStat.st_ino, backupStat.st_ino);
        EXPECT_EQ(mainStat.st_nlink, 1u);
        EXPECT_EQ(ReadText(BackupPath()), ReadText(MainPath()));
        EXPECT_FALSE(fs::exists(TempPath()));
    }
    WriteText(MainPath(), "{\"金");  // damaged in place after the game ended
    StoredSettings next(m_folder);
    next.Load();
    EXPECT_EQ(next.Values(), kLater);
}

TEST_F(StoredSettingsTest, MissingFolderIsAnEmptyStoreWithoutMessages) {
    StoredSettings settings(m_folder / "never-created");
    settings.Load();
    EXPECT_TRUE(settings.Values().empty());
    EXPECT_FALSE(settings.IsDirty());
    EXPECT_TRUE(m_lines.empty());
    EXPECT_FALSE(fs::exists(m_folder / "never-created")) << "loading must not create the folder";
}

// One moment at which a write is cut off, and what the next start should find.
struct CrashCase {
    const char *name;
    StoredSettings::CrashPoint point;
    bool savedBefore;   // whether an earlier session already wrote a file
    bool expectLater;   // whether the interrupted write is the one that survives
};

class StoredSettingsCrashTest : public StoredSettingsTest, public ::testing::WithParamInterface<CrashCase> {};

// Plays a session that dies during its flush, then a fresh start on the same folder. For each row
// the result must be one whole version, the earlier or the later, never a blend, and the leftovers
// must not count as damage.
TEST_P(StoredSettingsCrashTest, NextStartLoadsASoundState) {
    const CrashCase &c = GetParam();
    if (c.savedBefore) SaveSession(kEarlier);
    {
        StoredSettings dying(m_folder);
        dying.Load();
        dying.DeleteAll();
        for (const auto &[key, value] : kLater) dying.SetInt(key, value);
        dying.SimulateCrashAt(c.point);
        // An interrupted flush reports failure and leaves the store dirty; only the row without a
        // crash succeeds and clears the flag.
        EXPECT_EQ(dying.Flush(), c.point == StoredSettings::CrashPoint::None);
        EXPECT_EQ(dying.IsDirty(), c.point != StoredSettings::CrashPoint::None);
    }
    // Forgets what the dying session logged, so the counts below speak for the next start alone.
    m_lines.clear();

    StoredSettings next(m_folder);
    next.Load();
    // Without an earlier session there is nothing to return to, so a first write that was cut off
    // leads to an empty store.
    const ValueMap expected = c.expectLater ? kLater : (c.savedBefore ? kEarlier : ValueMap{});
    EXPECT_EQ(next.Values(), expected);
    EXPECT_EQ(CountLines(LogLevel::Error), 0);
    EXPECT_FALSE(fs::exists(TempPath())) << "the unfinished write is removed";
    EXPECT_TRUE(FilesStartingWith("settings.json.damaged").empty());

    // The store keeps working after the crash: a full write then loads back.
    next.SetInt("重生", 1);
    ASSERT_TRUE(next.Flush());
    StoredSettings after(m_folder);
    after.Load();
    EXPECT_EQ(after.GetInt("重生"), 1);
    // The new key is in neither map, so the size grows by exactly one whichever version survived.
    EXPECT_EQ(after.Values().size(), expected.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    CrashPoints, StoredSettingsCrashTest,
    ::testing::Values(CrashCase{"NoCrash", StoredSettings::CrashPoint::None, true, true},
                      CrashCase{"AfterTempWrite", StoredSettings::CrashPoint::AfterTempWrite, true, false},
                      CrashCase{"AfterMain", StoredSettings::CrashPoint::AfterMain, true, true},
                      CrashCase{"FirstWriteAfterTempWrite", StoredSettings::CrashPoint::AfterTempWrite, false, false},
                      CrashCase{"FirstWriteAfterMain", StoredSettings::CrashPoint::AfterMain, false, true}),
    [](const ::testing::TestParamInfo<CrashCase> &info) { return std::string(info.param.name); });

TEST_F(StoredSettingsTest, TruncatedMainIsRecoveredFromBackupAndKeptAside) {
    SaveSession(kEarlier);
    SaveSession(kLater);
    const std::string full = ReadText(MainPath());
    const std::string half = full.substr(0, full.size() / 2);
    WriteText(MainPath(), half);

    StoredSettings settings(m_folder);
    settings.Load();
    EXPECT_EQ(settings.Values(), kLater) << "the backup holds the last write too";
    EXPECT_TRUE(settings.IsDirty()) << "a sound main file must be rewritten";
    EXPECT_EQ(CountLines(LogLevel::Error), 1);
    EXPECT_EQ(CountLines(LogLevel::Error, MainPath().string() + " is damaged"), 1);
    EXPECT_GE(CountLines(LogLevel::Warning, BackupPath().string()), 1) << "the log names the copy that was used";

    const auto aside = FilesStartingWith("settings.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(settings\.json\.damaged-\d{8}-\d{6})")))
        << aside[0];
    EXPECT_EQ(ReadText(aside[0]), half);

    ASSERT_TRUE(settings.Flush());
    m_lines.clear();
    StoredSettings next(m_folder);
    next.Load();
    EXPECT_EQ(next.Values(), kLater);
    EXPECT_FALSE(next.IsDirty());
    EXPECT_TRUE(m_lines.empty()) << "the damage is reported once, not at every start";
}

struct DamageCase {
    const char *name;
    const char *text;
};

// Runs each damaged text both with and without a backup. The two helpers hold what is the same in
// both: how the file gets there, and how it must be reported and moved.
class StoredSettingsDamageTest : public StoredSettingsTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    void WriteDamagedMain() {
        fs::create_directories(m_folder);
        WriteText(MainPath(), GetParam().text);
    }

    void ExpectReportedAndKeptAside() {
        EXPECT_EQ(CountLines(LogLevel::Error), 1);
        EXPECT_EQ(CountLines(LogLevel::Error, MainPath().string() + " is damaged"), 1);
        // The file is moved, not copied: it must be gone from its old place, and exactly one file
        // with the same text must stand beside it.
        EXPECT_FALSE(fs::exists(MainPath()));
        const auto aside = FilesStartingWith("settings.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), GetParam().text);
    }
};

TEST_P(StoredSettingsDamageTest, WithoutBackupGivesEmptyStore) {
    WriteDamagedMain();
    StoredSettings settings(m_folder);
    settings.Load();
    EXPECT_TRUE(settings.Values().empty());
    ExpectReportedAndKeptAside();
}

TEST_P(StoredSettingsDamageTest, WithBackupUsesTheBackup) {
    SaveSession(kEarlier);
    // After one session there is only a main file. Renaming it gives a good backup with no main,
    // and the damaged text then takes the free place.
    fs::rename(MainPath(), BackupPath());
    WriteDamagedMain();
    StoredSettings settings(m_folder);
    settings.Load();
    EXPECT_EQ(settings.Values(), kEarlier);
    EXPECT_TRUE(settings.IsDirty());
    ExpectReportedAndKeptAside();
}

// An empty file is damage, whereas a missing one is not. Array and Number are valid JSON but no
// object at the top level, and TrailingGarbage starts with a good object, so parsing only the
// beginning would not be enough.
INSTANTIATE_TEST_SUITE_P(
    Causes, StoredSettingsDamageTest,
    ::testing::Values(DamageCase{"Empty", ""},
                      DamageCase{"OnlyWhitespace", "  \n"},
                      DamageCase{"Truncated", "{\n  \"拳套\": 1,\n  \"金"},
                      DamageCase{"NotJson", "拳套=1\n"},
                      DamageCase{"TrailingGarbage", "{\"a\": 1} x"},
                      DamageCase{"Array", "[1, 2]"},
                      DamageCase{"Number", "5"},
                      DamageCase{"BrokenUtf8Key", "{\"\xE6\x8B\": 1}"}),
    [](const ::testing::TestParamInfo<DamageCase> &info) { return std::string(info.param.name); });

// A hand edit that leaves one value neither a 32-bit int nor a text the store may hold costs that key
// only, with a warning naming it; the other keys of the file stay, and nothing is set aside as damaged.
TEST_F(StoredSettingsTest, AValueThatIsNoIntLosesOnlyItsOwnKey) {
    const std::string tooLong = "\"" + std::string(StoredSettings::kTextLimit + 1, 'x') + "\"";
    const std::string values[] = {"1.5", "true", "null", "{\"level\": 1}", "[1]", "2147483648", "-2147483649",
                                  "99999999999999999999999", tooLong};
    for (const std::string &value : values) {
        SCOPED_TRACE(value);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        WriteText(MainPath(), std::string("{\"拳套\": 1, \"Coins\": ") + value + ", \"Gems\": 12}");
        const int warningsBefore = CountLines(LogLevel::Warning, "\"Coins\"");
        StoredSettings settings(m_folder);
        settings.Load();
        EXPECT_EQ(settings.Values(), (ValueMap{{"拳套", 1}, {"Gems", 12}}));
        EXPECT_TRUE(settings.Texts().empty());
        EXPECT_FALSE(settings.HasKey("Coins"));
        EXPECT_EQ(settings.GetInt("Coins", 0), 0);
        EXPECT_EQ(CountLines(LogLevel::Warning, "\"Coins\"") - warningsBefore, 1);
        EXPECT_EQ(CountLines(LogLevel::Error), 0);
        EXPECT_TRUE(FilesStartingWith("settings.json.damaged-").empty());
    }
}

// Each copy gets its own error line and its own file set aside. The names differ in their prefix,
// so the search for the one does not count the other.
TEST_F(StoredSettingsTest, BothCopiesDamagedGivesEmptyStoreAndReportsBoth) {
    fs::create_directories(m_folder);
    WriteText(MainPath(), "{\"拳套\": ");
    WriteText(BackupPath(), "[]");
    StoredSettings settings(m_folder);
    settings.Load();
    EXPECT_TRUE(settings.Values().empty());
    EXPECT_EQ(CountLines(LogLevel::Error), 2);
    EXPECT_EQ(CountLines(LogLevel::Error, MainPath().string() + " is damaged"), 1);
    EXPECT_EQ(CountLines(LogLevel::Error, BackupPath().string() + " is damaged"), 1);
    EXPECT_EQ(FilesStartingWith("settings.json.damaged-").size(), 1u);
    EXPECT_EQ(FilesStartingWith("settings.json.bak.damaged-").size(), 1u);
}

TEST_F(StoredSettingsTest, MissingMainWithBackupUsesBackup) {
    SaveSession(kEarlier);
    SaveSession(kLater);
    fs::remove(MainPath());

    StoredSettings settings(m_folder);
    settings.Load();
    EXPECT_EQ(settings.Values(), kLater);
    EXPECT_TRUE(settings.IsDirty());
    EXPECT_EQ(CountLines(LogLevel::Error), 0);
    EXPECT_GE(CountLines(LogLevel::Warning, BackupPath().string()), 1);

    // The rewrite puts a sound main file back and then the backup gets the same values.
    settings.SetInt("拳套", 9);
    ASSERT_TRUE(settings.Flush());
    ValueMap expected = kLater;
    expected["拳套"] = 9;
    StoredSettings fromMain(m_folder);
    fromMain.Load();
    EXPECT_EQ(fromMain.Values(), expected);
    StoredSettings fromBackup(m_folder);
    fs::remove(MainPath());
    fromBackup.Load();
    EXPECT_EQ(fromBackup.Values(), expected);
}

TEST_F(StoredSettingsTest, DamagedMainFoundAtWriteTimeIsKeptAsideNotOverwritten) {
    SaveSession(kEarlier);
    SaveSession(kLater);
    StoredSettings settings(m_folder);
    settings.Load();
    WriteText(MainPath(), "{\"金");  // damaged by something outside the game while it runs

    settings.SetInt("拳套", 9);
    ASSERT_TRUE(settings.Flush());
    EXPECT_EQ(CountLines(LogLevel::Error, MainPath().string() + " is damaged"), 1);
    const auto aside = FilesStartingWith("settings.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), "{\"金");
    ValueMap expected = kLater;
    expected["拳套"] = 9;
    fs::remove(MainPath());
    StoredSettings fromBackup(m_folder);
    fromBackup.Load();
    EXPECT_EQ(fromBackup.Values(), expected);
}

// A plain file stands where a parent folder is needed, so creating the folder fails whatever
// rights the test runs with.
TEST_F(StoredSettingsTest, FlushIntoUnwritableFolderFailsAndKeepsValues) {
    fs::create_directories(m_folder);
    WriteText(m_folder / "plain-file", "not a folder");
    StoredSettings settings(m_folder / "plain-file" / "data");
    settings.Load();
    EXPECT_TRUE(m_lines.empty()) << "a folder that cannot exist holds no settings; that is not damage";
    settings.SetInt("拳套", 4);

    EXPECT_FALSE(settings.Flush());
    // The flag stays set after a failed flush, so the values remain due and a later flush tries
    // again.
    EXPECT_TRUE(settings.IsDirty());
    EXPECT_EQ(settings.GetInt("拳套"), 4);
    EXPECT_EQ(CountLines(LogLevel::Error, settings.FilePath().string()), 1);

    settings.SetInt("金币", 1);
    EXPECT_FALSE(settings.Flush());
    EXPECT_EQ(CountLines(LogLevel::Error), 1) << "the same cause is logged once";
    EXPECT_EQ(settings.Values(), (ValueMap{{"拳套", 4}, {"金币", 1}}));
}

// Destroying a store clears the current pointer only if it points to that very store. Otherwise
// the end of an unrelated store, like `other`, would take away the one in use.
TEST_F(StoredSettingsTest, CurrentIsClearedWhenThatStoreIsDestroyed) {
    StoredSettings kept(m_folder);
    {
        StoredSettings shortLived(m_folder);
        StoredSettings::SetCurrent(&shortLived);
        EXPECT_EQ(StoredSettings::Current(), &shortLived);
    }
    EXPECT_EQ(StoredSettings::Current(), nullptr);
    StoredSettings::SetCurrent(&kept);
    {
        StoredSettings other(m_folder);
    }
    EXPECT_EQ(StoredSettings::Current(), &kept);
    // The pointer is shared by the whole process, so it is reset for the tests that follow.
    StoredSettings::SetCurrent(nullptr);
}

TEST(SaturatingAdd, StopsAtTheIntLimits) {
    struct Case {
        int a, b, expected;
    };
    const Case cases[] = {
        {1, 2, 3},           {INT_MAX, 1, INT_MAX},         {2147483640, 8, INT_MAX}, {INT_MAX - 1, 1, INT_MAX},
        {INT_MIN, -1, INT_MIN}, {INT_MIN + 3, -4, INT_MIN}, {INT_MAX, INT_MIN, -1},   {INT_MIN, INT_MAX, -1},
        {-5, 3, -2},         {INT_MAX, -1, INT_MAX - 1},
    };
    for (const Case &c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

TEST_F(StoredSettingsTest, AddIntStopsAtTheLimitAndStartsFromTheDefault) {
    StoredSettings settings(m_folder);
    EXPECT_EQ(settings.AddInt("Sessions", 1), 1);
    EXPECT_EQ(settings.AddInt("Gems", 5, 10), 15);
    settings.SetInt("Coins", 2147483640);
    for (int hit = 0; hit < 4; ++hit) settings.AddInt("Coins", 3);
    EXPECT_EQ(settings.GetInt("Coins"), INT_MAX);
    ASSERT_TRUE(settings.Flush());
    StoredSettings next(m_folder);
    next.Load();
    EXPECT_EQ(next.Values(), (ValueMap{{"Coins", INT_MAX}, {"Gems", 15}, {"Sessions", 1}}));
}

// The game thread hands changes over and goes on: a burst of changes costs it no disk time, the writer
// coalesces them, and the last value of each key is what both files hold within the bound.
TEST_F(StoredSettingsTest, ChangesReachBothFilesWithinTheBoundWithoutAFlush) {
    StoredSettings settings(m_folder);
    settings.Load();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= 2000; ++i) settings.SetInt("金币", i);
    const auto handedOver = std::chrono::steady_clock::now();
    // One synced write takes about a millisecond here at best; 2000 of them would take seconds.
    EXPECT_LT(handedOver - start, std::chrono::milliseconds(50));
    bool onDisk = false;
    while (!onDisk && std::chrono::steady_clock::now() - handedOver < std::chrono::seconds(3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string expected = "{\n  \"金币\": 2000\n}\n";
        // The store counts the change as written once the folder is synced too, just after the renames.
        onDisk = ReadText(MainPath()) == expected && ReadText(BackupPath()) == expected && !settings.IsDirty();
    }
    const auto took = std::chrono::steady_clock::now() - handedOver;
    ASSERT_TRUE(onDisk);
    // The bound itself is held to by the crash campaign; on a disk shared with other work one sync can
    // stall past it, so this only catches a writer that waits for something other than the disk.
    EXPECT_LE(took, std::chrono::seconds(1)) << std::chrono::duration<double, std::milli>(took).count() << " ms";
}

TEST_F(StoredSettingsTest, PendingChangesAreWrittenWhenTheStoreGoes) {
    {
        StoredSettings settings(m_folder);
        settings.SetInt("拳套", 3);
        settings.RequestWrite();
        settings.SetInt("金币", 8);
    }
    StoredSettings next(m_folder);
    next.Load();
    EXPECT_EQ(next.Values(), (ValueMap{{"拳套", 3}, {"金币", 8}}));
}

// A value the store cannot read is given its default, and the next write would put that default in the
// player's file: the file is copied aside first, and the sound backup is never replaced in that session.
TEST_F(StoredSettingsTest, UnreadableValueKeepsThePlayersFileAndTheBackup) {
    fs::create_directories(m_folder);
    const std::string players = "{\"Coins\": 1234.5, \"Gems\": 12, \"拳套\": 1}";
    const std::string backup = "{\n  \"Coins\": 1200,\n  \"Gems\": 11\n}\n";
    WriteText(MainPath(), players);
    WriteText(BackupPath(), backup);
    StoredSettings settings(m_folder);
    settings.Load();
    EXPECT_EQ(settings.GetInt("Coins", 0), 0);
    const auto aside = FilesStartingWith("settings.json.before-defaults-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), players);
    EXPECT_EQ(CountLines(LogLevel::Error), 0);

    for (int coins : {0, 5, 9}) {
        settings.SetInt("Coins", coins);
        ASSERT_TRUE(settings.Flush());
    }
    EXPECT_EQ(ReadText(BackupPath()), backup) << "a copy made of defaults must not replace the good backup";
    StoredSettings fromMain(m_folder);
    fromMain.Load();
    EXPECT_EQ(fromMain.Values(), (ValueMap{{"Coins", 9}, {"Gems", 12}, {"拳套", 1}}));
    EXPECT_EQ(FilesStartingWith("settings.json.before-defaults-").size(), 1u) << "a file the game wrote is not set aside";
}

TEST_F(StoredSettingsTest, DamagedBackupBesideASoundMainIsKeptAsideAndMadeAgain) {
    SaveSession(kLater);
    WriteText(BackupPath(), "{\"拳");
    StoredSettings settings(m_folder);
    settings.Load();
    EXPECT_EQ(settings.Values(), kLater);
    EXPECT_EQ(CountLines(LogLevel::Error, BackupPath().string() + " is damaged"), 1);
    EXPECT_EQ(FilesStartingWith("settings.json.bak.damaged-").size(), 1u);
    EXPECT_TRUE(settings.IsDirty()) << "the second copy is made again without waiting for a change";
    ASSERT_TRUE(settings.Flush());
    fs::remove(MainPath());
    StoredSettings fromBackup(m_folder);
    fromBackup.Load();
    EXPECT_EQ(fromBackup.Values(), kLater);
}

TEST_F(StoredSettingsTest, OnlyTheNewestCopiesSetAsideAreKept) {
    fs::create_directories(m_folder);
    const int damages = StoredSettings::kKeptAside + 4;
    for (int i = 0; i < damages; ++i) {
        WriteText(MainPath(), "{\"damage " + std::to_string(i) + "\": ");
        StoredSettings settings(m_folder);
        settings.Load();
    }
    std::vector<std::string> kept;
    for (const fs::path &path : FilesStartingWith("settings.json.damaged-")) kept.push_back(ReadText(path));
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> newest;
    for (int i = damages - StoredSettings::kKeptAside; i < damages; ++i) newest.push_back("{\"damage " + std::to_string(i) + "\": ");
    std::sort(newest.begin(), newest.end());
    EXPECT_EQ(kept, newest);
}

/// A settings file of `keys` filler values plus the player's totals, compact as a tool might write it.
std::string BigSettingsText(int keys) {
    std::string text = "{\"Coins\": 4321, \"Gems\": 77";
    for (int i = 0; i < keys; ++i) text += ", \"filler-key-number-" + std::to_string(i) + "\": " + std::to_string(i);
    return text + "}";
}

// A file far larger than any the game writes is kept aside and reported; the values the game asks for
// are still the player's, and the file written afterwards holds only those.
TEST_F(StoredSettingsTest, OversizedFileKeepsTheValuesTheGameUsesAndShrinks) {
    fs::create_directories(m_folder);
    const std::string big = BigSettingsText(40000);
    ASSERT_GT(big.size(), StoredSettings::kReadLimit);
    WriteText(MainPath(), big);
    WriteText(BackupPath(), big);
    {
        StoredSettings settings(m_folder);
        settings.Load();
        EXPECT_EQ(CountLines(LogLevel::Error, MainPath().string() + " is damaged"), 1);
        EXPECT_EQ(CountLines(LogLevel::Error, "KiB"), 2);
        EXPECT_EQ(settings.GetInt("Coins", 0), 4321);
        EXPECT_TRUE(settings.HasKey("Gems"));
        settings.SetInt("Coins", 4322);
        ASSERT_TRUE(settings.Flush());
    }
    const auto aside = FilesStartingWith("settings.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]).size(), big.size()) << "the player's file is kept whole";
    EXPECT_LT(fs::file_size(MainPath()), 1024u);
    m_lines.clear();
    StoredSettings next(m_folder);
    next.Load();
    EXPECT_EQ(next.Values(), (ValueMap{{"Coins", 4322}, {"Gems", 77}}));
    EXPECT_EQ(CountLines(LogLevel::Error), 0);
}

TEST_F(StoredSettingsTest, OversizedMainWithASoundBackupUsesTheBackup) {
    SaveSession(kEarlier);
    WriteText(MainPath(), BigSettingsText(40000));
    StoredSettings settings(m_folder);
    settings.Load();
    EXPECT_EQ(settings.Values(), kEarlier);
    EXPECT_EQ(CountLines(LogLevel::Error, MainPath().string() + " is damaged"), 1);
    EXPECT_EQ(FilesStartingWith("settings.json.damaged-").size(), 1u);
}

// The store refuses new keys before its file would grow past what a later start reads, so what it
// writes always loads back whole.
TEST_F(StoredSettingsTest, AStoreThatIsFullRefusesNewKeysAndStillLoadsBack) {
    ValueMap kept;
    {
        StoredSettings settings(m_folder);
        for (int i = 0; i < 20000; ++i) settings.SetInt("a-rather-long-key-for-item-number-" + std::to_string(i), i);
        kept = settings.Values();
        EXPECT_LT(kept.size(), 20000u);
        EXPECT_EQ(CountLines(LogLevel::Error, "new keys are refused"), 1);
        settings.SetInt("a-rather-long-key-for-item-number-0", -1);  // existing keys still change
        kept["a-rather-long-key-for-item-number-0"] = -1;
        ASSERT_TRUE(settings.Flush());
    }
    EXPECT_LE(fs::file_size(MainPath()), StoredSettings::kKeepLimit);
    StoredSettings next(m_folder);
    next.Load();
    EXPECT_EQ(next.Values(), kept);
}

// ---- text values ---------------------------------------------------------------------------------

const TextMap kWardrobe = {
    {"Wardrobe.Hat", "草帽"},
    {"Wardrobe.Top", "T恤 \"旧\" \\ 款"},             // quotes and a backslash, escaped in the file
    {"Wardrobe.Shoes", "line one\nline two\t\x01"},  // controls, written as escapes
    {"Wardrobe.Gloves", ""},                         // empty is a value, not a missing key
    {"Wardrobe.Cape", std::string(StoredSettings::kTextLimit, 'c')},
    {"Wardrobe.Belt", std::string("zero\0byte", 9)},
};

TEST_F(StoredSettingsTest, TextsSurviveAReloadBesideInts) {
    {
        StoredSettings settings(m_folder);
        settings.Load();
        for (const auto &[key, text] : kWardrobe) settings.SetString(key, text);
        for (const auto &[key, value] : kEarlier) settings.SetInt(key, value);
        ASSERT_TRUE(settings.Flush());
    }
    StoredSettings reloaded(m_folder);
    reloaded.Load();
    EXPECT_EQ(reloaded.Texts(), kWardrobe);
    EXPECT_EQ(reloaded.Values(), kEarlier);
    for (const auto &[key, text] : kWardrobe) {
        EXPECT_EQ(reloaded.GetString(key, "default"), text) << key;
        EXPECT_TRUE(reloaded.HasKey(key)) << key;
    }
    EXPECT_EQ(reloaded.GetString("Wardrobe.Pants", "裤子"), "裤子");
    EXPECT_EQ(reloaded.GetString("Wardrobe.Pants"), "");
    EXPECT_FALSE(reloaded.IsDirty());
    EXPECT_EQ(CountLines(LogLevel::Error) + CountLines(LogLevel::Warning), 0);

    // The backup holds the texts too.
    fs::remove(MainPath());
    StoredSettings fromBackup(m_folder);
    fromBackup.Load();
    EXPECT_EQ(fromBackup.Texts(), kWardrobe);
}

// Texts sort among the ints in the one object; the ints are written exactly as an int-only store writes them.
TEST_F(StoredSettingsTest, TextsAreJsonStringsInTheSameObject) {
    StoredSettings settings(m_folder);
    settings.SetInt("b", 1);
    settings.SetString("c", "帽\"子\"");
    settings.SetInt("拳套", 5);
    settings.SetString("a", "x\ny");
    ASSERT_TRUE(settings.Flush());
    EXPECT_EQ(ReadText(MainPath()), "{\n  \"a\": \"x\\ny\",\n  \"b\": 1,\n  \"c\": \"帽\\\"子\\\"\",\n  \"拳套\": 5\n}\n");
}

TEST_F(StoredSettingsTest, TextsAreDirtyOnlyWhenSomethingChanges) {
    StoredSettings settings(m_folder);
    struct Step {
        const char *what;
        std::function<void()> act;
        bool dirty;
    };
    const Step steps[] = {
        {"new text", [&] { settings.SetString("帽子", "草帽"); }, true},
        {"same text", [&] { settings.SetString("帽子", "草帽"); }, false},
        {"emptied", [&] { settings.SetString("帽子", ""); }, true},
        {"empty again", [&] { settings.SetString("帽子", ""); }, false},
        {"now an int", [&] { settings.SetInt("帽子", 0); }, true},
        {"the same int", [&] { settings.SetInt("帽子", 0); }, false},
        {"a text spelling that int", [&] { settings.SetString("帽子", "0"); }, true},
        {"a refused text", [&] { settings.SetString("帽子", "\xC0\xAF"); }, false},
        {"a text too long", [&] { settings.SetString("帽子", std::string(StoredSettings::kTextLimit + 1, 'x')); }, false},
        {"deleted", [&] { settings.DeleteKey("帽子"); }, true},
        {"deleted again", [&] { settings.DeleteKey("帽子"); }, false},
    };
    for (const Step &step : steps) {
        step.act();
        EXPECT_EQ(settings.IsDirty(), step.dirty) << step.what;
        ASSERT_TRUE(settings.Flush()) << step.what;
    }
    EXPECT_FALSE(settings.HasKey("帽子"));
}

// A key holds one kind: setting the other kind replaces it, in memory and in the file, and a read of
// the other kind gives its default.
TEST_F(StoredSettingsTest, SettingTheOtherKindReplacesTheValue) {
    struct Case {
        const char *name;
        std::function<void(StoredSettings &)> first, second;
        std::optional<int> number;       // what the key holds in the end
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"int then text", [](StoredSettings &s) { s.SetInt("k", 7); }, [](StoredSettings &s) { s.SetString("k", "七"); },
         std::nullopt, "七"},
        {"text then int", [](StoredSettings &s) { s.SetString("k", "七"); }, [](StoredSettings &s) { s.SetInt("k", 7); }, 7,
         std::nullopt},
        {"text then add", [](StoredSettings &s) { s.SetString("k", "12"); }, [](StoredSettings &s) { s.AddInt("k", 3, 100); },
         103, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_folder);
        for (const bool reloaded : {false, true}) {
            SCOPED_TRACE(reloaded ? "after a reload" : "in memory");
            StoredSettings settings(m_folder);
            settings.Load();
            if (!reloaded) {
                settings.SetInt("other", 1);
                c.first(settings);
                ASSERT_TRUE(settings.Flush());  // the first kind reaches the file before it is replaced
                c.second(settings);
                ASSERT_TRUE(settings.Flush());
            }
            EXPECT_TRUE(settings.HasKey("k"));
            EXPECT_EQ(settings.GetInt("k", -99), c.number.value_or(-99));
            EXPECT_EQ(settings.GetString("k", "none"), c.text.value_or("none"));
            EXPECT_EQ(settings.Values().count("k"), c.number ? 1u : 0u);
            EXPECT_EQ(settings.Texts().count("k"), c.text ? 1u : 0u);
            EXPECT_EQ(settings.GetInt("other"), 1);
        }
    }
}

TEST_F(StoredSettingsTest, TextsThatAreNoUtf8OrTooLongAreRefusedOnce) {
    struct Case {
        const char *name;
        std::string key;
        std::string text;
    };
    const Case cases[] = {
        {"cut short", "a", "\xE6\x8B"},
        {"overlong slash", "b", "\xC0\xAF"},
        {"surrogate", "c", "\xED\xA0\x80"},
        {"stray continuation", "d", "ok\x80"},
        {"past U+10FFFF", "e", "\xF4\x90\x80\x80"},
        {"longer than the limit", "f", std::string(StoredSettings::kTextLimit + 1, 'x')},
        {"a key that is no UTF-8", std::string("\xE6\x8B", 2), "草帽"},
    };
    StoredSettings settings(m_folder);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = CountLines(LogLevel::Error);
        settings.SetString(c.key, "kept");
        settings.SetString(c.key, c.text);
        settings.SetString(c.key, c.text);
        EXPECT_EQ(CountLines(LogLevel::Error) - before, 1) << "refused and logged once";
        if (SettingsFile::IsValidUtf8(c.key)) {
            EXPECT_EQ(settings.GetString(c.key), "kept") << "a refused text leaves the one there";
        } else {
            EXPECT_FALSE(settings.HasKey(c.key));
        }
    }
    EXPECT_EQ(CountLines(LogLevel::Error, "at most 4096"), 1) << "the long text's line says why";
    EXPECT_TRUE(settings.Flush()) << "nothing the file cannot hold got in";
    StoredSettings next(m_folder);
    next.Load();
    EXPECT_EQ(next.Texts(), settings.Texts());
    EXPECT_EQ(next.Texts().size(), std::size(cases) - 1);
}

// The keep limit counts a text as the file spells it: a text of quotes, backslashes and controls takes
// several times its length once escaped, and the store still never writes more than it keeps.
TEST_F(StoredSettingsTest, LongTextsCountAgainstTheKeepLimitAsWritten) {
    std::string heavy;
    while (heavy.size() + 3 <= StoredSettings::kTextLimit) heavy += "\"\\\x01";
    auto key = [](int i) {
        std::string n = std::to_string(i);
        return "wardrobe-slot-" + std::string(3 - n.size(), '0') + n;  // one length, so one entry size
    };
    TextMap kept;
    {
        StoredSettings settings(m_folder);
        int accepted = 0;
        for (int i = 0; i < 200; ++i) {
            settings.SetString(key(i), heavy);
            if (settings.HasKey(key(i))) ++accepted;
        }
        EXPECT_GT(accepted, 5);
        EXPECT_LT(accepted, 200);
        EXPECT_EQ(CountLines(LogLevel::Error, "new keys are refused"), 1);
        // Small texts fill what is left, to within one small entry.
        for (int i = 0; i < 10000 && settings.Texts().size() == static_cast<std::size_t>(accepted) + i; ++i)
            settings.SetString("pad-" + std::to_string(i), "");

        settings.DeleteKey(key(1));
        settings.SetString(key(500), heavy);
        EXPECT_EQ(settings.GetString(key(500)), heavy) << "the deleted text's room is free again";
        settings.SetString(key(501), heavy);
        EXPECT_FALSE(settings.HasKey(key(501))) << "and no more than that";

        // Thirty controls in place of ten quote-backslash-control runs: the same length, eighty bytes more escaped.
        std::string heavier = heavy;
        heavier.replace(0, 30, std::string(30, '\x02'));
        settings.SetString(key(0), heavier);
        EXPECT_EQ(settings.GetString(key(0)), heavy) << "a text may not grow past the limit";
        settings.SetString(key(0), "short");
        EXPECT_EQ(settings.GetString(key(0)), "short") << "but may shrink";
        kept = settings.Texts();
        ASSERT_TRUE(settings.Flush());
    }
    EXPECT_LE(fs::file_size(MainPath()), StoredSettings::kKeepLimit);
    EXPECT_GT(fs::file_size(MainPath()), StoredSettings::kKeepLimit * 3 / 4) << "the limit is not far overestimated";
    StoredSettings next(m_folder);
    next.Load();
    EXPECT_EQ(next.Texts(), kept);
    EXPECT_EQ(CountLines(LogLevel::Error, "KiB"), 0);
}

// An oversized file gives back the texts the game asks for as texts, and its ints as ints, whichever
// kind the game asks with; a key deleted before it was asked for stays out.
TEST_F(StoredSettingsTest, OversizedFileGivesBackTheTextsTheGameAsksFor) {
    fs::create_directories(m_folder);
    std::string big = BigSettingsText(40000);
    big.pop_back();
    big += ", \"Wardrobe.Hat\": \"草帽\", \"Wardrobe.Top\": \"T恤\", \"Wardrobe.Shoes\": \"靴\"}";
    ASSERT_GT(big.size(), StoredSettings::kReadLimit);
    WriteText(MainPath(), big);
    {
        StoredSettings settings(m_folder);
        settings.Load();
        EXPECT_EQ(settings.GetString("Wardrobe.Hat"), "草帽");
        EXPECT_EQ(settings.GetInt("Wardrobe.Top", -1), -1) << "a text asked for as an int is kept, as a text";
        EXPECT_EQ(settings.GetString("Gems", "none"), "none") << "and an int asked for as a text, as an int";
        settings.DeleteKey("Wardrobe.Shoes");
        EXPECT_FALSE(settings.HasKey("Wardrobe.Shoes"));
        ASSERT_TRUE(settings.Flush());
    }
    StoredSettings next(m_folder);
    next.Load();
    EXPECT_EQ(next.Texts(), (TextMap{{"Wardrobe.Hat", "草帽"}, {"Wardrobe.Top", "T恤"}}));
    EXPECT_EQ(next.Values(), (ValueMap{{"Gems", 77}}));
}

// "Coins": "1234" is a text, not an int, however it reads: GetInt gives the default (with a warning) and
// the text stays in the file through the writes of other keys. When the game sets Coins as an int, the
// player's value goes, so the file is copied aside first, once, as for a value that cannot be read.
TEST_F(StoredSettingsTest, AHandEditedTextWhereAnIntWasExpectedIsKeptAsText) {
    fs::create_directories(m_folder);
    const std::string players = "{\"Coins\": \"1234\", \"Gems\": 12, \"拳套\": 1, \"帽子\": \"草帽\"}";
    WriteText(MainPath(), players);
    StoredSettings settings(m_folder);
    settings.Load();
    EXPECT_EQ(settings.GetInt("Coins", 7), 7);
    EXPECT_EQ(settings.GetInt("Coins", 7), 7);
    EXPECT_EQ(settings.GetString("Coins"), "1234");
    EXPECT_TRUE(settings.HasKey("Coins"));
    EXPECT_EQ(CountLines(LogLevel::Warning, "\"Coins\" holds a text"), 1) << "warned once";
    EXPECT_EQ(CountLines(LogLevel::Error), 0);

    settings.SetInt("Gems", 13);
    settings.SetString("帽子", "礼帽");  // a text changed as a text is no loss
    ASSERT_TRUE(settings.Flush());
    EXPECT_TRUE(FilesStartingWith("settings.json.before-defaults-").empty());
    for (const fs::path &copy : {MainPath(), BackupPath()}) {
        const std::string text = ReadText(copy);
        EXPECT_NE(text.find("\"Coins\": \"1234\""), std::string::npos) << copy << "\n" << text;
        EXPECT_NE(text.find("\"Gems\": 13"), std::string::npos) << copy << "\n" << text;
    }
    const std::string beforeReplacing = ReadText(MainPath());

    EXPECT_EQ(settings.AddInt("Coins", 5), 5);
    settings.SetInt("拳套", 2);
    settings.SetString("拳套", "换成文字");  // a second loaded key changing kind makes no second copy
    ASSERT_TRUE(settings.Flush());
    const auto aside = FilesStartingWith("settings.json.before-defaults-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), beforeReplacing);
    EXPECT_EQ(CountLines(LogLevel::Warning, "\"Coins\" changes kind"), 1);
    StoredSettings next(m_folder);
    next.Load();
    EXPECT_EQ(next.Values(), (ValueMap{{"Coins", 5}, {"Gems", 13}}));
    EXPECT_EQ(next.Texts(), (TextMap{{"帽子", "礼帽"}, {"拳套", "换成文字"}}));
}

/// Sets or unsets the variables for one case and puts the previous values back afterwards.
class StoredSettingsFolderTest : public ::testing::Test {
protected:
    static constexpr const char *kNames[] = {"DUMMY_ARENA_DATA", "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char *name : kNames) {
            const char *value = std::getenv(name);
            // An unset variable and an empty one are kept apart, as both must be restored as they
            // were. The value is copied, since the pointer from getenv() may not outlive a later
            // setenv().
            m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }

    void TearDown() override {
        for (const auto &[name, value] : m_saved) Apply(name.c_str(), value ? value->c_str() : nullptr);
    }

    // A null value means the variable should not exist; an empty string sets it to empty.
    static void Apply(const char *name, const char *value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// The game's own variable wins and is used as it stands. Next comes XDG_DATA_HOME with the game's
// folder added, then the usual place under HOME. An empty variable counts as unset, and a relative
// XDG path is passed over.
TEST_F(StoredSettingsFolderTest, HonoursEnvironmentInOrder) {
    struct Case {
        const char *data;
        const char *xdg;
        const char *home;
        const char *expected;
    };
    const Case cases[] = {
        {"/srv/arena", "/xdg", "/home/p", "/srv/arena"},
        {nullptr, "/xdg", "/home/p", "/xdg/dummy-arena"},
        {"", "/xdg", "/home/p", "/xdg/dummy-arena"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/dummy-arena"},
        {nullptr, "", "/home/p", "/home/p/.local/share/dummy-arena"},
        {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/dummy-arena"},
    };
    for (const Case &c : cases) {
        // All three variables are written in each round, so nothing carries over from the case
        // before.
        Apply("DUMMY_ARENA_DATA", c.data);
        Apply("XDG_DATA_HOME", c.xdg);
        Apply("HOME", c.home);
        EXPECT_EQ(StoredSettings::DefaultFolder(), fs::path(c.expected))
            << "DUMMY_ARENA_DATA=" << (c.data ? c.data : "(unset)") << " XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
}

// Changes made faster than the writer takes them (coins paid on every hit) end in both files as their
// last values, whatever came between: a repeated value may be folded into the one still waiting, but
// never across an erase, a clear or a change of kind.
struct BurstCase {
    const char *name;
    void (*changes)(StoredSettings &settings);
    ValueMap ints;  // what both files hold afterwards
    TextMap texts;
};

void PrintTo(const BurstCase &c, std::ostream *os) { *os << c.name; }

class StoredSettingsBurstTest : public StoredSettingsTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(StoredSettingsBurstTest, BothFilesEndWithTheLastValueOfEveryKey) {
    const BurstCase &c = GetParam();
    {
        StoredSettings settings(m_folder);
        settings.Load();
        settings.SetInt("warm", 1);
        ASSERT_TRUE(settings.Flush());  // the writer now waits out its gap, so what follows piles up
        settings.DeleteKey("warm");
        c.changes(settings);
        ASSERT_TRUE(settings.Flush());
    }
    for (const bool fromBackup : {false, true}) {
        if (fromBackup) fs::remove(MainPath());
        StoredSettings loaded(m_folder);
        loaded.Load();
        for (const auto &[key, value] : c.ints) EXPECT_EQ(loaded.GetInt(key, -1), value) << key << (fromBackup ? " in the backup" : "");
        for (const auto &[key, text] : c.texts) EXPECT_EQ(loaded.GetString(key, "?"), text) << key << (fromBackup ? " in the backup" : "");
        for (const char *key : {"a", "b", "c", "warm"})
            EXPECT_EQ(loaded.HasKey(key), c.ints.count(key) + c.texts.count(key) > 0) << key << (fromBackup ? " in the backup" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, StoredSettingsBurstTest,
    ::testing::Values(
        BurstCase{"SetAgainAndAgain", [](StoredSettings &s) { for (int i = 1; i <= 50; ++i) s.SetInt("a", i); }, {{"a", 50}}, {}},
        BurstCase{"Interleaved",
                  [](StoredSettings &s) {
                      s.SetInt("a", 1);
                      s.SetInt("b", 1);
                      s.SetInt("a", 2);
                      s.SetInt("b", 2);
                      s.SetInt("a", 3);
                  },
                  {{"a", 3}, {"b", 2}}, {}},
        BurstCase{"ErasedBetween",
                  [](StoredSettings &s) {
                      s.SetInt("a", 1);
                      s.DeleteKey("a");
                      s.SetInt("a", 5);
                  },
                  {{"a", 5}}, {}},
        BurstCase{"ErasedLast",
                  [](StoredSettings &s) {
                      s.SetInt("a", 1);
                      s.SetInt("a", 2);
                      s.DeleteKey("a");
                  },
                  {}, {}},
        BurstCase{"ClearedBetween",
                  [](StoredSettings &s) {
                      s.SetInt("a", 1);
                      s.SetInt("b", 2);
                      s.DeleteAll();
                      s.SetInt("a", 3);
                  },
                  {{"a", 3}}, {}},
        BurstCase{"TextThenNumber",
                  [](StoredSettings &s) {
                      s.SetInt("a", 1);
                      s.SetString("a", "x");
                      s.SetInt("a", 4);
                  },
                  {{"a", 4}}, {}},
        BurstCase{"NumberThenText",
                  [](StoredSettings &s) {
                      s.SetInt("c", 1);
                      s.SetInt("c", 2);
                      s.SetString("c", "last");
                  },
                  {}, {{"c", "last"}}}),
    [](const ::testing::TestParamInfo<BurstCase> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arena
