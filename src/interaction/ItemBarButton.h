#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class Button;
class Image;

/// One cell of the HUD item bar: a click on its object's Button selects `item`, and its highlight
/// shows while that item is the selected one, however it came to be selected.
class ItemBarButton : public Component {
public:
    Template item;           // must carry a StuffObject on its root
    Ref<Image> highlight;    // enabled only while `item` is selected

    /// Selects `item` through the scene's item router.
    void Select();
    /// Whether `item` is the router's current selection.
    bool IsSelected() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Describe(TypeInfo<ItemBarButton> &t);

private:
    /// Listens to the Button on this object (it may be added after this component).
    void HookButton();
    void ShowSelection();

    Ref<Button> m_button;
    Event<>::ListenerId m_clickListener = 0;
};

}  // namespace arena
