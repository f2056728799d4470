#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>

namespace arena {

class Transform;

/// The settings screen, opened from the main menu or the pause menu and closed back to the one it came
/// from. Its rows are children of `rows` named as the stored keys (GameSettings::Info::name), each with a
/// child text "Value"; the buttons of a row call Raise, Lower or Flip with that name.
class SettingsMenu : public Component {
public:
    static SettingsMenu *instance;  // set at start if still empty

    static constexpr const char *kElement = "SettingsMenu";  // its UiElement, category MenuUI

    Ref<Transform> rows;

    void Open();
    void Close();
    bool IsOpen() const;
    void Raise(std::string name);
    void Lower(std::string name);
    void Flip(std::string name);
    /// Writes every row's value text from the stored settings.
    void Refresh();

    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeInfo<SettingsMenu> &t);

private:
    void Change(const std::string &name, int direction);
    std::string m_cameFrom;  // the menu Open hid, shown again by Close
};

}  // namespace arena
