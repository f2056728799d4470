#include "game/ModeToggle.h"

#include "game/GameManager.h"
#include "game/POPUPMessagesManager.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/ui/Toggle.h"

namespace arena {

void ModeToggle::Start() {
    Toggle *toggle = gameObject().GetComponent<Toggle>();
    if (!toggle) return;
    m_toggle = toggle;
    m_listener = toggle->onValueChanged.AddListener([this](bool on) { Changed(on); });
}

void ModeToggle::OnDestroy() {
    // The listener captures this, so it must not outlive the component.
    if (Toggle *toggle = m_toggle.Get()) toggle->onValueChanged.RemoveListener(m_listener);
}

void ModeToggle::Changed(bool on) {
    GameManager *game = GameManager::instance;
    if (!game) return;
    if (on) {
        game->ChangeMode(mode);
        if (POPUPMessagesManager *popups = POPUPMessagesManager::instance; popups && !hint.empty())
            popups->ShowPopupMessage(hint, panel_type::in_game, Vector3::zero);
    }
    else if (game->Mode == static_cast<modes>(mode)) game->ChangeMode(static_cast<int>(modes::normal));
}

void ModeToggle::Describe(TypeInfo<ModeToggle> &t) {
    t.Field("mode", &ModeToggle::mode).Field("hint", &ModeToggle::hint).Check([](const ModeToggle &self, ValidateContext &ctx) {
        if (self.mode < 0 || self.mode > static_cast<int>(modes::target))
            ctx.Fault("mode", "a mode is 0 normal, 1 grab, 2 drop, 3 place or 4 target");
        if (!self.gameObject().GetComponent<Toggle>()) ctx.Fault("", "a ModeToggle listens to a Toggle on its own object");
    });
}

ARENA_DESCRIBED(ModeToggle)

}  // namespace arena
