#pragma once

#include "game/CurrencyWallet.h"
#include "game/GameState.h"
#include "game/Stage.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>
#include <utility>
#include <vector>

namespace arena {

class UiElement;

class AudioSource;
class Character;
class MaterialBarWidget;
class ProgressBarWidget;
class RectTransform;
class SceneObject;
class StuffHandler;
class Text;
class ToggleGroup;
class Transform;
class UiPanels;

/// The game controller, one per scene: game state and interaction mode, the stages and the one being
/// played, the player's health, the regenerating magic, the coin and gem totals, and the menus and
/// endings of a stage.
class GameManager : public Component {
public:
    static GameManager *instance;  // set at start if still empty

    static constexpr float kFullPlayerHealth = 100.0f;

    GameState state = GameState::menu;
    float _playerhealth = kFullPlayerHealth;
    std::vector<Stage> stages;  // in play order; must not be empty
    int currentStage = 0;
    int finalStageGems = 5;     // paid each time the last stage is won
    bool isRetry = false;       // the stage was restarted by RetryStage: no coin bonus
    modes Mode = modes::normal;
    Ref<ToggleGroup> uiToggleGroup;   // the mode toggles
    Ref<Text> guiCoins, guiGems;
    Ref<RectTransform> currencyHolder;  // shifted aside while the item menu is open
    Ref<Text> bonusPoints;              // "+" and the coin bonus on the success screen
    Ref<Text> bonusFinalGems;           // "+" and the final gems; its parent shows only after the last stage
    Ref<Text> successStageLabel;
    Ref<Transform> nextStageButton;     // children "StageLabel", "Bonus/BonusCoins/CoinsLabel", "Bonus/BonusGems"
    bool testMode = false;              // developer mode: debug buttons, test label, every item usable
    Ref<SceneObject> testLabel;
    CurrencyWallet currency;            // coins and gems, stored at once
    float magic = 1.0f;
    float magicRegenerationRate = 0.07f;  // per second
    bool regenerateMagic = true;
    Ref<ProgressBarWidget> healthBar;   // has a child text "TextHealth"
    Ref<MaterialBarWidget> magicBar;
    Event<> OnShowGUI, OnHideGUI, OnGameSuccess, OnGameOver;
    Ref<Character> mCharacter;
    Ref<StuffHandler> mStuffHandler;
    Ref<AudioSource> audioSource;
    float lastDamage = 0.0f;  // run time: the last damage ApplyDamage took from the player (for the dump)
    bool sandbox = false;     // run time: free play; the dummy cannot die or hit back and nothing is paid
    Ref<Transform> stageSelect;  // buttons "Stage1".."StageN" on the main menu; those not reached are hidden
    Ref<Text> campaignDone;      // on the success screen; its object shows after the last stage, with the totals

    static constexpr const char *kHighestStageKey = "HighestStage";  // index of the furthest stage reached
    static constexpr const char *kEarnedCoinsKey = "EarnedCoins";    // every stage bonus paid so far
    static constexpr const char *kEarnedGemsKey = "EarnedGems";

    // Stage flow.
    void StartGame(int stage);
    /// 开始: the furthest stage reached (stored), or the first.
    void ContinueGame();
    /// Free play on the furthest stage reached.
    void StartSandbox();
    int HighestStage() const;
    /// Shows the stage buttons already reached.
    void RefreshStageSelect();
    void RetryStage();
    void PlayNextStage();
    void GoToMenu();
    void GameOver();
    void GameSuccess();
    /// Costs the player health with a camera shake and the stage's hurt sound; only in play.
    void ApplyDamage(float damage);

    float PlayerHealth() const { return _playerhealth; }
    void SetPlayerHealth(float value);
    float Magic() const { return magic; }
    void SetMagic(float value);
    int Coins() const { return currency.coins; }
    void SetCoins(int value) { currency.SetCoins(value); }
    int Gems() const { return currency.gems; }
    void SetGems(int value) { currency.SetGems(value); }
    /// Payments and rewards; free play earns nothing (a positive amount is dropped there).
    void AddCoins(int delta) {
        if (!sandbox || delta < 0) currency.AddCoins(delta);
    }
    void AddGems(int delta) {
        if (!sandbox || delta < 0) currency.AddGems(delta);
    }
    void UpdateCurrencyLabels();

    // Menus.
    void ShowPauseMenu(bool show);
    void ShowStuffMenu(bool show);
    void ShowSpellMenu(bool show);
    void PausePlay(bool pause);
    void ShowHideGUI(bool show);
    void StuffMenuCurrency();
    void ChangeMode(int modeId);
    void AcceptPrivacyPolicy();
    void OpenPrivacyPolicy() {}  // the policy itself lives outside the game

    void StoreAllPaintables();
    void ClearAllPaints();

    /// Shuffles in place so that every element of two or more leaves its place.
    template <class T>
    static void ShuffleArray(std::vector<T> &arr) {
        for (int n = static_cast<int>(arr.size()) - 1; n >= 1; --n) std::swap(arr[n], arr[ShuffleIndex(n)]);
    }

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnGui() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<GameManager> &t);

private:
    Ref<UiElement> m_pauseControl;  // found at start: the pause button's own element
    void BeginStage(int stage, bool freePlay);
    void RecordProgress();
    void ShowCampaignDone(bool last, int bonus);
    void BackKey();
    static int ShuffleIndex(int n);  // uniform in 0..n-1
    UiPanels *Panels();
    void ShowUi(const char *name, const char *category);
    void HideUi(const char *name, const char *category);
    void ShowMenu(const char *name, bool show);
    /// Clears every item from the arena and selects the default one again.
    void SweepItems();
    Routine SuccessRoutine();
    void SetChildActive(Transform *root, const char *path, bool active);
    void SetChildText(Transform *root, const char *path, const std::string &text);
};

}  // namespace arena
