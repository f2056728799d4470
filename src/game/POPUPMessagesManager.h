#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

#include <span>
#include <string_view>
#include <vector>

namespace arena {

class SceneObject;
class Transform;

/// Which UI panel a popup is placed on.
enum class panel_type { overlay_all = 0, in_game = 1 };

inline std::span<const EnumEntry> EnumEntries(panel_type *) {
    static const EnumEntry e[] = {{"overlay_all", 0}, {"in_game", 1}};
    return e;
}

/// Shows short popup messages made from named templates; one per scene. At most one copy of a
/// template is on screen at a time: showing it again replaces the old copy.
/// Positions are UI world positions: screen px of the element's pivot, z ignored.
class POPUPMessagesManager : public Component {
public:
    static POPUPMessagesManager *instance;  // set at start if still empty

    Ref<Transform> messagesPanelOverlay;  // over everything
    Ref<Transform> messagesPanelGame;     // in-game panel; its popups sit at its own position
    std::vector<Template> messages;       // found by their object names

    void Start() override;
    void OnDestroy() override;

    /// The popup whose template is named `msgName`, placed on the panel of `panelType`; null when no
    /// template has that name. `pos` only counts for overlay_all.
    SceneObject *ShowPopupMessage(std::string_view msgName, panel_type panelType, Vector3 pos);
    /// Replaces any live copy of `msg`, places a new one under `panel` at `pos` and starts its animation.
    SceneObject *SpawnMessage(const Template &msg, Transform *panel, Vector3 pos);

    static void Describe(TypeInfo<POPUPMessagesManager> &t);
};

}  // namespace arena
