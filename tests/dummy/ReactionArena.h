#pragma once

#include "platform/data/Template.h"
#include "support/ArenaGame.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace arena {

class ActionManager;
class ActionTask;
class Animator;
class CharacterReaction;
class Puppet;
class RageBehaviour;
class SceneObject;
class Transform;

/// The real arena in play at one stage, with the dummy's own pacing held: nothing starts by itself,
/// so a test runs exactly the task lists it starts through the sequencer the stages use.
class ReactionArena {
public:
    explicit ReactionArena(int stage, std::uint32_t seed = 7);

    ArenaGame a;

    CharacterReaction &reaction();
    RageBehaviour &rage();
    ActionManager &actions();
    Animator &animator();
    Puppet &puppet();
    Transform &model();
    Transform &camera();
    SceneObject &TaskObject(const std::string &name);  // "/Dummy/Reactions/<name>"

    /// Runs the tasks of /Dummy/Reactions named, in order, as a reaction of a stage would.
    void StartList(std::initializer_list<const char *> names);
    /// Whether the list that ended last completed (false: a task reported failure).
    bool lastListCompleted() const { return m_lastCompleted; }
    int listsFinished() const { return m_finished; }
    /// Keeps the reaction timer held after each list (the default), or lets the stage's pacing run.
    void HoldPacing(bool hold) { m_hold = hold; }

    /// Frames of 1/60 s until `done` holds or `limit` seconds have passed; the seconds run, or -1.
    float RunUntil(const std::function<bool()> &done, float limit);
    /// The template of that name ("attacks/bomb"), as the scene loaded it.
    Template Load(const std::string &templateName);
    /// Live copies of a template (named after its root with "(Clone)").
    std::vector<SceneObject *> CopiesOf(const Template &t);
    float playerHealth();

private:
    bool m_hold = true;
    bool m_lastCompleted = false;
    int m_finished = 0;
};

}  // namespace arena
