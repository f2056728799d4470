#include "interaction/ItemBarButton.h"

#include "interaction/StuffHandler.h"
#include "interaction/StuffObject.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace arena {

void ItemBarButton::Select() {
    if (StuffHandler *router = StuffHandler::instance) router->ChangeStuffObject(item);
    ShowSelection();
}

// Compares prototype pointers, so two cells with the same prototype both read as selected. An item
// without a prototype gives false even when the router's selection has none either.
bool ItemBarButton::IsSelected() const {
    const StuffHandler *router = StuffHandler::instance;
    const SceneObject *mine = item.prototype();
    return router && mine && router->currentStuffObject.prototype() == mine;
}

void ItemBarButton::OnEnable() {
    HookButton();
    ShowSelection();
}

void ItemBarButton::HookButton() {
    // Without this return LateUpdate would add another listener every frame. The m_button test
    // lets a new Button be hooked once the old one has gone.
    if (m_clickListener != 0 && m_button) return;
    m_button = GetComponent<Button>();
    if (Button *button = m_button.Get()) m_clickListener = button->onClick.AddListener([this] { Select(); });
}

void ItemBarButton::OnDisable() {
    if (Button *button = m_button.Get(); button && m_clickListener != 0)
        button->onClick.RemoveListener(m_clickListener);
    // Zero means not hooked, so the next HookButton call subscribes again.
    m_clickListener = 0;
}

// Polled: the selection also changes from the shop, the game controller and the cloud rain.
void ItemBarButton::LateUpdate() {
    HookButton();
    ShowSelection();
}

void ItemBarButton::ShowSelection() {
    if (Image *mark = highlight.Get()) {
        const bool selected = IsSelected();
        if (mark->enabled() != selected) mark->SetEnabled(selected);
    }
}

void ItemBarButton::Describe(TypeInfo<ItemBarButton> &t) {
    t.Field("item", &ItemBarButton::item)
        .Field("highlight", &ItemBarButton::highlight)
        .Method("Select", &ItemBarButton::Select)
        .Check([](const ItemBarButton &b, ValidateContext &ctx) {
            const SceneObject *proto = b.item.prototype();
            if (!proto) ctx.Fault("item", "names no template; set the item this cell selects");
            else if (!proto->GetComponent<StuffObject>())
                ctx.Fault("item", "the template \"" + b.item.name + "\" needs a StuffObject on its root object");
            if (!b.gameObject().GetComponent<Button>()) ctx.Fault("", "needs a Button on its object to be clicked");
        });
}

ARENA_DESCRIBED(ItemBarButton)

}  // namespace arena
