#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class AudioSource;
class SceneObject;

/// The currency offers: a rewarded video for coins or for gems, and four coin packs paid in gems, whose
/// prices and amounts are read from their own labels under `go`.
class AdsForGetFree : public Component {
public:
    static constexpr int kVideoCoins = 1588;
    static constexpr int kVideoGems = 88;

    Ref<AudioSource> audioSource;
    AudioClipHandle buySuccess;
    AudioClipHandle buyNoCurrency;
    int price = 0;  // gems of the pack being bought
    int count = 0;  // coins in the pack being bought
    Ref<SceneObject> go;  // holds the four pack buttons

    void WatchToGetCoins();
    void WatchToGetGems();
    void AddCoins();
    void AddGems();
    /// id 1..4: bunch, pile, bag, chest of coins; any other id does nothing.
    void OnPurchaseCoins(int id);

    void Start() override;

    static void Describe(TypeInfo<AdsForGetFree> &t);
};

}  // namespace arena
