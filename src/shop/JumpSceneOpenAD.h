#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Asks for a screen's interstitial each time the screen carrying it is enabled. `isOpen` skips the
/// next one; with `gameUI` it skips them until `index` has passed `indexMax`.
class JumpSceneOpenAD : public Component {
public:
    bool isOpen = false;
    bool scene = false;             // "OpenPlayScene"
    bool paus = false;              // "OpenPaus"
    bool homePage = false;          // "HomePage"
    bool gameUI = false;            // "OpenGameUI"
    bool set = false;               // "OpenSet"
    bool playerDeath = false;       // "PlayerDeath"
    bool quit = false;              // "OpenQuit"
    bool chapter = false;           // "OpenChapter"
    bool win = false;               // "OpenWin"
    bool lose = false;              // "OpenLose"
    bool difficultySelect = false;  // "OpenDifficultySelect"
    int index = 0;                  // enablings counted for gameUI while isOpen; never reset
    int indexMax = 0;

    void OnEnable() override;

    static void Describe(TypeInfo<JumpSceneOpenAD> &t);
};

}  // namespace arena
