#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace arena {

class SceneObject;

/// The main menu's short list of the player's last games, to watch again. The window records every game
/// into the settings folder's recordings/ (the newest kKept of them are kept); each row is a button
/// whose first Text names its game, newest first, and rows without a game are hidden (and the whole
/// list when there is none). A row asks for its replay, which the window starts between frames.
class RecentReplays : public Component {
public:
    static constexpr std::size_t kKept = 5;

    std::vector<Ref<SceneObject>> rows;

    void Start() override;
    /// Asks for the replay of row `row` (0 = the newest game).
    void Watch(int row);
    /// The games the rows show, newest first.
    const std::vector<std::filesystem::path> &files() const { return m_files; }

    static void Describe(TypeInfo<RecentReplays> &t);

    /// recordings/ beside the stored settings.
    static std::filesystem::path Folder(const std::filesystem::path &settingsFolder);
    /// The recordings in `folder`, newest first (their names are their start times), at most `count`.
    static std::vector<std::filesystem::path> Newest(const std::filesystem::path &folder, std::size_t count);
    /// Removes all but the newest `keep` recordings of `folder`.
    static void Prune(const std::filesystem::path &folder, std::size_t keep);
    /// A fresh name in `folder` for a game starting now.
    static std::filesystem::path NewFile(const std::filesystem::path &folder);
    /// The row's label: the game's start, "01-03 14:22".
    static std::string Label(const std::filesystem::path &file);

    /// The game being recorded now, which the list leaves out (it is not over yet); empty for none.
    static void SetRecordingNow(const std::filesystem::path &file);

    /// The replay a row asked for, handed out once; the dump shows one still waiting.
    static std::optional<std::filesystem::path> TakeRequest();
    static const std::optional<std::filesystem::path> &PendingRequest();

private:
    std::vector<std::filesystem::path> m_files;
};

void RegisterAppComponents();

}  // namespace arena
