#include "shop/JumpSceneOpenAD.h"

#include "platform/data/TypeInfo.h"
#include "shop/OpenAD.h"

namespace arena {

void JumpSceneOpenAD::OnEnable() {
    struct Placement {
        bool JumpSceneOpenAD::*flag;
        const char *action;
        bool openBanner;
    };
    static constexpr Placement kOrder[] = {
        {&JumpSceneOpenAD::scene, "OpenPlayScene", false},   {&JumpSceneOpenAD::paus, "OpenPaus", true},
        {&JumpSceneOpenAD::homePage, "HomePage", false},     {&JumpSceneOpenAD::gameUI, "OpenGameUI", false},
        {&JumpSceneOpenAD::playerDeath, "PlayerDeath", false}, {&JumpSceneOpenAD::set, "OpenSet", false},
        {&JumpSceneOpenAD::quit, "OpenQuit", false},         {&JumpSceneOpenAD::chapter, "OpenChapter", false},
        {&JumpSceneOpenAD::win, "OpenWin", true},            {&JumpSceneOpenAD::lose, "OpenLose", true},
        {&JumpSceneOpenAD::difficultySelect, "OpenDifficultySelect", false},
    };
    for (const Placement &p : kOrder) {
        if (!(this->*p.flag)) continue;
        if (!isOpen) {
            OpenAD::Instance().BrelAD(p.action, p.openBanner);
        } else if (p.flag == &JumpSceneOpenAD::gameUI) {
            index += 1;
            if (index > indexMax) isOpen = false;
        } else {
            isOpen = false;
        }
    }
}

void JumpSceneOpenAD::Describe(TypeInfo<JumpSceneOpenAD> &t) {
    t.Field("isOpen", &JumpSceneOpenAD::isOpen)
        .Field("scene", &JumpSceneOpenAD::scene)
        .Field("paus", &JumpSceneOpenAD::paus)
        .Field("homePage", &JumpSceneOpenAD::homePage)
        .Field("gameUI", &JumpSceneOpenAD::gameUI)
        .Field("set", &JumpSceneOpenAD::set)
        .Field("playerDeath", &JumpSceneOpenAD::playerDeath)
        .Field("quit", &JumpSceneOpenAD::quit)
        .Field("chapter", &JumpSceneOpenAD::chapter)
        .Field("win", &JumpSceneOpenAD::win)
        .Field("lose", &JumpSceneOpenAD::lose)
        .Field("difficultySelect", &JumpSceneOpenAD::difficultySelect)
        .Field("index", &JumpSceneOpenAD::index)
        .Field("indexMax", &JumpSceneOpenAD::indexMax);
}

ARENA_DESCRIBED(JumpSceneOpenAD)

}  // namespace arena
