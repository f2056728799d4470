#include "ReactionArena.h"

#include "dummy/ActionManager.h"
#include "dummy/ActionTask.h"
#include "dummy/Character.h"
#include "dummy/CharacterReaction.h"
#include "dummy/RageBehaviour.h"
#include "dummy/Timer.h"
#include "game/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/graphics/Camera.h"
#include "platform/puppet/Puppet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace arena {

namespace {

// Walks the tree depth first and goes on below a match, so nested copies count too. Objects that
// are inactive or already marked for destruction are left out.
void CollectCopies(Transform &t, const std::string &name, std::vector<SceneObject *> &out) {
    SceneObject &o = t.gameObject();
    if (o.name == name && o.activeInHierarchy() && !o.destroyPending()) out.push_back(&o);
    for (Transform *child : t.children()) CollectCopies(*child, name, out);
}

}  // namespace

ReactionArena::ReactionArena(int stage, std::uint32_t seed) : a(seed) {
    if (!a.started()) return;
    a.game().StartGame(stage);
    a.RunFrames(1);
    a.At<Timer>("/Dummy/Reactions").PauseTimer();
    a.At<Timer>("/Dummy/RageEpisode").PauseTimer();
    actions().OnTaskListFinish.AddListener([this] {
        ++m_finished;
        ActionManager &m = actions();
        m_lastCompleted = m.task_idx >= static_cast<int>(m.taskList.size());
        // After the end's own bindings, which restart the stage's pacing.
        if (m_hold) a.At<Timer>("/Dummy/Reactions").PauseTimer();
    });
}

CharacterReaction &ReactionArena::reaction() { return a.At<CharacterReaction>("/Dummy"); }
RageBehaviour &ReactionArena::rage() { return a.At<RageBehaviour>("/Dummy/RageEpisode"); }
ActionManager &ReactionArena::actions() { return a.At<ActionManager>("/Dummy/Reactions"); }
Animator &ReactionArena::animator() { return *a.dummy().animator; }
Puppet &ReactionArena::puppet() { return *a.dummy().puppetController(); }
Transform &ReactionArena::model() { return *a.dummy().CharacterModel; }
Transform &ReactionArena::camera() { return Camera::main(a.scene())->transform(); }

SceneObject &ReactionArena::TaskObject(const std::string &name) {
    return a.Object("/Dummy/Reactions/" + name);
}

// Replaces the manager's list. An unknown name throws before the sequence is started.
void ReactionArena::StartList(std::initializer_list<const char *> names) {
    ActionManager &m = actions();
    m.taskList.clear();
    for (const char *n : names) m.taskList.emplace_back(TaskObject(n).GetComponent<ActionTask>());
    m.StartTaskSequence();
}

// The limit is rounded to whole frames: 0.5 s gives 30. The condition is tested before the first
// frame, so one that already holds returns 0 with no time run.
float ReactionArena::RunUntil(const std::function<bool()> &done, float limit) {
    const int frames = static_cast<int>(limit / ArenaGame::kFrame + 0.5f);
    for (int i = 0; i <= frames; ++i) {
        if (done()) return static_cast<float>(i) * ArenaGame::kFrame;
        a.RunFrames(1);
    }
    return -1.0f;
}

Template ReactionArena::Load(const std::string &templateName) {
    return SceneLoader::LibraryOf(a.scene(), std::filesystem::path(ARENA_SOURCE_DIR) / "data").Get(templateName);
}

// Copies are recognised by name alone, so templates whose roots share a name can't be told apart.
// A template without a prototype gives an empty list.
std::vector<SceneObject *> ReactionArena::CopiesOf(const Template &t) {
    const SceneObject *prototype = t.prototype();
    std::vector<SceneObject *> out;
    if (!prototype) return out;
    for (Transform *root : a.scene().roots()) CollectCopies(*root, prototype->name + "(Clone)", out);
    return out;
}

float ReactionArena::playerHealth() { return a.game().PlayerHealth(); }

}  // namespace arena
