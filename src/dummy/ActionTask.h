#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class ActionManager;

/// One step of a reaction sequence: its events are bound in the scene to the behaviour that performs
/// it, and that behaviour reports the end back here. The object's name says what the task is.
class ActionTask : public Component {
public:
    Event<> OnStartTask;               // raised to start the task
    Event<> OnStopTask;                // raised to stop the task early
    Ref<ActionManager> actionManager;  // found at start: the manager on the parent object

    void StartTask();
    void StopTask();
    /// The performing behaviour reports the end of the task, successful or not.
    void OnTaskCompleted(bool completed);

    void Start() override;

    static void Describe(TypeInfo<ActionTask> &t);
};

}  // namespace arena
