#include "game/SettingsMenu.h"

#include "game/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/data/ValidateContext.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPanels.h"

namespace arena {

SettingsMenu *SettingsMenu::instance = nullptr;

namespace {
constexpr const char *kMenuUi = "MenuUI";
constexpr const char *kOpeners[] = {"PauseMenu", "MainMenu"};
}  // namespace

void SettingsMenu::Start() {
    if (!instance) instance = this;
    GameSettings::Apply();
    Refresh();
}

void SettingsMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool SettingsMenu::IsOpen() const {
    const UiPanels *panels = UiPanels::Find(scene());
    return panels && panels->IsVisible(kElement, kMenuUi);
}

void SettingsMenu::Open() {
    UiPanels *panels = UiPanels::Find(scene());
    if (!panels) return;
    m_cameFrom.clear();
    for (const char *menu : kOpeners)
        if (panels->IsVisible(menu, kMenuUi)) {
            m_cameFrom = menu;
            panels->SetShownIfPresent(menu, kMenuUi, false);
            break;
        }
    Refresh();
    panels->ShowElement(kElement, kMenuUi);
}

void SettingsMenu::Close() {
    UiPanels *panels = UiPanels::Find(scene());
    if (!panels) return;
    panels->SetShownIfPresent(kElement, kMenuUi, false);
    if (!m_cameFrom.empty()) panels->ShowElement(m_cameFrom, kMenuUi);
    m_cameFrom.clear();
}

void SettingsMenu::Raise(std::string name) { Change(name, +1); }
void SettingsMenu::Lower(std::string name) { Change(name, -1); }
void SettingsMenu::Flip(std::string name) { Change(name, 0); }

void SettingsMenu::Change(const std::string &name, int direction) {
    const GameSettings::Info *info = GameSettings::Find(name);
    if (!info) {
        Log::ErrorOnce(DescribeForLog() + "|" + name, DescribeForLog() + ": no setting is called \"" + name + "\"");
        return;
    }
    GameSettings::Step(info->key, direction);
    Refresh();
}

void SettingsMenu::Refresh() {
    Transform *list = rows.Get();
    if (!list) return;
    for (const GameSettings::Info &info : GameSettings::kSettings)
        if (Transform *value = list->Find(std::string(info.name) + "/Value"))
            if (Text *text = value->gameObject().GetComponent<Text>()) text->text = GameSettings::Describe(info.key);
}

void SettingsMenu::Describe(TypeInfo<SettingsMenu> &t) {
    t.Field("rows", &SettingsMenu::rows)
        .Method("Open", &SettingsMenu::Open)
        .Method("Close", &SettingsMenu::Close)
        .Method("Raise", &SettingsMenu::Raise)
        .Method("Lower", &SettingsMenu::Lower)
        .Method("Flip", &SettingsMenu::Flip)
        .Check([](const SettingsMenu &self, ValidateContext &ctx) {
            const Transform *list = self.rows.Get();
            if (!list) return ctx.Fault("rows", "the settings screen needs the object that holds its rows");
            for (const GameSettings::Info &info : GameSettings::kSettings)
                if (!list->Find(std::string(info.name) + "/Value"))
                    ctx.Fault("rows", "no row \"" + std::string(info.name) + "\" with a text \"Value\"");
        });
}

ARENA_DESCRIBED(SettingsMenu)

}  // namespace arena
