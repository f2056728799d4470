#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class SceneObject;
class Text;

/// The desktop host's rewarded video: while the simulated host plays one, `screen` (a full-screen
/// panel that takes every press) is shown with the seconds left; Close() ends the video early, which
/// grants nothing.
class HostVideoScreen : public Component {
public:
    Ref<SceneObject> screen;
    Ref<Text> countdown;  // whole seconds left
    Ref<Text> action;     // the action name the game asked for

    void Close();

    void Start() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

    static void Describe(TypeInfo<HostVideoScreen> &t);

private:
    void Refresh();
};

}  // namespace arena
