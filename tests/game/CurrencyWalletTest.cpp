// Coin and gem totals: what reaches the settings file after the frame, and what a new launch reads back.
#include "game/CurrencyWallet.h"

#include "app/SettingsFlushSystem.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/ui/Text.h"
#include "support/LogCapture.h"
#include "support/SettingsWait.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace arena {
namespace {

namespace fs = std::filesystem;

/// A settings folder of its own as the current store, flushed at frame end as the app does.
class CurrencyWalletTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests carry slashes in both suite and test name; left in, they would split
        // the path into nested folders.
        for (char &c : name)
            if (c == '/') c = '_';
        m_folder = fs::temp_directory_path() / ("arena-wallet-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(m_folder);
        settings = std::make_unique<StoredSettings>(m_folder);
        StoredSettings::SetCurrent(settings.get());
        // The flush system works on this same store, so running a frame is what carries the
        // wallet's values into the file. Tests therefore call RunFrames before they ask OnDisk.
        world.scene().AddSystem(std::make_unique<SettingsFlushSystem>(*settings));
    }
    // The current pointer is cleared before the store is destroyed, so it never points at a dead
    // object. The error_code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        StoredSettings::SetCurrent(nullptr);
        settings.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    /// What a later launch would find in the file for `key`, or nothing when the key is absent.
    std::optional<int> OnDisk(std::string_view key) const {
        WaitUntilWritten(*settings);  // the writer's own pace, without a flush
        StoredSettings fresh(m_folder);
        fresh.Load();
        if (!fresh.HasKey(key)) return std::nullopt;
        return fresh.GetInt(key, 0);
    }

    LogCapture log;
    TestScene world;
    std::unique_ptr<StoredSettings> settings;

private:
    fs::path m_folder;
};

struct TotalCase {
    const char *name;
    int value;
};
void PrintTo(const TotalCase &c, std::ostream *os) { *os << c.name; }

// Negative totals and both ends of the int range must come back as they went in: nothing clamps or
// narrows them on the way.
const TotalCase kTotals[] = {
    {"Zero", 0}, {"Ordinary", 1234}, {"Negative", -40}, {"Largest", INT_MAX}, {"Smallest", INT_MIN},
};

class CurrencyWalletTotals : public CurrencyWalletTest, public ::testing::WithParamInterface<TotalCase> {};

TEST_P(CurrencyWalletTotals, CoinsAreOnDiskAfterTheFrameUnchanged) {
    CurrencyWallet wallet;
    wallet.SetCoins(GetParam().value);
    EXPECT_EQ(wallet.Coins(), GetParam().value);
    world.RunFrames(1);
    EXPECT_EQ(OnDisk(CurrencyWallet::kCoinsKey), std::optional<int>(GetParam().value));
}

TEST_P(CurrencyWalletTotals, GemsAreOnDiskAfterTheFrameUnchanged) {
    CurrencyWallet wallet;
    wallet.SetGems(GetParam().value);
    EXPECT_EQ(wallet.Gems(), GetParam().value);
    world.RunFrames(1);
    EXPECT_EQ(OnDisk(CurrencyWallet::kGemsKey), std::optional<int>(GetParam().value));
}

TEST_P(CurrencyWalletTotals, NextLaunchReadsBothBack) {
    {
        CurrencyWallet wallet;
        wallet.SetCoins(GetParam().value);
        wallet.SetGems(GetParam().value / 2 + 3);
        world.RunFrames(1);
    }
    ASSERT_TRUE(WaitUntilWritten(*settings));
    StoredSettings relaunch(settings->FilePath().parent_path());
    relaunch.Load();
    StoredSettings::SetCurrent(&relaunch);
    CurrencyWallet wallet;
    wallet.Load();
    EXPECT_EQ(wallet.Coins(), GetParam().value);
    EXPECT_EQ(wallet.Gems(), GetParam().value / 2 + 3);
    StoredSettings::SetCurrent(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Values, CurrencyWalletTotals, ::testing::ValuesIn(kTotals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CurrencyWalletTest, FirstLaunchWritesDefaultsAndShowsThem) {
    CurrencyWallet wallet;
    wallet.SetCoins(77);  // whatever the object held before, the store decides
    wallet.SetGems(77);
    // This removes the 77s that the setters stored. Load then finds neither key and falls back to
    // 0 coins and 10 gems.
    settings->DeleteAll();
    wallet.Load();
    Text coinsLabel, gemsLabel;
    wallet.UpdateCurrencyLabels(&coinsLabel, &gemsLabel);
    EXPECT_EQ(coinsLabel.text, "0");
    EXPECT_EQ(gemsLabel.text, "10");
    // No setter runs after the wipe, so the values found on disk were stored by Load itself.
    world.RunFrames(1);
    EXPECT_EQ(OnDisk("Coins"), std::optional<int>(0));
    EXPECT_EQ(OnDisk("Gems"), std::optional<int>(10));
}

// Coins near the int limit plus a few hits, or a spend past the bottom: the total stops at the limit,
// in memory and on disk, instead of wrapping to the other sign.
TEST_F(CurrencyWalletTest, PaymentsAndRewardsStopAtTheIntLimits) {
    struct Case {
        const char *name;
        int start;
        int delta;
        int times;
        int expected;
    };
    const Case cases[] = {
        {"hits past the top", 2147483640, 3, 5, INT_MAX},
        {"one big reward", INT_MAX - 10, INT_MAX, 1, INT_MAX},
        {"exactly to the top", INT_MAX - 9, 3, 3, INT_MAX},
        {"spends past the bottom", INT_MIN + 5, -4, 3, INT_MIN},
        {"ordinary", 100, 25, 4, 200},
        {"back from the top", INT_MAX, -1, 1, INT_MAX - 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CurrencyWallet wallet;
        wallet.SetCoins(c.start);
        wallet.SetGems(c.start);
        for (int i = 0; i < c.times; ++i) {
            wallet.AddCoins(c.delta);
            wallet.AddGems(c.delta);
        }
        EXPECT_EQ(wallet.Coins(), c.expected);
        EXPECT_EQ(wallet.Gems(), c.expected);
        world.RunFrames(1);
        EXPECT_EQ(OnDisk(CurrencyWallet::kCoinsKey), std::optional<int>(c.expected));
        EXPECT_EQ(OnDisk(CurrencyWallet::kGemsKey), std::optional<int>(c.expected));
    }
}

TEST_F(CurrencyWalletTest, LabelsArePlainDecimal) {
    CurrencyWallet wallet;
    wallet.SetCoins(1234567);
    wallet.SetGems(-5);
    Text coinsLabel, gemsLabel;
    coinsLabel.text = gemsLabel.text = "old";
    wallet.UpdateCurrencyLabels(&coinsLabel, &gemsLabel);
    EXPECT_EQ(coinsLabel.text, "1234567");
    EXPECT_EQ(gemsLabel.text, "-5");
    wallet.UpdateCurrencyLabels(nullptr, nullptr);  // labels not set in the scene
}

TEST_F(CurrencyWalletTest, AfterDeleteAllOnlyTheChangedTotalComesBack) {
    CurrencyWallet wallet;
    wallet.Load();
    world.RunFrames(1);
    settings->DeleteAll();
    // A setter stores its own key only. Coins become 0 + 5 = 5 and return to the file, while the
    // wiped Gems key stays absent.
    wallet.SetCoins(wallet.Coins() + 5);
    world.RunFrames(1);
    EXPECT_EQ(OnDisk("Coins"), std::optional<int>(5));
    EXPECT_EQ(OnDisk("Gems"), std::nullopt);
    EXPECT_EQ(wallet.Gems(), 10);  // the total in memory is untouched by the wipe
}

TEST_F(CurrencyWalletTest, WithoutAStoreTotalsStillWorkAndItIsReportedOnce) {
    StoredSettings::SetCurrent(nullptr);
    CurrencyWallet wallet;
    wallet.Load();
    EXPECT_EQ(wallet.Coins(), 0);
    EXPECT_EQ(wallet.Gems(), 10);
    wallet.SetCoins(30);
    wallet.SetGems(2);
    EXPECT_EQ(wallet.Coins(), 30);
    EXPECT_EQ(wallet.Gems(), 2);
    // Load and both setters ran without a store, yet together they may log only one message.
    EXPECT_EQ(log.CountContaining({"CurrencyWallet", "no stored settings"}), 1);
    world.RunFrames(1);
    // The fixture's store still exists and is flushed by the frame, so an absent key shows that
    // nothing reached it.
    EXPECT_EQ(OnDisk("Coins"), std::nullopt);
}

}  // namespace
}  // namespace arena
