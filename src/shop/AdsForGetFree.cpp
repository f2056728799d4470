#include "shop/AdsForGetFree.h"

#include "game/GameManager.h"
#include "game/UICollectCurrency.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "shop/OpenAD.h"

#include <charconv>
#include <string>

namespace arena {

namespace {

constexpr const char *kPacks[] = {"UIButton - bunch of coins", "UIButton - pile of coins", "UIButton - bag of coins",
                                  "UIButton - chest of coins"};

bool ParseInt(std::string_view text, int &out) {
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

const Text *LabelAt(const SceneObject *holder, const std::string &path) {
    Transform *child = holder ? holder->transform().Find(path) : nullptr;
    return child ? child->gameObject().GetComponent<Text>() : nullptr;
}

/// The text after its first character (a "+" or "x" before the amount); a UTF-8 lead is skipped whole.
std::string_view AfterFirstCharacter(std::string_view s) {
    if (s.empty()) return s;
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(n);
}

}  // namespace

void AdsForGetFree::Start() {
    if (SceneObject *holder = scene().FindWithTag("AudioSource")) audioSource = holder->GetComponent<AudioSource>();
}

void AdsForGetFree::WatchToGetCoins() {
    Ref<AdsForGetFree> self(this);
    OpenAD::Instance().ADVideo("WatchToGetCoins", [self] {
        if (AdsForGetFree *me = self.Get()) me->AddCoins();
    });
}

void AdsForGetFree::WatchToGetGems() {
    Ref<AdsForGetFree> self(this);
    OpenAD::Instance().ADVideo("WatchToGetGems", [self] {
        if (AdsForGetFree *me = self.Get()) me->AddGems();
    });
}

void AdsForGetFree::AddCoins() {
    if (GameManager *game = GameManager::instance) game->AddCoins(kVideoCoins);
    if (UICollectCurrency *effect = UICollectCurrency::instance)
        effect->RewardEffect("coins", kVideoCoins, "+" + std::to_string(kVideoCoins));
}

void AdsForGetFree::AddGems() {
    if (GameManager *game = GameManager::instance) game->AddGems(kVideoGems);
    if (UICollectCurrency *effect = UICollectCurrency::instance)
        effect->RewardEffect("gems", kVideoGems, "+" + std::to_string(kVideoGems));
}

void AdsForGetFree::OnPurchaseCoins(int id) {
    if (id < 1 || id > 4) return;
    const std::string pack = kPacks[id - 1];
    const Text *priceTag = LabelAt(go.Get(), pack + "/PriceTag/Price");
    const Text *amount = LabelAt(go.Get(), pack + "/Amount");
    int parsedPrice = 0, parsedCount = 0;
    if (!priceTag || !ParseInt(priceTag->text, parsedPrice)) {
        Log::WarningOnce("AdsForGetFree|price" + pack, DescribeForLog() + ": the price of \"" + pack + "\" is no whole number");
        return;
    }
    price = parsedPrice;
    if (!amount || !ParseInt(AfterFirstCharacter(amount->text), parsedCount)) {
        Log::WarningOnce("AdsForGetFree|amount" + pack,
                         DescribeForLog() + ": the amount of \"" + pack + "\" is not one character and a whole number");
        return;
    }
    count = parsedCount;
    GameManager *game = GameManager::instance;
    if (!game) return;
    AudioSource *source = audioSource.Get();
    if (game->Gems() < price) {
        if (source && buyNoCurrency) source->PlayOneShot(buyNoCurrency);
        Tweens::ShakePosition(transform(), 0.5f, Vector3(1.0f, 1.0f, 1.0f), 10, 90.0f);
        return;
    }
    if (source && buySuccess) source->PlayOneShot(buySuccess);
    game->AddCoins(count);
    game->SetGems(game->Gems() - price);
    if (UICollectCurrency *effect = UICollectCurrency::instance) effect->RewardEffect("coins", count, "+" + std::to_string(count));
}

void AdsForGetFree::Describe(TypeInfo<AdsForGetFree> &t) {
    t.Field("audioSource", &AdsForGetFree::audioSource)
        .Field("buySuccess", &AdsForGetFree::buySuccess)
        .Field("buyNoCurrency", &AdsForGetFree::buyNoCurrency)
        .Field("price", &AdsForGetFree::price)
        .Field("count", &AdsForGetFree::count)
        .Field("go", &AdsForGetFree::go)
        .Method("WatchToGetCoins", &AdsForGetFree::WatchToGetCoins)
        .Method("WatchToGetGems", &AdsForGetFree::WatchToGetGems)
        .Method("AddCoins", &AdsForGetFree::AddCoins)
        .Method("AddGems", &AdsForGetFree::AddGems)
        .Method("OnPurchaseCoins", &AdsForGetFree::OnPurchaseCoins);
}

ARENA_DESCRIBED(AdsForGetFree)

}  // namespace arena
