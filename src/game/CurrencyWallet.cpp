#include "game/CurrencyWallet.h"

#include "platform/core/Log.h"
#include "platform/math/Saturating.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/ui/Text.h"

#include <string>

namespace arena {

namespace {

// Without a store the totals still work for this run; progress is simply not kept.
void Store(std::string_view key, int value) {
    if (StoredSettings *settings = StoredSettings::Current()) {
        settings->SetInt(key, value);
        return;
    }
    Log::WarningOnce("CurrencyWallet.NoStore", "CurrencyWallet: no stored settings; currency is not kept");
}

}  // namespace

void CurrencyWallet::SetCoins(int value) {
    coins = value;
    Store(kCoinsKey, value);
}

void CurrencyWallet::SetGems(int value) {
    gems = value;
    Store(kGemsKey, value);
}

void CurrencyWallet::AddCoins(int delta) { SetCoins(SaturatingAdd(coins, delta)); }
void CurrencyWallet::AddGems(int delta) { SetGems(SaturatingAdd(gems, delta)); }

void CurrencyWallet::Load() {
    const StoredSettings *settings = StoredSettings::Current();
    // Without a store this sets 0 coins and 10 gems, and the two failed writes share one warning
    // key.
    SetCoins(settings ? settings->GetInt(kCoinsKey, kDefaultCoins) : kDefaultCoins);
    SetGems(settings ? settings->GetInt(kGemsKey, kDefaultGems) : kDefaultGems);
}

void CurrencyWallet::UpdateCurrencyLabels(Text *coinsLabel, Text *gemsLabel) const {
    if (coinsLabel) coinsLabel->text = std::to_string(coins);
    if (gemsLabel) gemsLabel->text = std::to_string(gems);
}

}  // namespace arena
