#pragma once

#include <string_view>

namespace arena {

class Text;

/// The coin and gem totals of the game controller, mirrored into the stored settings on every change
/// (which has them on disk within StoredSettings::kWriteBound).
/// The game controller owns one; everything that pays or spends goes through its setters.
class CurrencyWallet {
public:
    static constexpr std::string_view kCoinsKey = "Coins";
    static constexpr std::string_view kGemsKey = "Gems";
    static constexpr int kDefaultCoins = 0;
    static constexpr int kDefaultGems = 10;  // a first launch starts with some gems to try the shop

    int coins = kDefaultCoins;
    int gems = kDefaultGems;

    int Coins() const { return coins; }
    /// No clamp and no label refresh: spenders compare with the price first, effects count labels up.
    void SetCoins(int value);
    int Gems() const { return gems; }
    void SetGems(int value);
    /// Every payment and reward goes through these: a total stops at the int limits instead of wrapping.
    void AddCoins(int delta);
    void AddGems(int delta);

    /// Start-up: reads both totals (or their defaults) back through the setters, so both keys exist after.
    void Load();
    /// Writes both totals in plain decimal; a missing label is skipped.
    void UpdateCurrencyLabels(Text *coinsLabel, Text *gemsLabel) const;
};

}  // namespace arena
