#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace arena {

/// The game's scenes by build index, how far each one's load has come, and the scene the game asked
/// to go to next. Process-wide: the running scene is thrown away when another one loads. The app
/// (its session) does the loading and reports here; loading bars and home buttons only read and ask.
class SceneLoading {
public:
    /// Scene names ("arena") by build index; index 0 is the first scene, where going home leads.
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string> &BuildList();
    /// The build index of scene `name`, or -1 when it is not in the list.
    static int BuildIndexOf(std::string_view name);
    /// The name of build index `index`, or empty when there is none.
    static std::string NameOf(int index);

    /// Load progress 0..1 of build index `index`: 0 before its load starts (and for unknown indices),
    /// 1 once it is loaded and live.
    static float Progress(int index);
    /// The loader's report for scene `name`; names outside the build list are not tracked.
    static void ReportProgress(std::string_view name, float fraction);

    /// Asks for build index `index` to replace the running scene once the frame is over.
    static void Request(int index);
    /// The requested build index (and forgets it), or -1 when nothing was asked.
    static int TakeRequest();

    /// Back to the build list {"arena"}, nothing loaded, nothing asked.
    static void Reset();
};

}  // namespace arena
