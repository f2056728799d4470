#include "game/GameManager.h"

#include "dummy/Character.h"
#include "game/GameQueries.h"
#include "game/GameSettings.h"
#include "game/HealthText.h"
#include "game/POPUPMessagesManager.h"
#include "game/SettingsMenu.h"
#include "game/UICollectCurrency.h"
#include "interaction/StuffHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioClipField.h"
#include "platform/core/ImmediateGui.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/input/Input.h"
#include "platform/core/Transform.h"
#include "platform/effects/Paintable.h"
#include "platform/graphics/Camera.h"
#include "platform/prefs/StoredSettings.h"
#include "platform/puppet/Puppet.h"
#include "platform/services/MobileServices.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/MaterialBarWidget.h"
#include "platform/ui/ProgressBarWidget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiPanels.h"


namespace arena {

// Null until a manager has started and again after that one is destroyed, so users have to check
// it.
GameManager *GameManager::instance = nullptr;

namespace {

constexpr const char *kGameUi = "GameUI";
constexpr const char *kMenuUi = "MenuUI";
constexpr const char *kPauseControl = "PauseControl";
constexpr const char *kGameEndUi = "GameEndUI";
// The trailing space separates the word from the number appended to it; stage index 2 is shown as
// "阶段 3".
constexpr const char *kStageText = "阶段 ";

std::string Plus(int amount) { return "+" + std::to_string(amount); }


// Looks `instance` up on each call and captures nothing, so it can be installed as a plain
// function pointer.
bool InPlay() { return GameManager::instance == nullptr || GameManager::instance->state == GameState::play; }

}  // namespace

int GameManager::ShuffleIndex(int n) { return Random::Range(0, n); }

void GameManager::OnCreate() {
    // The services may already be running when another manager is created, so they are initialized
    // only if needed.
    if (!MobileServices::IsInitialized()) MobileServices::Initialize();
}

void GameManager::Start() {
    if (!instance) instance = this;
    if (instance == this) GameQueries::SetPlayQuery(&InPlay);
    mCharacter = scene().FindObjectOfType<Character>();
    if (SceneObject *holder = scene().FindWithTag("AudioSource")) audioSource = holder->GetComponent<AudioSource>();
    mStuffHandler = scene().FindObjectOfType<StuffHandler>();

    GameSettings::Apply();
    SetPlayerHealth(kFullPlayerHealth);
    magic = 1.0f;
    if (MaterialBarWidget *bar = magicBar.Get()) bar->SetValue(1.0f);
    currency.Load();
    UpdateCurrencyLabels();
    if (testMode)
        if (SceneObject *label = testLabel.Get()) label->SetActive(true);
    RefreshStageSelect();
    StoreAllPaintables();
    if (UiPanels *panels = Panels()) m_pauseControl = panels->FindElement(kPauseControl, kGameUi);
}

void GameManager::SweepItems() {
    StuffHandler *router = StuffHandler::instance;
    if (!router) return;
    // The items go first, then the selection returns to the default one.
    router->DestroyStuffObjects();
    router->ChangeStuffObject(router->defaultStuffObject);
}

void GameManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    GameQueries::SetPlayQuery(nullptr);
}

// ---- player health, magic, currency ----

void GameManager::SetPlayerHealth(float value) {
    // Stored before GameOver runs, so its listeners read the new health; the bar and its text
    // follow only afterwards.
    _playerhealth = value;
    if (value <= 0.0f) GameOver();
    if (ProgressBarWidget *bar = healthBar.Get()) {
        // The bar takes a share of full health, so half of kFullPlayerHealth gives 0.5.
        bar->SetFraction(_playerhealth / kFullPlayerHealth, true);
        if (Transform *label = bar->transform().Find("TextHealth"))
            if (Text *text = label->gameObject().GetComponent<Text>()) text->text = HealthText(_playerhealth);
    }
}

void GameManager::ApplyDamage(float damage) {
    if (state != GameState::play || sandbox) return;
    lastDamage = damage;
    SetPlayerHealth(PlayerHealth() - damage);
    if (Camera *camera = Camera::main(scene())) {
        Transform &t = camera->transform();
        Tweens::ShakePosition(t, 0.4f, Vector3(0.3f, 0.3f, 0.3f), 10, 10.0f);
        Tweens::ShakeRotation(t, 0.4f, Vector3(1.0f, 1.0f, 1.0f), 10, 20.0f);
    }
    if (currentStage >= 0 && currentStage < static_cast<int>(stages.size()))
        if (const AudioClipHandle &sound = stages[currentStage].dmgSound; sound)
            if (AudioSource *source = audioSource.Get()) source->PlayOneShot(sound);
}

void GameManager::SetMagic(float value) {
    // Only the lower end is limited: -0.2 becomes 0, while a value above 1 is kept as given.
    magic = value < 0.0f ? 0.0f : value;
    if (MaterialBarWidget *bar = magicBar.Get()) bar->SetValue(magic);
}

void GameManager::Update() {
    BackKey();
    // Whatever hid the HUD for a moment (a rage), the way out of play stays on screen. The element is
    // looked up once: a search of the UI tree every frame costs more than the rest of the frame.
    if (state == GameState::play)
        if (const UiElement *pause = m_pauseControl.Get(); pause && !pause->shown()) ShowUi(kPauseControl, kGameUi);
    if (sandbox && magic < 1.0f) SetMagic(1.0f);  // every item of free play is usable, spells too
    if (!regenerateMagic || magic >= 1.0f) return;
    SetMagic(magic + Time::deltaTime * magicRegenerationRate);
    if (magic >= 1.0f) SetMagic(1.0f);
}

void GameManager::BackKey() {
    // Escape on a desktop, the back key on a phone: pause in play, resume from the pause menu.
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    if (SettingsMenu *settings = SettingsMenu::instance; settings && settings->IsOpen()) return settings->Close();
    UiPanels *panels = Panels();
    if (state == GameState::play) ShowPauseMenu(true);
    else if (state == GameState::pause && panels && panels->IsVisible("PauseMenu", kMenuUi)) ShowPauseMenu(false);
}

void GameManager::UpdateCurrencyLabels() {
    // While flying coins count the bonus up, the coin label is theirs; it catches up when they settle.
    const UICollectCurrency *effect = UICollectCurrency::instance;
    currency.UpdateCurrencyLabels(effect && effect->counting() ? nullptr : guiCoins.Get(), guiGems.Get());
}

// ---- stage flow ----

void GameManager::StartGame(int stage) { BeginStage(stage, false); }

int GameManager::HighestStage() const {
    const StoredSettings *settings = StoredSettings::Current();
    const int last = static_cast<int>(stages.size()) - 1;
    const int stored = settings ? settings->GetInt(kHighestStageKey, 0) : 0;
    return stored < 0 ? 0 : (stored > last ? last : stored);
}

void GameManager::ContinueGame() { BeginStage(HighestStage(), false); }

void GameManager::StartSandbox() { BeginStage(HighestStage(), true); }

void GameManager::RefreshStageSelect() {
    Transform *buttons = stageSelect.Get();
    if (!buttons) return;
    const int highest = HighestStage();
    for (int i = 0; i < static_cast<int>(stages.size()); ++i)
        if (Transform *button = buttons->Find("Stage" + std::to_string(i + 1)))
            button->gameObject().SetActive(i <= highest);
}

void GameManager::RecordProgress() {
    StoredSettings *settings = StoredSettings::Current();
    if (!settings) return;
    const int reached = std::min(currentStage + 1, static_cast<int>(stages.size()) - 1);
    if (reached > settings->GetInt(kHighestStageKey, 0)) settings->SetInt(kHighestStageKey, reached);
}

void GameManager::BeginStage(int stage, bool freePlay) {
    const int count = static_cast<int>(stages.size());
    // A button's data or a script names the stage; one outside the list would be read past its end on the win.
    if (stage < 0 || stage >= count) {
        Log::Error(DescribeForLog() + ": StartGame(" + std::to_string(stage) + ") refused; the stages are 0.." +
                   std::to_string(count - 1));
        return;
    }
    currentStage = stage;
    sandbox = freePlay;
    if (POPUPMessagesManager *popups = POPUPMessagesManager::instance; popups && !sandbox) {
        if (SceneObject *popup = popups->ShowPopupMessage("Stage", panel_type::in_game, Vector3::zero)) {
            int shown = currentStage + 1;
            if (shown >= count) {
                SetChildActive(&popup->transform(), "Labels/FinalStageLabel", true);
                shown = count;
            }
            SetChildText(&popup->transform(), "Labels/StageLabel", kStageText + std::to_string(shown));
        }
    }
    SetPlayerHealth(kFullPlayerHealth);
    if (Character *dummy = mCharacter.Get()) {
        if (stage >= 0 && stage < count) dummy->SetHealth(stages[stage].dummy_health);
        if (Puppet *p = dummy->puppetController()) p->Resurrect();
    }
    HideUi("GameSuccessMenu", kMenuUi);
    ShowHideGUI(true);
    state = GameState::play;
}

void GameManager::RetryStage() {
    isRetry = true;
    BeginStage(currentStage, sandbox);
}

void GameManager::PlayNextStage() {
    isRetry = false;
    const int last = static_cast<int>(stages.size()) - 1;
    StartGame(currentStage < last ? currentStage + 1 : last);
}

void GameManager::GoToMenu() {
    const GameState before = state;
    isRetry = false;
    sandbox = false;
    SweepItems();
    if (Text *gems = bonusFinalGems.Get())
        if (Transform *parent = gems->transform().parent()) parent->gameObject().SetActive(false);
    SetChildActive(nextStageButton.Get(), "Bonus/BonusGems", false);
    if (Text *done = campaignDone.Get()) done->gameObject().SetActive(false);
    if (before == GameState::game_over) HideUi("GameOverMenu", kMenuUi);
    else if (before == GameState::success) HideUi("GameSuccessMenu", kMenuUi);
    else if (before == GameState::pause) {
        SweepItems();
        HideUi("PauseMenu", kMenuUi);
    }
    state = GameState::menu;
    ShowHideGUI(false);
    ShowUi("MainMenu", kMenuUi);
    RefreshStageSelect();
    if (Character *dummy = mCharacter.Get())
        if (Puppet *p = dummy->puppetController()) p->Resurrect();
    ClearAllPaints();
    StoreAllPaintables();
}

void GameManager::GameOver() {
    // Listeners run before the state changes and so still see the one the game was in.
    OnGameOver.Invoke();
    state = GameState::game_over;
    ShowHideGUI(false);
    ShowUi("GameOverMenu", kMenuUi);
    HideUi("StuffMenu", kMenuUi);
    HideUi("MagicSpellsMenu", kMenuUi);
}

void GameManager::GameSuccess() {
    OnGameSuccess.Invoke();
    state = GameState::success;
    ShowHideGUI(false);
    HideUi("StuffMenu", kMenuUi);
    HideUi("MagicSpellsMenu", kMenuUi);
    if (Text *label = successStageLabel.Get()) label->text = kStageText + std::to_string(currentStage + 1);

    const int count = static_cast<int>(stages.size());
    Transform *button = nextStageButton.Get();
    if (button) button->gameObject().SetActive(true);
    int next = currentStage + 1;
    if (next >= count) {
        if (button) button->gameObject().SetActive(false);
        next = 0;
    }
    if (next >= count - 1) {
        SetChildActive(button, "Bonus/BonusGems", true);
        SetChildText(button, "Bonus/BonusGems/GemsLabel", Plus(finalStageGems));
    }
    SetChildText(button, "StageLabel", kStageText + std::to_string(next + 1));
    if (next < count) SetChildText(button, "Bonus/BonusCoins/CoinsLabel", Plus(stages[next].bonus_coins));
    ShowUi("GameSuccessMenu", kMenuUi);
    ShowUi("Title", kGameEndUi);

    RecordProgress();
    StartRoutine(SuccessRoutine());
    const bool last = currentStage >= count - 1;
    const int bonus = !isRetry && currentStage >= 0 && currentStage < count ? stages[currentStage].bonus_coins : 0;
    ShowCampaignDone(last, bonus);
    if (isRetry) return;
    AddCoins(bonus);
    ShowUi("Points", kGameEndUi);
    if (Text *points = bonusPoints.Get()) points->text = Plus(bonus);
    if (UICollectCurrency *effect = gameObject().GetComponent<UICollectCurrency>()) effect->CollectEffect(bonus);
}

void GameManager::ShowCampaignDone(bool last, int bonus) {
    StoredSettings *settings = StoredSettings::Current();
    // The totals count what the campaign paid, the final gems of this win included (they fly in a moment later).
    auto add = [settings](const char *key, int amount) {
        if (!settings) return amount;
        return amount ? settings->AddInt(key, amount) : settings->GetInt(key, 0);
    };
    const int coins = add(kEarnedCoinsKey, bonus);
    const int gems = add(kEarnedGemsKey, last ? finalStageGems : 0);
    Text *label = campaignDone.Get();
    if (!label) return;
    label->gameObject().SetActive(last);
    if (last)
        label->text = "全部阶段完成！累计获得 " + std::to_string(coins) + " 金币、" + std::to_string(gems) + " 宝石";
}

Routine GameManager::SuccessRoutine() {
    if (currentStage >= static_cast<int>(stages.size()) - 1) {
        if (Text *gems = bonusFinalGems.Get()) {
            if (Transform *parent = gems->transform().parent()) parent->gameObject().SetActive(true);
            gems->text = Plus(finalStageGems);
        }
        co_await Wait(0.15f);
        AddGems(finalStageGems);
        if (UICollectCurrency *effect = UICollectCurrency::instance)
            effect->RewardEffect("gems", finalStageGems, Plus(finalStageGems));
    }
    co_await Wait(0.9f);
    SweepItems();
    ShowUi("BottomButtons", kGameEndUi);
    if (MobileServices::CanRequestRating()) MobileServices::RequestRating();
}

// ---- menus ----

void GameManager::ShowMenu(const char *name, bool show) {
    if (show) {
        // In both directions the state changes before ShowHideGUI, so listeners of the GUI events
        // already see the new one.
        state = GameState::pause;
        ShowHideGUI(false);
        ShowUi(name, kMenuUi);
    } else {
        state = GameState::play;
        HideUi(name, kMenuUi);
        ShowHideGUI(true);
    }
}

void GameManager::ShowPauseMenu(bool show) { ShowMenu("PauseMenu", show); }

void GameManager::ShowStuffMenu(bool show) {
    if (show) return ShowMenu("StuffMenu", true);
    // Closing does not go through ShowMenu because the currency holder also has to return from the
    // place StuffMenuCurrency moved it to.
    state = GameState::play;
    HideUi("StuffMenu", kMenuUi);
    if (RectTransform *holder = currencyHolder.Get()) holder->anchoredPosition = Vector2(0.0f, 0.0f);
    ShowHideGUI(true);
}

void GameManager::ShowSpellMenu(bool show) { ShowMenu("MagicSpellsMenu", show); }

void GameManager::PausePlay(bool pause) {
    if (pause) {
        state = GameState::pause;
        if (StoredSettings *settings = StoredSettings::Current()) settings->RequestWrite();
        return;
    }
    UiPanels *panels = Panels();
    const bool menuOpen = panels && (panels->IsVisible("StuffMenu", kMenuUi) || panels->IsVisible("WardrobeMenu", kMenuUi) ||
                                     panels->IsVisible("MainMenu", kMenuUi));
    if (!menuOpen) state = GameState::play;
}

void GameManager::ShowHideGUI(bool show) {
    for (const char *panel : {"PanelBottom", "PanelLeft", "PanelRight", "PanelTop"}) {
        if (show) ShowUi(panel, kGameUi);
        else HideUi(panel, kGameUi);
    }
    if (UiPanels *panels = Panels()) {
        panels->SetShownIfPresent("PlayControls", kGameUi, show);
        panels->SetShownIfPresent("SandboxBadge", kGameUi, show && sandbox);
    }
    // The pause control goes with the HUD only when play ends; a rage in play leaves it.
    if (UiPanels *panels = Panels(); panels && (show || state != GameState::play))
        panels->SetShownIfPresent(kPauseControl, kGameUi, show);
    if (show) OnShowGUI.Invoke();
    else OnHideGUI.Invoke();
}

void GameManager::StuffMenuCurrency() {
    if (RectTransform *holder = currencyHolder.Get()) holder->anchoredPosition = Vector2(-580.0f, 0.0f);
    ShowUi("Currency", kGameUi);
}

void GameManager::ChangeMode(int modeId) {
    if (modeId < static_cast<int>(modes::normal) || modeId > static_cast<int>(modes::target)) {
        Log::Error(DescribeForLog() + ": ChangeMode(" + std::to_string(modeId) +
                   ") refused; a mode is 0 normal, 1 grab, 2 drop, 3 place or 4 target");
        return;
    }
    Mode = static_cast<modes>(modeId);
    if (Character *dummy = mCharacter.Get()) dummy->pointToTarget = Mode == modes::target;
}

void GameManager::AcceptPrivacyPolicy() {
    if (StoredSettings *settings = StoredSettings::Current()) settings->SetInt("PrivacyPolicy", 1);
    HideUi("PrivacyPolicyMenu", kMenuUi);
}

void GameManager::StoreAllPaintables() { Paintable::StoreAll(scene()); }

void GameManager::ClearAllPaints() { Paintable::UndoAll(scene()); }

// ---- developer mode ----

void GameManager::OnGui() {
    if (!testMode) return;
    if (ImmediateGui::Button("Add 250c", 10, 5, 80, 40)) AddCoins(250);
    if (ImmediateGui::Button("Add 15g", 100, 5, 80, 40)) AddGems(15);
    if (ImmediateGui::Button("Delete All Prefs", 190, 5, 120, 40))
        if (StoredSettings *settings = StoredSettings::Current()) settings->DeleteAll();
}

// ---- helpers ----

UiPanels *GameManager::Panels() { return UiPanels::Find(scene()); }

void GameManager::ShowUi(const char *name, const char *category) {
    // Unlike HideUi, this does not look for the element first, so a missing one is left to
    // ShowElement.
    if (UiPanels *panels = Panels()) panels->ShowElement(name, category);
}

void GameManager::HideUi(const char *name, const char *category) {
    // Hiding what a scene does not have (a shop-less scene's item menu) is nothing to report.
    if (UiPanels *panels = Panels()) panels->SetShownIfPresent(name, category, false);
}

void GameManager::SetChildActive(Transform *root, const char *path, bool active) {
    // A null root is accepted because GameSuccess and GoToMenu pass the next-stage button without
    // checking it.
    if (!root) return;
    if (Transform *child = root->Find(path)) child->gameObject().SetActive(active);
}

void GameManager::SetChildText(Transform *root, const char *path, const std::string &text) {
    if (!root) return;
    // The path goes down through the children, so "Bonus/BonusGems/GemsLabel" is three levels
    // below the root; a missing step or Text leaves everything unchanged.
    if (Transform *child = root->Find(path))
        if (Text *label = child->gameObject().GetComponent<Text>()) label->text = text;
}

void GameManager::Describe(TypeInfo<GameManager> &t) {
    t.Field("state", &GameManager::state)
        .Field("_playerhealth", &GameManager::_playerhealth)
        .Field("stages", &GameManager::stages)
        .Field("currentStage", &GameManager::currentStage)
        .Field("finalStageGems", &GameManager::finalStageGems)
        .Field("isRetry", &GameManager::isRetry)
        .Field("Mode", &GameManager::Mode)
        .Field("uiToggleGroup", &GameManager::uiToggleGroup)
        .Field("guiCoins", &GameManager::guiCoins)
        .Field("guiGems", &GameManager::guiGems)
        .Field("currencyHolder", &GameManager::currencyHolder)
        .Field("bonusPoints", &GameManager::bonusPoints)
        .Field("bonusFinalGems", &GameManager::bonusFinalGems)
        .Field("successStageLabel", &GameManager::successStageLabel)
        .Field("nextStageButton", &GameManager::nextStageButton)
        .Field("testMode", &GameManager::testMode)
        .Field("testLabel", &GameManager::testLabel)
        .Field("magic", &GameManager::magic)
        .Field("magicRegenerationRate", &GameManager::magicRegenerationRate)
        .Field("regenerateMagic", &GameManager::regenerateMagic)
        .Field("healthBar", &GameManager::healthBar)
        .Field("magicBar", &GameManager::magicBar)
        .Field("OnShowGUI", &GameManager::OnShowGUI)
        .Field("OnHideGUI", &GameManager::OnHideGUI)
        .Field("OnGameSuccess", &GameManager::OnGameSuccess)
        .Field("OnGameOver", &GameManager::OnGameOver)
        .Field("stageSelect", &GameManager::stageSelect)
        .Field("campaignDone", &GameManager::campaignDone)
        .Method("StartGame", &GameManager::StartGame)
        .Method("ContinueGame", &GameManager::ContinueGame)
        .Method("StartSandbox", &GameManager::StartSandbox)
        .Method("RetryStage", &GameManager::RetryStage)
        .Method("PlayNextStage", &GameManager::PlayNextStage)
        .Method("GoToMenu", &GameManager::GoToMenu)
        .Method("GameOver", &GameManager::GameOver)
        .Method("GameSuccess", &GameManager::GameSuccess)
        .Method("ApplyDamage", &GameManager::ApplyDamage)
        .Method("SetPlayerHealth", &GameManager::SetPlayerHealth)
        .Method("SetMagic", &GameManager::SetMagic)
        .Method("SetCoins", &GameManager::SetCoins)
        .Method("SetGems", &GameManager::SetGems)
        .Method("UpdateCurrencyLabels", &GameManager::UpdateCurrencyLabels)
        .Method("ShowPauseMenu", &GameManager::ShowPauseMenu)
        .Method("ShowStuffMenu", &GameManager::ShowStuffMenu)
        .Method("ShowSpellMenu", &GameManager::ShowSpellMenu)
        .Method("PausePlay", &GameManager::PausePlay)
        .Method("ShowHideGUI", &GameManager::ShowHideGUI)
        .Method("StuffMenuCurrency", &GameManager::StuffMenuCurrency)
        .Method("ChangeMode", &GameManager::ChangeMode)
        .Method("AcceptPrivacyPolicy", &GameManager::AcceptPrivacyPolicy)
        .Method("OpenPrivacyPolicy", &GameManager::OpenPrivacyPolicy)
        .Method("StoreAllPaintables", &GameManager::StoreAllPaintables)
        .Method("ClearAllPaints", &GameManager::ClearAllPaints)
        .Check([](const GameManager &self, ValidateContext &ctx) {
            if (self.stages.empty()) {
                ctx.Fault("stages", "the game needs at least one stage");
                return;
            }
            if (self.currentStage < 0 || self.currentStage >= static_cast<int>(self.stages.size()))
                ctx.Fault("currentStage", "must name one of the stages, 0.." + std::to_string(self.stages.size() - 1));
            for (size_t i = 0; i < self.stages.size(); ++i) {
                const std::string field = "stages[" + std::to_string(i) + "]";
                const Stage &stage = self.stages[i];
                if (stage.reactions.empty()) {
                    ctx.Fault(field + ".reactions", "a stage needs at least one reaction for the dummy to pick");
                    continue;
                }
                for (size_t r = 0; r < stage.reactions.size(); ++r)
                    TaskList::CheckList(stage.reactions[r], field + ".reactions[" + std::to_string(r) + "]", ctx);
                if (stage.dummy_health <= 0.0f)
                    ctx.Fault(field + ".dummy_health", "the dummy's full health must be above 0 (its bar divides by it)");
            }
        });
}

ARENA_DESCRIBED(GameManager)

}  // namespace arena
