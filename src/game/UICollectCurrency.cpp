#include "game/UICollectCurrency.h"
#include "platform/data/TypeInfo.h"

#include "game/GameManager.h"
#include "game/UICurrencyIconEffect.h"
#include "game/UIMoveCurrency.h"
#include "platform/core/MissingReference.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace arena {

UICollectCurrency *UICollectCurrency::instance = nullptr;

namespace {

// Throws instead of returning null, so callers can use the result directly.
GameManager &Game() {
    if (!GameManager::instance) throw MissingReference("UICollectCurrency needs a GameManager in the scene");
    return *GameManager::instance;
}

// The effect is optional: an empty reference is skipped.
void Switch(const Ref<Component> &effect, bool on) {
    if (Component *c = effect.Get()) c->SetEnabled(on);
}

void Send(SceneObject &flyer, Transform &icon, float time, const std::string &currency) {
    if (UIMoveCurrency *move = flyer.GetComponent<UIMoveCurrency>()) move->MoveTo(&icon, time, currency);
}

// A template without a prototype passes, since there is no root to inspect.
void CheckFlyer(const Template &prefab, const char *field, ValidateContext &ctx) {
    if (const SceneObject *p = prefab.prototype(); p && !p->GetComponent<UIMoveCurrency>())
        ctx.Fault(field, "template '" + prefab.name + "' needs a UIMoveCurrency on its root");
}

void CheckIcon(const Ref<Transform> &icon, const Ref<Component> &effect, const char *iconField,
               const char *effectField, ValidateContext &ctx) {
    const Transform *t = icon.Get();
    if (t && !t->gameObject().GetComponent<UICurrencyIconEffect>())
        ctx.Fault(iconField, "the icon needs a UICurrencyIconEffect");
    const Component *e = effect.Get();
    if (!e) return;
    // Transform is itself a Component, so the reference would accept one; it is reported because
    // the field is meant for something that can be switched.
    if (dynamic_cast<const Transform *>(e))
        ctx.Fault(effectField, "name the component to switch, e.g. { \"ref\": \"...\", \"component\": \"Image\" }");
    else if (t && !e->transform().IsChildOf(*t))
        ctx.Fault(effectField, "the effect should sit on the icon or below it");
}

}  // namespace

void UICollectCurrency::Start() {
    // The first component to start keeps the slot; a later one leaves it alone.
    if (!instance) instance = this;
}

void UICollectCurrency::OnDestroy() {
    // Only the holder clears the slot, so destroying a second copy does not unhook the first.
    if (instance == this) instance = nullptr;
}

void UICollectCurrency::RewardEffect(const std::string &currency_type, int /*amount*/, const std::string &msg) {
    Transform *icon = nullptr;
    const Template *prefab = nullptr;
    const Ref<Component> *effect = nullptr;
    int total = 0;
    if (currency_type == "coins") {
        icon = &*coinsIcon;
        prefab = &rewardCoinsPrefab;
        effect = &coinsIconEffect;
        total = Game().Coins();
    } else if (currency_type == "gems") {
        icon = &*gemsIcon;
        prefab = &rewardGemsPrefab;
        effect = &gemsIconEffect;
        total = Game().Gems();
    } else {
        // An unknown currency leaves before anything is switched on or spawned.
        return;
    }
    Switch(*effect, true);
    Transform &panel = *popupPanel;
    SceneObject &badge = Spawn(*prefab, panel, &panel);
    if (Text *label = badge.GetComponentInChildren<Text>()) label->text = msg;
    // The total is fixed at launch, so a change during the flight is not in the number this badge
    // delivers.
    Send(badge, *icon, kRewardFlightSeconds, std::to_string(total));
}

void UICollectCurrency::CollectEffect(int coins) {
    const bool wasCounting = m_counting;
    coinsToCollect = coins;
    Switch(coinsIconEffect, true);
    StopAllRoutines();
    m_counting = true;
    // The bonus is already in the total (and maybe on the label, this same frame): the label starts
    // from the total before it, unless an earlier count shows less already.
    if (Text *label = Game().guiCoins.Get(); label && !wasCounting) label->text = std::to_string(Game().Coins() - coins);
    StartRoutine(Collect());
}

void UICollectCurrency::OnDisable() { m_counting = false; }

Routine UICollectCurrency::Collect() {
    int shown = Game().Coins() - coinsToCollect;
    const int step = coinsToCollect / kBonusCoins;
    for (int i = 0; i < kBonusCoins; ++i) {
        Transform &from = *spawnPosSuccess;
        // A restart lands while the last punch may still swing; finishing it keeps the marker's rest size.
        m_spawnPunch.Kill(true);
        m_spawnPunch =
            Tweens::PunchScale(from, Vector3(kSpawnPunch, kSpawnPunch, kSpawnPunch), kSpawnPunchSeconds, 1, 0.0f);
        SceneObject &coin = Spawn(coinPrefab, from, from.parent());
        shown += step;
        Send(coin, *coinsIcon, kCoinFlightSeconds, std::to_string(shown));
        co_await Wait(kCoinSpacingSeconds);
    }
    co_await Wait(kSettleSeconds);
    m_counting = false;
    Game().UpdateCurrencyLabels();
    Switch(coinsIconEffect, false);
}

SceneObject &UICollectCurrency::Spawn(const Template &prefab, const Transform &from, Transform *parent) {
    const Vector3 at = UIMoveCurrency::PositionOf(from);
    SceneObject &copy = scene().Instantiate(prefab, at, Quaternion::identity, parent);
    // Overrides whatever scale the template or the parenting left.
    copy.transform().SetLocalScale(Vector3::one);
    // Comes after parenting because a UI element's anchored position is worked out inside its
    // parent's box.
    UIMoveCurrency::PlaceAt(copy.transform(), at);
    return copy;
}

void UICollectCurrency::Describe(TypeInfo<UICollectCurrency> &t) {
    t.Field("coinsIcon", &UICollectCurrency::coinsIcon)
        .Field("gemsIcon", &UICollectCurrency::gemsIcon)
        .Field("coinsIconEffect", &UICollectCurrency::coinsIconEffect)
        .Field("gemsIconEffect", &UICollectCurrency::gemsIconEffect)
        .Field("coinPrefab", &UICollectCurrency::coinPrefab)
        .Field("rewardCoinsPrefab", &UICollectCurrency::rewardCoinsPrefab)
        .Field("rewardGemsPrefab", &UICollectCurrency::rewardGemsPrefab)
        .Field("spawnPosSuccess", &UICollectCurrency::spawnPosSuccess)
        .Field("popupPanel", &UICollectCurrency::popupPanel)
        .Field("coinsToCollect", &UICollectCurrency::coinsToCollect)
        .Method("RewardEffect", &UICollectCurrency::RewardEffect)
        .Method("CollectEffect", &UICollectCurrency::CollectEffect)
        .Check([](const UICollectCurrency &self, ValidateContext &ctx) {
            // A flyer without UIMoveCurrency would be spawned but never sent, as Send skips it
            // silently.
            CheckFlyer(self.coinPrefab, "coinPrefab", ctx);
            CheckFlyer(self.rewardCoinsPrefab, "rewardCoinsPrefab", ctx);
            CheckFlyer(self.rewardGemsPrefab, "rewardGemsPrefab", ctx);
            CheckIcon(self.coinsIcon, self.coinsIconEffect, "coinsIcon", "coinsIconEffect", ctx);
            CheckIcon(self.gemsIcon, self.gemsIconEffect, "gemsIcon", "gemsIconEffect", ctx);
        });
}

ARENA_DESCRIBED(UICollectCurrency)

}  // namespace arena
