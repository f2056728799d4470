#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/tween/Tween.h"

#include <string>

namespace arena {

class SceneObject;
class Transform;

/// Shows currency already paid as flyers to the coin or gem icon: ten coins counting a stage bonus up,
/// or one reward badge. One per scene. The totals are changed by the payer before; this only animates.
class UICollectCurrency : public Component {
public:
    static UICollectCurrency *instance;  // set at start if still empty

    static constexpr int kBonusCoins = 10;            // coins flown for any bonus
    static constexpr float kCoinFlightSeconds = 0.4f;
    static constexpr float kCoinSpacingSeconds = 0.12f;
    static constexpr float kSettleSeconds = 0.3f;     // after the last coin, before the exact total shows
    static constexpr float kRewardFlightSeconds = 1.4f;
    static constexpr float kSpawnPunch = 0.1f;
    static constexpr float kSpawnPunchSeconds = 0.1f;

    Ref<Transform> coinsIcon, gemsIcon;  // each carries a UICurrencyIconEffect
    // On (or below) each icon: switched on while currency flies to it; any component that can be
    // enabled, a glow image or a sparkle, say.
    Ref<Component> coinsIconEffect, gemsIconEffect;
    Template coinPrefab;                 // one coin of a stage bonus
    Template rewardCoinsPrefab, rewardGemsPrefab;  // a badge with a text child
    Ref<Transform> spawnPosSuccess;      // bonus coins start here, on the success screen
    Ref<Transform> popupPanel;           // reward badges start here and become its children
    int coinsToCollect = 0;              // the bonus being shown

    /// Flies one badge reading `msg` to the icon of `currency_type`, "coins" or "gems" exactly; the
    /// icon then shows the current total. `amount` is the caller's gain, for the record only.
    void RewardEffect(const std::string &currency_type, int amount, const std::string &msg);
    /// Counts the coin label up from the total before the bonus `coins` to the total, in ten flyers;
    /// an earlier count still running stops where it is.
    void CollectEffect(int coins);
    /// A count is running: it owns the coin label until it settles, so the label never runs backwards.
    bool counting() const { return m_counting; }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<UICollectCurrency> &t);

private:
    Routine Collect();
    /// A copy of `prefab` where `from` is, under `parent`, unrotated at scale 1.
    SceneObject &Spawn(const Template &prefab, const Transform &from, Transform *parent);

    Tween m_spawnPunch;
    bool m_counting = false;
};

}  // namespace arena
