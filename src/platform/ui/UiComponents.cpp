#include "platform/ui/UiComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/MaterialBarWidget.h"
#include "platform/ui/ProgressBarWidget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SnapScrollList.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiPanels.h"

namespace arena {

void RegisterUiComponents() {
    ComponentRegistry::Register<GridLayout>();
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<ToggleGroup>();
    ComponentRegistry::Register<UiElement>();
    ComponentRegistry::Register<UiPanels>();
    ComponentRegistry::Register<ProgressBarWidget>();
    ComponentRegistry::Register<MaterialBarWidget>();
    ComponentRegistry::Register<SnapScrollList>();
    ComponentRegistry::Register<Joystick>();
}

}  // namespace arena
