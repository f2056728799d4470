#include "spells/SpellDump.h"

#include "dummy/Character.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "spells/MagicSpellObject.h"
#include "spells/SpellHandler.h"

#include <nlohmann/json.hpp>
#include <string>

namespace arena {

namespace {

/// The path below the object's root ("SpellInterface/Letters/Letter2" under "/Canvas"): what a click step names.
std::string BelowRoot(const Transform &t) {
    // The walk stops at the ancestor that has no parent, so the root's name is left out; an object
    // that is itself a root gives just its own name.
    std::string path = t.gameObject().name;
    for (const Transform *p = t.parent(); p && p->parent(); p = p->parent()) path = p->gameObject().name + "/" + path;
    return path;
}

}  // namespace

void DumpSpellState(Scene &scene, nlohmann::json &out) {
    if (SpellHandler *panel = scene.FindObjectOfType<SpellHandler>()) {
        nlohmann::json spell;
        const MagicSpellObject *settings = panel->spellObject.Get();
        spell["spellObject"] = settings ? nlohmann::json(settings->gameObject().name) : nlohmann::json(nullptr);
        nlohmann::json sequence = nlohmann::json::array(), buttons = nlohmann::json::array();
        // With no spell on the panel the count is 0 and both arrays stay empty. Difficulty 3 with
        // five letters lists the first three.
        const int count = settings ? settings->difficulty : 0;
        for (int i = 0; i < count && i < static_cast<int>(panel->letters.size()); ++i) {
            const std::string &letter = panel->letters[static_cast<size_t>(i)];
            sequence.push_back(letter);
            // Stays null when no live button shows the letter, so "buttons" keeps the same length
            // and order as "sequence".
            nlohmann::json path = nullptr;
            for (const SpellButtonLetter &entry : panel->buttonsDictionary)
                if (entry.letter == letter && entry.button) path = BelowRoot(*entry.button.Get());
            buttons.push_back(std::move(path));
        }
        spell["sequence"] = std::move(sequence);
        spell["buttons"] = std::move(buttons);
        spell["letterIdx"] = panel->letterIdx;
        spell["allowBtnTouch"] = panel->allowBtnTouch;
        spell["isSpellExecution"] = panel->isSpellExecution;
        out["spell"] = std::move(spell);
    }
    if (const Character *dummy = scene.FindObjectOfType<Character>())
        if (const Animator *animator = dummy->animator.Get()) {
            nlohmann::json layers = nlohmann::json::array();
            for (int layer = 0; layer < animator->layerCount(); ++layer)
                layers.push_back(std::string(animator->GetCurrentStateInfo(layer).name));
            out["dummyAnimation"] = std::move(layers);
        }
}

}  // namespace arena
